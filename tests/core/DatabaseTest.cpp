#include "StoreTestSupport.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <regex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

using namespace store_test;

namespace {

class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString dir() const { return temp.path() + "/data"; }
    QString file(const char* name) const { return QDir(dir()).filePath(name); }
};

Json claim_of(const std::string& patient, const char* key = "templateId")
{
    return Json{{key, patient}, {"name", "Claim"}, {"data", Json{{"page1_0_1a_insureds_id", "W123"}}}};
}

} // namespace

TEST_F(DatabaseTest, FirstStartCreatesFoldersButNoDataFiles)
{
    Database db(dir());
    EXPECT_TRUE(QFileInfo(dir()).isDir());
    EXPECT_TRUE(QFileInfo(dir() + "/pdfs").isDir());
    EXPECT_FALSE(QFileInfo::exists(file("patients.json")));
    EXPECT_FALSE(QFileInfo::exists(file("claims.json")));
    db.add_template(Json{{"name", "Doe, Jane"}});
    EXPECT_TRUE(QFileInfo::exists(file("patients.json")));
    EXPECT_FALSE(QFileInfo::exists(file("claims.json")));
}

TEST_F(DatabaseTest, IdsAndTimeStampsHaveTheStoredShape)
{
    Database db(dir());
    const Json patient = db.add_template(Json{{"name", "Doe, Jane"}}).value;
    const Json a = db.add_record(claim_of(patient["id"])).value;
    const Json b = db.add_record(claim_of(patient["id"])).value;
    EXPECT_TRUE(std::regex_match(patient["id"].get<std::string>(), std::regex("template_[0-9a-f]{12}")));
    EXPECT_TRUE(std::regex_match(a["id"].get<std::string>(), std::regex("record_[0-9a-f]{12}")));
    EXPECT_NE(a["id"], b["id"]);
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?)");
    EXPECT_TRUE(std::regex_match(a["createdAt"].get<std::string>(), stamp));
    EXPECT_EQ(a["createdAt"], a["updatedAt"]);
    EXPECT_EQ(db.add_record(Json{{"id", "record_mine"}}).value["id"], "record_mine");
}

TEST_F(DatabaseTest, PatientsWithoutPdfPathAreMigratedOnce)
{
    QDir().mkpath(dir());
    write_file(file("patients.json"),
               R"([{"id":"template_a","name":"A"},{"id":"template_b","name":"B","pdfPath":""},)"
               R"({"id":"template_c","name":"C","pdfPath":"other.pdf","extra":{"kept":true}}])");
    {
        Database db(dir());
        const Json& patients = db.get_templates();
        EXPECT_EQ(patients[0]["pdfPath"], "CMS1500_form.pdf");
        EXPECT_EQ(patients[1]["pdfPath"], "CMS1500_form.pdf");
        EXPECT_EQ(patients[2]["pdfPath"], "other.pdf");
    }
    const Json stored = read_json(file("patients.json"));
    EXPECT_EQ(stored[0]["pdfPath"], "CMS1500_form.pdf");
    EXPECT_EQ(stored[2]["extra"]["kept"], true);
    const QDateTime written = QFileInfo(file("patients.json")).lastModified();
    Database again(dir());
    EXPECT_EQ(QFileInfo(file("patients.json")).lastModified(), written);
}

TEST_F(DatabaseTest, ClaimsAreFoundUnderEitherPatientKey)
{
    Database db(dir());
    db.add_record(claim_of("template_a"));
    db.add_record(claim_of("template_a", "template_id"));
    db.add_record(claim_of("template_b"));
    EXPECT_EQ(db.get_records("template_a").size(), 2u);
    EXPECT_EQ(db.get_records("").size(), 3u);
    EXPECT_EQ(db.get_records().size(), 3u);
    EXPECT_EQ(db.get_record_count("template_a"), 1); // counts templateId only
    db.delete_template("template_a");
    EXPECT_EQ(db.get_records().size(), 1u);
    EXPECT_EQ(read_json(file("claims.json")).size(), 1u);
}

TEST_F(DatabaseTest, UpdateReplacesDataWholeAndKeepsOtherMembersInOrder)
{
    Database db(dir());
    Json claim = claim_of("template_a");
    claim["unknown_member"] = Json{{"x", 1}};
    claim["data"]["page1_0_26_patient_s_account_no"] = "ACC-1";
    const std::string id = db.add_record(claim).value["id"];

    const auto updated = db.update_record(id, Json{{"data", Json{{"page1_0_2_patient_s_name", "Doe, Jane"}}}}).value;
    ASSERT_TRUE(updated.has_value());
    EXPECT_EQ((*updated)["data"].size(), 1u);
    EXPECT_EQ((*updated)["unknown_member"]["x"], 1);
    EXPECT_FALSE(db.update_record("record_missing", Json{{"name", "x"}}).value.has_value());

    Database reopened(dir());
    const Json stored = *reopened.get_record(id);
    std::vector<std::string> keys;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"templateId", "name", "data", "unknown_member", "id", "createdAt",
                                              "updatedAt"}));
}

