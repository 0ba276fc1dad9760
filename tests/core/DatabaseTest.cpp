/*
 * Runs the Database store against real JSON files in temporary folders and compares what it
 * returns with what is on disk. A test builds a store on a folder, changes it through the store or
 * behind its back, then reads the file again or opens a second store. The first store holds its
 * folder and a second one cannot write meanwhile, so a test that needs a writing restart closes
 * the first in an inner block. The later tests check the saved bytes against the JSON library's
 * own text of the list, because a save may reuse text from the old file.
 */
#include "StoreTestSupport.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <regex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

using namespace store_test;

namespace {

// Each test gets a temporary folder of its own. dir() is a subfolder that does not exist until a
// store creates it, so a test that plants a file before the first start has to make the folder
// itself. The stores are locals of the test body and are gone before temp removes the files.
class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString dir() const { return temp.path() + "/data"; }
    QString file(const char* name) const { return QDir(dir()).filePath(name); }
};

// A small claim whose patient id is stored under `key`, so that a test can write both spellings,
// templateId and template_id. It has no id and no time stamps; add_record supplies those.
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
        // This store must be gone before the second one opens: while it lived, the second could
        // not write at all and the time check at the end would prove nothing. A missing and an
        // empty pdfPath both get the default form, a filled one stays.
        Database db(dir());
        const Json& patients = db.get_templates();
        EXPECT_EQ(patients[0]["pdfPath"], "CMS1500_form.pdf");
        EXPECT_EQ(patients[1]["pdfPath"], "CMS1500_form.pdf");
        EXPECT_EQ(patients[2]["pdfPath"], "other.pdf");
    }
    const Json stored = read_json(file("patients.json"));
    EXPECT_EQ(stored[0]["pdfPath"], "CMS1500_form.pdf");
    EXPECT_EQ(stored[2]["extra"]["kept"], true);
    // An unchanged modification time shows that a start with nothing to migrate leaves the file
    // alone.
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
    // No patient record was ever added here: deleting by patient id still removes the claims,
    // under both keys, and saves the list, 3 - 2 = 1.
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

    // An update works member by member at the top level: `data` is replaced whole, so its two
    // entries become the one given, while members the update does not name stay.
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
    // Order is part of the stored form. add_record appends id, createdAt and updatedAt behind the
    // caller's members, and the update replaces data where it stands, without moving it to the
    // end.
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

    // Same size, same modification time set back, same file: the change time still moved (no
    // program can set it back), so the garbage is read and nothing of it is taken for claims.
    const QByteArray bytes = read_file(file("claims.json"));
    // Kept so that the access and modification times can be put back after the overwrite; with the
    // size equal too, the change time is the one sign left.
    struct stat before {};
    ::stat(QFile::encodeName(file("claims.json")).constData(), &before);
    QFile f(file("claims.json"));
    // ReadWrite does not truncate or replace the file, so the same inode is overwritten in place
    // with as many bytes as before.
    f.open(QIODevice::ReadWrite);
    f.write(QByteArray(bytes.size(), '#'));
    f.close();
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, QFile::encodeName(file("claims.json")).constData(), times, 0);
    EXPECT_TRUE(db.get_records().empty());
    const QByteArray garbage = read_file(file("claims.json"));
    EXPECT_EQ(garbage, QByteArray(bytes.size(), '#')) << "reading never changes the file";

    // Untouched since that read: not parsed again.
    const std::uint64_t revision = db.records_revision();
    db.get_records();
    EXPECT_EQ(db.records_revision(), revision);
}

TEST_F(DatabaseTest, UnreadableFilesGiveDefaultsAndAreKeptAsideBeforeTheyAreReplaced)
{
    struct Case {
        const char* label;
        QByteArray content;
        // Claims that can still be used from the bad content. After one add the new file must hold
        // this many plus one, so the mixed list with one object ends with two.
        size_t records_kept;
    };
    // Each content is bad in another way. The byte 0xff never occurs in UTF-8, 1e400 is beyond the
    // largest double of about 1.8e308, and the nested lists must end in an error message, not in
    // an exhausted stack. In the mixed list only the two elements that are not objects are
    // dropped.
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
        // The add replaces the bad file, whose exact bytes must by then be in a single side file;
        // the ASSERT on the count guards aside[0].
        const QStringList aside = QDir(d).entryList({"claims.json.unreadable-*"});
        ASSERT_EQ(aside.size(), 1) << c.label;
        EXPECT_EQ(read_file(d + "/" + aside[0]), c.content) << c.label;
        EXPECT_EQ(read_json(d + "/claims.json").size(), c.records_kept + 1) << c.label;
    }
}

