// A backup holds every data file of the folder; importing it restores each, adds nothing twice,
// and an import cut short between its files is finished at the next start.
#include "StoreTestSupport.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace store_test;

namespace {

// A practice's folder: patients, claims, postings, custom codes, and a data file the store does
// not know by name (as other parts of the program add them).
void fill(const QString& dir)
{
    StdoutCapture quiet;
    Database db(dir);
    db.add_template(Json{{"id", "template_a"}, {"name", "Doe, Jane"}});
    db.add_template(Json{{"id", "template_b"}, {"name", "Roe, Rick"}});
    for (int i = 0; i < 4; ++i)
        db.add_record(Json{{"id", "record_" + std::to_string(i)}, {"templateId", i < 2 ? "template_a" : "template_b"}});
    Json postings = Json::array();
    for (int i = 0; i < 12; ++i)
        postings.push_back(Json{{"claimId", "record_" + std::to_string(i % 4)}, {"type", "payment"}, {"amount", i + 1}});
    db.append_postings(postings);
    db.add_custom_code("99213", "Office visit", "CPT");
    db.add_custom_code("99214", "Office visit, longer", "CPT");
    db.add_custom_code("Z00.00", "Exam", "ICD10");
    write_file(QDir(dir).filePath("submissions.json"), R"([{"id": "sub_1", "control": "000000001"}])");
    write_file(QDir(dir).filePath("billing_config.json"), R"({"payers": ["Acme Health"]})");
}

} // namespace

TEST(StoreBackup, ABackupHoldsEveryDataFileAndRestoresEachOnce)
{
    QTemporaryDir root;
    const QString office = QDir(root.path()).filePath("office");
    fill(office);
    const QString backup = QDir(root.path()).filePath("backup.json");
    std::string error;
    std::optional<QString> saved;
    {
        StdoutCapture quiet;
        Database db(office);
        saved = StoreTransfer::backup(db, backup, &error);
    }
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(*saved, "2 patients, 4 claims, 12 postings, 3 custom codes, billing_config.json, submissions.json");
    const Json file = read_json(backup);
    EXPECT_EQ(file.begin().key(), "backup_date");
    EXPECT_EQ(file["format"], StoreTransfer::kFormat);

    // A lost disk: a new, empty folder gets everything back; a second import adds nothing.
    const QString restored = QDir(root.path()).filePath("new-disk");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first import" : "the same backup again");
        StdoutCapture quiet;
        Database db(restored);
        std::optional<StoreTransfer::Contents> contents = StoreTransfer::read(backup, &error);
        ASSERT_TRUE(contents) << error;
        const std::optional<int> added = StoreTransfer::import_into(db, std::move(*contents), &error);
        ASSERT_TRUE(added) << error;
        EXPECT_EQ(*added, round == 0 ? 2 + 4 + 12 + 3 + 1 + 1 : 0);
        EXPECT_EQ(db.get_postings().size(), 12u);
        EXPECT_EQ(db.get_custom_codes().size(), 3u);
    }
    for (const char* name : {"patients.json", "claims.json", "postings.json", "submissions.json", "billing_config.json"})
        EXPECT_EQ(read_json(QDir(restored).filePath(name)), read_json(QDir(office).filePath(name))) << name;
    EXPECT_FALSE(QFileInfo::exists(QDir(restored).filePath(StoreTransfer::journal_name())));
}

TEST(StoreBackup, AnOlderBackupOfPatientsAndClaimsStillImports)
{
    QTemporaryDir root;
    const QString backup = QDir(root.path()).filePath("old.json");
    write_file(backup, R"({"backup_date": "2025-01-01T00:00:00", "templates": [{"id": "template_a", "name": "Doe, Jane"}],
                           "records": [{"id": "record_1", "templateId": "template_a"}]})");
    StdoutCapture quiet;
    Database db(QDir(root.path()).filePath("data"));
    std::string error;
    std::optional<StoreTransfer::Contents> contents = StoreTransfer::read(backup, &error);
    ASSERT_TRUE(contents) << error;
    EXPECT_EQ(StoreTransfer::import_into(db, std::move(*contents), &error), std::optional<int>(2)) << error;
}

// A backup is outside input: a name in it that is not a plain data file of the folder is refused
// before anything is merged.
TEST(StoreBackup, ABackupNamingAnotherPathIsRefused)
{
    QTemporaryDir root;
    for (const char* name : {"../outside.json", "/etc/passwd.json", "sub/inner.json", ".hidden.json", "claims.json",
                             "notes.txt"}) {
        SCOPED_TRACE(name);
        const Json text{{"templates", Json::array()}, {"files", {{name, Json::array()}}}};
        const std::string bytes = text.dump();
        std::string error;
        EXPECT_FALSE(StoreTransfer::parse(bytes.data(), bytes.data() + bytes.size(), &error));
        EXPECT_NE(error.find("not a data file"), std::string::npos) << error;
    }
}

// An import killed after patients.json and before claims.json: the next start finds the journal,
// finishes the import and says so; the pair is whole again.
TEST(StoreBackup, AnImportCutShortIsFinishedAtTheNextStart)
{
    QTemporaryDir root;
    const QString office = QDir(root.path()).filePath("office");
    fill(office);
    const QString backup = QDir(root.path()).filePath("backup.json");
    std::string error;
    {
        StdoutCapture quiet;
        Database db(office);
        ASSERT_TRUE(StoreTransfer::backup(db, backup, &error)) << error;
    }
    const QString data = QDir(root.path()).filePath("data");
    {
        StdoutCapture quiet;
        Database db(data);
    }
    // What the import had done when it was killed: its journal written, patients.json replaced,
    // claims.json not yet.
    ASSERT_TRUE(QFile::copy(backup, QDir(data).filePath(StoreTransfer::journal_name())));
    ASSERT_TRUE(QFile::copy(QDir(office).filePath("patients.json"), QDir(data).filePath("patients.json")));

    StdoutCapture quiet;
    {
        Database db(data);
        const QStringList notices = db.take_notices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].startsWith("An import was cut short last time; it has been finished"))
            << notices[0].toStdString();
        EXPECT_EQ(db.get_records().size(), 4u);
        EXPECT_EQ(db.get_templates().size(), 2u);
        EXPECT_EQ(db.get_postings().size(), 12u);
        EXPECT_FALSE(QFileInfo::exists(QDir(data).filePath(StoreTransfer::journal_name())));
    }

    // A journal cut short itself (the import never started writing): undone, and said.
    write_file(QDir(data).filePath(StoreTransfer::journal_name()), "{\"templates\": [");
    Database again(data);
    const QStringList second = again.take_notices();
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(second[0].startsWith("An import that was cut short before it changed anything was undone"))
        << second[0].toStdString();
    EXPECT_EQ(again.get_records().size(), 4u);
}