TEST_F(DatabaseTest, ReadsSeeChangesMadeOnDiskAndSkipUnchangedFiles)
{
    Database db(dir());
    db.add_record(claim_of("template_a"));
    // Another process rewrites the file: the next reloading read sees it.
    write_file(file("claims.json"), R"([{"id":"record_outside","templateId":"template_z"}])");
    EXPECT_EQ(db.get_records()[0]["id"], "record_outside");
    EXPECT_TRUE(db.get_record("record_outside").has_value());

    // Same size, same modification time, same file: not parsed again, so even garbage of the
    // same length is not noticed.
    const QByteArray bytes = read_file(file("claims.json"));
    struct stat before {};
    ::stat(QFile::encodeName(file("claims.json")).constData(), &before);
    QFile f(file("claims.json"));
    f.open(QIODevice::ReadWrite);
    f.write(QByteArray(bytes.size(), '#'));
    f.close();
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(file("claims.json")).constData(), times, 0);
    EXPECT_EQ(db.get_records().size(), 1u);
    EXPECT_EQ(db.get_records()[0]["id"], "record_outside");
}

TEST_F(DatabaseTest, UnreadableFilesGiveDefaultsAndAreKeptAsideBeforeTheyAreReplaced)
{
    struct Case {
        const char* label;
        QByteArray content;
        size_t records_kept;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"not JSON", "{not json", 0},
        {"not a list", R"({"id":"record_1"})", 0},
        {"invalid UTF-8", "[{\"id\":\"record_\xff\"}]", 0},
        {"elements not objects", R"([1, "two", {"id":"record_ok"}])", 1},
        {"100,000 nested lists", "[{\"id\":\"record_1\",\"data\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}]", 0},
        {"a number out of range", R"([{"id":"record_1","fee":1e400}])", 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir t;
        const QString d = t.path();
        write_file(d + "/claims.json", c.content);
        StdoutCapture out;
        Database db(d);
        EXPECT_EQ(db.get_records().size(), c.records_kept) << c.label;
        EXPECT_NE(out.text().find("Error loading " + (d + "/claims.json").toStdString() + ": "), std::string::npos)
            << c.label << ": " << out.text();
        db.add_record(claim_of("template_a"));
        const QStringList aside = QDir(d).entryList({"claims.json.unreadable-*"});
        ASSERT_EQ(aside.size(), 1) << c.label;
        EXPECT_EQ(read_file(d + "/" + aside[0]), c.content) << c.label;
        EXPECT_EQ(read_json(d + "/claims.json").size(), c.records_kept + 1) << c.label;
    }
}

TEST_F(DatabaseTest, AFailedWriteKeepsTheOldFileAndTheChangeInMemory)
{
    Database db(dir());
    db.add_record(claim_of("template_a"));
    // Move the folder away and put a plain file in its place: nothing can be written there.
    const QString moved = temp.path() + "/moved";
    ASSERT_TRUE(QDir().rename(dir(), moved));
    write_file(dir(), "not a folder");

    StdoutCapture out;
    const Saved<Json> saved = db.add_record(claim_of("template_a"));
    EXPECT_FALSE(saved.written);
    EXPECT_FALSE(saved.written.reason.empty());
    const Json& added = saved.value;
    EXPECT_TRUE(added.contains("id"));
    EXPECT_EQ(db.get_record_count("template_a"), 2);
    EXPECT_NE(out.text().find("Error saving " + file("claims.json").toStdString() + ": "), std::string::npos);
    EXPECT_EQ(read_json(moved + "/claims.json").size(), 1u);
}

TEST_F(DatabaseTest, SavingRecreatesADataFolderRemovedWhileRunning)
{
    Database db(dir());
    db.add_template(Json{{"name", "Doe, Jane"}});
    ASSERT_TRUE(QDir(dir()).removeRecursively());

    StdoutCapture out;
    db.add_record(claim_of("template_a"));
    ASSERT_TRUE(QFileInfo::exists(file("claims.json")));
    EXPECT_EQ(read_json(file("claims.json")).size(), 1u);
    EXPECT_EQ(out.text().find("Error saving"), std::string::npos) << out.text();
}

TEST_F(DatabaseTest, ASecondStoreOnTheSameFolderNeverWrites)
{
    EXPECT_FALSE(Database::folder_in_use(dir()));
    Database first(dir());
    first.add_record(claim_of("template_a"));
    EXPECT_TRUE(Database::folder_in_use(dir()));
    StdoutCapture out;
    Database second(dir());
    EXPECT_TRUE(second.is_locked_elsewhere());
    EXPECT_FALSE(first.is_locked_elsewhere());
    second.add_record(claim_of("template_b"));
    EXPECT_EQ(read_json(file("claims.json")).size(), 1u);
    EXPECT_NE(out.text().find("in use by another process"), std::string::npos);

    // A form missing from the data folder is served from the resources, not copied in.
    const QString form = dir() + "/pdfs/CMS1500_form.pdf";
    ASSERT_TRUE(QFile::remove(form));
    const QString served = second.get_pdf_path("CMS1500_form.pdf");
    EXPECT_NE(served.toStdString(), form.toStdString());
    EXPECT_TRUE(QFileInfo::exists(served));
    EXPECT_FALSE(QFileInfo::exists(form));
}