TEST_F(DatabaseTest, AFailedWriteKeepsTheOldFileAndTakesMemoryFromTheDisk)
{
    Database db(dir());
    db.add_record(claim_of("template_a"));
    // Move the folder away and put a plain file in its place: nothing can be written there.
    const QString moved = temp.path() + "/moved";
    // The store still works with the old path, so after the rename its next save lands on a plain
    // file where a folder is needed. Recreating the folder, as a save does when the path is free,
    // fails too.
    ASSERT_TRUE(QDir().rename(dir(), moved));
    write_file(dir(), "not a folder");

    StdoutCapture out;
    // A failed save still returns the claim with its new id in `value`; `written` turns false and
    // carries the reason. Callers have to look at `written`, since a filled value does not mean
    // the claim was stored.
    const Saved<Json> saved = db.add_record(claim_of("template_a"));
    EXPECT_FALSE(saved.written);
    EXPECT_FALSE(saved.written.reason.empty());
    const Json& added = saved.value;
    EXPECT_TRUE(added.contains("id"));
    EXPECT_NE(out.text().find("Error saving " + file("claims.json").toStdString() + ": "), std::string::npos);
    EXPECT_EQ(read_json(moved + "/claims.json").size(), 1u);
    // Memory is what the disk shows: no readable claims file where the folder was.
    EXPECT_EQ(db.get_record_count("template_a"), 0);

    // The folder back: its one claim, and never the change that was not saved.
    ASSERT_TRUE(QFile::remove(dir()));
    ASSERT_TRUE(QDir().rename(moved, dir()));
    // The store picks the file up again without a restart. One claim, with another id than the
    // rejected one, shows that the failed add does not linger in memory to be written later.
    ASSERT_EQ(db.get_records().size(), 1u);
    EXPECT_NE(db.get_records()[0]["id"], added["id"]);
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
    // Two stores in one process stand in for two processes; the hold is on the folder, not on the
    // process, so the second finds it taken just the same.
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
    // A form found nowhere still gives its path in the data folder, though no file is there; the
    // printed message is the sign of the failure.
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

// A save serialises only the claims that changed and copies the others from the old file; the
// file must still be exactly what the JSON library writes for the whole list, through every
// kind of change, including a change made by another program, whose claims are read fresh.
TEST_F(DatabaseTest, SavesThatCopyUnchangedClaimsWriteWhatTheLibraryWrites)
{
    // Two spaces of indent, non-ASCII characters left as UTF-8, and invalid bytes replaced instead
    // of throwing. The byte comparison holds only while the store's text follows the same
    // settings.
    auto library_text = [](const Json& list) {
        return QByteArray::fromStdString(list.dump(2, ' ', false, Json::error_handler_t::replace));
    };
    // The first check compares the file with the list in memory, the second with its own parsed
    // content. Together they catch a claim copied from the wrong place as well as text the library
    // would have spelled otherwise.
    auto expect_file_is_the_list = [&](Database& db, const char* step) {
        const QByteArray on_disk = read_file(file("claims.json"));
        EXPECT_EQ(on_disk, library_text(db.get_records())) << step;
        EXPECT_EQ(on_disk, library_text(read_json(file("claims.json")))) << step;
    };
    Database db(dir());
    std::vector<std::string> ids;
    for (int i = 0; i < 2100; ++i) { // a list large enough to be copied in several windows
        ids.push_back("record_" + std::to_string(i));
        // Filled directly through records() and saved once below, instead of 2,100 adds with a
        // save each. Every third claim, from record_0 on, belongs to template_b: 700 of them.
        db.records().push_back(Json{{"id", ids.back()},
                                    {"templateId", i % 3 ? "template_a" : "template_b"},
                                    {"name", "Claim " + std::to_string(i)},
                                    {"data", Json{{"page1_0_2_patient_s_name", "Müller, José"}, {"n", i}}}});
    }
    ASSERT_TRUE(db.save_records());
    expect_file_is_the_list(db, "a whole list");
    ids.push_back(db.add_record(Json{{"templateId", "template_a"}, {"name", "Added"}}).value["id"]);
    expect_file_is_the_list(db, "an add");
    // 1000 % 3 is 1, so this claim is template_a's and is still there after template_b is deleted.
    // The quotes force escapes, and `extra` is a member the claim did not have.
    db.update_record(ids[1000], Json{{"data", Json{{"changed", "yes \"quoted\""}}}, {"extra", 1.5}});
    expect_file_is_the_list(db, "an update in the middle");
    db.delete_record(ids[0]);
    db.delete_record(ids[2100]);
    expect_file_is_the_list(db, "deletes at both ends");
    // record_0 is already gone, so 699 claims go, spread over the list with two kept ones between
    // neighbours: 2,099 - 699 = 1,400 stay.
    db.delete_template("template_b");
    expect_file_is_the_list(db, "a patient's claims removed");

    // Another program rewrites the file: the kept places are not trusted across it.
    Json outside = read_json(file("claims.json"));
    outside[5]["name"] = "Renamed elsewhere";
    outside.erase(outside.begin() + 7);
    write_file(file("claims.json"), library_text(outside));
    QFile(file("claims.json")).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_EQ(db.get_records()[5]["name"], "Renamed elsewhere");
    // This save has to build on the file as the other program left it; text copied by the old
    // places would bring back the old name or cut through a claim.
    db.update_record(ids[1001], Json{{"name", "After the outside change"}});
    expect_file_is_the_list(db, "an update after an outside change");
    EXPECT_EQ(read_json(file("claims.json"))[5]["name"], "Renamed elsewhere");

    // The whole-store import hands the list out for changes: nothing kept is trusted.
    db.records()[3]["name"] = "Changed through the list";
    // records() gives out a plain reference and cannot tell what is changed through it, so the
    // save that follows must not reuse the old text of any claim.
    ASSERT_TRUE(db.save_records());
    expect_file_is_the_list(db, "a change through records()");
    EXPECT_EQ(read_json(file("claims.json"))[3]["name"], "Changed through the list");
}

namespace {

QByteArray library_text(const Json& list)
{
    return QByteArray::fromStdString(list.dump(2, ' ', false, Json::error_handler_t::replace));
}

Json sample_claims(int count)
{
    // The values cover what a copied text could get wrong: non-ASCII, quotes and a tab that need
    // escapes, empty containers, fractions and nesting.
    Json claims = Json::array();
    for (int i = 0; i < count; ++i)
        claims.push_back(Json{{"id", "record_" + std::to_string(i)},
                              {"templateId", "template_" + std::to_string(i % 4)},
                              {"name", "Claim " + std::to_string(i)},
                              {"data", Json{{"page1_0_2_patient_s_name", "Müller, José \"Jo\" / 日本"},
                                            {"page1_0_24j_rendering_provider_id_1", std::string("tab\there")},
                                            {"empty", Json::object()}, {"lines", Json::array()}}},
                              {"fee", 12.5 + i},
                              {"createdAt", "2026-03-24T14:05:09.123456"}});
    return claims;
}

// The list's text as the library writes it, but with element `odd` spelled on one line, as a
// hand edit might leave it.
QByteArray with_one_element_compact(const Json& list, std::size_t odd)
{
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Dumped inside a one-element list, so the claim's lines get the indent they have in the
        // full list. That puts "[\n  " (4 characters) in front and "\n]" (2) behind, hence the cut
        // from 4 with a length of size - 6.
        const std::string alone = Json::array({list[i]}).dump(2, ' ', false);
        text += i == 0 ? "\n  " : ",\n  ";
        text += i == odd ? list[i].dump() : alone.substr(4, alone.size() - 6);
    }
    return QByteArray::fromStdString(text + "\n]");
}

class StoreOnFile : public ::testing::Test {
protected:
    QTemporaryDir temp;
    int folders = 0;
    // A data folder of its own, holding claims.json with `text`.
    QString folder_with_claims(const QByteArray& text)
    {
        const QString folder = temp.path() + "/data" + QString::number(folders++);
        QDir().mkpath(folder);
        write_file(folder + "/claims.json", text);
        return folder;
    }
    void expect_file_is_the_list(Database& db, const QString& folder, const std::string& step)
    {
        const QByteArray on_disk = read_file(folder + "/claims.json");
        EXPECT_EQ(on_disk, library_text(db.get_records())) << step;
        EXPECT_EQ(on_disk, library_text(read_json(folder + "/claims.json"))) << step;
    }
};

} // namespace

// The first save after a start copies the claims from the file it read wherever their text is
// exactly what the writer would write; from any other file the claims are serialised. Either
// way the file is the library's text of the list.
TEST_F(StoreOnFile, TheFirstSaveAfterAStartWritesWhatTheLibraryWrites)
{
    const Json claims = sample_claims(40);
    QByteArray crlf = library_text(claims);
    crlf.replace("\n", "\r\n");
    const struct {
        const char* what;
        // The content of claims.json at the start. Only the first is the writer's text byte for
        // byte; the rest hold the same claims in other bytes. The last one puts a 7 in front:
        // mid(2) cuts the list's own opening bracket and line break, which the prefix has already
        // written.
        QByteArray text;
    } starts[] = {
        {"written by the library with the store's indent", library_text(claims)},
        {"with a byte-order mark and a closing line break", "\xEF\xBB\xBF" + library_text(claims) + "\n"},
        {"hand-edited with an indent of 4", QByteArray::fromStdString(claims.dump(4))},
        {"hand-edited on one line", QByteArray::fromStdString(claims.dump())},
        {"one claim hand-edited onto one line", with_one_element_compact(claims, 17)},
        {"non-ASCII written as escapes", QByteArray::fromStdString(claims.dump(2, ' ', true))},
        {"with CR LF line breaks", crlf},
        {"holding an element that is not a claim", "[\n  7,\n" + library_text(claims).mid(2)},
    };
    for (const auto& start : starts) {
        const QString folder = folder_with_claims(start.text);
        {
            Database db(folder);
            ASSERT_TRUE(db.add_record(Json{{"templateId", "template_1"}, {"name", "Added"}}).written) << start.what;
            expect_file_is_the_list(db, folder, std::string(start.what) + ": the first save, one claim added");
            ASSERT_TRUE(db.update_record("record_20", Json{{"name", "Edited"}}).value) << start.what;
            ASSERT_TRUE(db.delete_record("record_0")) << start.what;
            expect_file_is_the_list(db, folder, std::string(start.what) + ": an edit and a delete");
        }
        Database restarted(folder);
        ASSERT_TRUE(restarted.update_record("record_39", Json{{"name", "Edited after a restart"}}).written);
        expect_file_is_the_list(restarted, folder, std::string(start.what) + ": the first save after a restart");
        // 40 + 1 added - 1 deleted; in the last case the 7 is dropped on loading and never
        // counted.
        EXPECT_EQ(restarted.get_records().size(), 40u) << start.what;
    }
}