TEST_F(DatabaseTest, TheBlankFormIsCopiedIntoTheDataFolderWithItsTimes)
{
    Database db(dir());
    const QFileInfo copy(dir() + "/pdfs/CMS1500_form.pdf");
    const QFileInfo source(VERADESK_ASSETS "/CMS1500_form.pdf");
    ASSERT_TRUE(copy.exists());
    EXPECT_EQ(copy.size(), source.size());
    EXPECT_EQ(copy.lastModified(), source.lastModified());
    EXPECT_EQ(db.get_pdf_path("CMS1500_form.pdf"), copy.filePath());

    // A file that is in the data folder no more is fetched again from the resources.
    QFile::remove(copy.filePath());
    EXPECT_EQ(db.get_pdf_path("CMS1500_form.pdf"), copy.filePath());
    EXPECT_TRUE(copy.exists());

    StdoutCapture out;
    EXPECT_EQ(db.get_pdf_path("missing.pdf"), dir() + "/pdfs/missing.pdf");
    EXPECT_NE(out.text().find("missing.pdf"), std::string::npos);
}

TEST_F(DatabaseTest, PostingsAreReadAsTheyAreOnDisk)
{
    Database db(dir());
    EXPECT_EQ(db.get_all_postings().size(), 0u);
    write_file(file("postings.json"), R"([{"claim_id":"record_1","type":"payment","amount":10}])");
    EXPECT_EQ(db.get_all_postings("payment").size(), 1u);
    write_file(file("postings.json"), R"([{"claim_id":"record_1","type":"payment","amount":10},)"
                                      R"({"claim_id":"record_1","type":"denial","amount":5}])");
    EXPECT_EQ(db.get_all_postings().size(), 2u);
    EXPECT_EQ(db.get_all_postings("denial").size(), 1u);
}

// A save writes only the claims that changed from their kept text; the file must still be
// exactly what the JSON library writes for the whole list, through every kind of change,
// including a change made by another program, whose claims are read fresh.
TEST_F(DatabaseTest, SavesFromKeptClaimTextsWriteWhatTheLibraryWrites)
{
    auto library_text = [](const Json& list) {
        return QByteArray::fromStdString(list.dump(2, ' ', false, Json::error_handler_t::replace));
    };
    auto expect_file_is_the_list = [&](Database& db, const char* step) {
        const QByteArray on_disk = read_file(file("claims.json"));
        EXPECT_EQ(on_disk, library_text(db.get_records())) << step;
        EXPECT_EQ(on_disk, library_text(read_json(file("claims.json")))) << step;
    };
    Database db(dir());
    std::vector<std::string> ids;
    for (int i = 0; i < 2100; ++i) { // past the count from which a whole save uses threads
        ids.push_back("record_" + std::to_string(i));
        db.records().push_back(Json{{"id", ids.back()},
                                    {"templateId", i % 3 ? "template_a" : "template_b"},
                                    {"name", "Claim " + std::to_string(i)},
                                    {"data", Json{{"page1_0_2_patient_s_name", "Müller, José"}, {"n", i}}}});
    }
    ASSERT_TRUE(db.save_records());
    expect_file_is_the_list(db, "a whole list");
    ids.push_back(db.add_record(Json{{"templateId", "template_a"}, {"name", "Added"}}).value["id"]);
    expect_file_is_the_list(db, "an add");
    db.update_record(ids[1000], Json{{"data", Json{{"changed", "yes \"quoted\""}}}, {"extra", 1.5}});
    expect_file_is_the_list(db, "an update in the middle");
    db.delete_record(ids[0]);
    db.delete_record(ids[2100]);
    expect_file_is_the_list(db, "deletes at both ends");
    db.delete_template("template_b");
    expect_file_is_the_list(db, "a patient's claims removed");

    // Another program rewrites the file: the kept texts are not trusted across it.
    Json outside = read_json(file("claims.json"));
    outside[5]["name"] = "Renamed elsewhere";
    outside.erase(outside.begin() + 7);
    write_file(file("claims.json"), library_text(outside));
    QFile(file("claims.json")).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_EQ(db.get_records()[5]["name"], "Renamed elsewhere");
    db.update_record(ids[1001], Json{{"name", "After the outside change"}});
    expect_file_is_the_list(db, "an update after an outside change");
    EXPECT_EQ(read_json(file("claims.json"))[5]["name"], "Renamed elsewhere");

    // The whole-store import hands the list out for changes: nothing kept is trusted.
    db.records()[3]["name"] = "Changed through the list";
    ASSERT_TRUE(db.save_records());
    expect_file_is_the_list(db, "a change through records()");
    EXPECT_EQ(read_json(file("claims.json"))[3]["name"], "Changed through the list");
}