// Another program changes claims.json after the store read it and before the store saves: what
// the store kept about the old file is not trusted, even when the size stays the same, and the
// other program's claims are read again, the new claim going on top of them.
TEST_F(StoreOnFile, AFileChangedByAnotherProgramIsNeverCopiedFrom)
{
    const Json claims = sample_claims(30);
    // Renames record_1 and record_10 to record_19, eleven claims in all, since "Claim 1" is also
    // the start of "Claim 10".
    const auto same_size_other_claims = [&] {
        QByteArray text = library_text(claims);
        text.replace("Claim 1", "Other 1"); // the same length: every place still lands on a claim
        return text;
    };
    const struct {
        const char* what;
        std::function<void(const QString& path)> change;
    } changes[] = {
        {"rewritten in place with the same size",
         [&](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.write(same_size_other_claims());
             file.close();
             QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
         }},
        {"replaced by a new file of the same size and time",
         [&](const QString& path) {
             const QDateTime time = QFileInfo(path).lastModified();
             write_file(path + ".new", same_size_other_claims());
             // QFile::rename does not overwrite, so the old file goes first. The new one is
             // another file under the same name.
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + ".new", path));
             QFile(path).setFileTime(time, QFileDevice::FileModificationTime);
         }},
    };
    for (const auto& change : changes) {
        const QString folder = folder_with_claims(library_text(claims));
        Database db(folder);
        // Makes sure the store has read the old file before it is changed underneath.
        ASSERT_EQ(db.get_records().size(), 30u);
        change.change(folder + "/claims.json");
        ASSERT_TRUE(db.add_record(Json{{"name", "Added"}}).written) << change.what;
        const QByteArray on_disk = read_file(folder + "/claims.json");
        const QByteArray other = same_size_other_claims();
        Json expected = Json::parse(other.constData(), other.constData() + other.size());
        // The new claim is taken from the store because its id and stamps cannot be known
        // beforehand; the other thirty come from the changed text.
        expected.push_back(db.get_records().back());
        EXPECT_EQ(on_disk, library_text(expected)) << change.what;
        EXPECT_EQ(db.get_records(), expected) << change.what;
        // Were the replacement to match nothing, old and new text would be equal and the checks
        // above would pass for the wrong reason.
        EXPECT_TRUE(on_disk.contains("Other 1")) << change.what;
    }
}
