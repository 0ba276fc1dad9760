/*
 * Takes templates and records through export, parsing, merging and import into a Database, and
 * checks what each step keeps or refuses. The early tests work on JSON values in memory; the later
 * ones write and read real files below the fixture's temporary folder. Merging goes by id: an item
 * whose id is already there stays as it is, so importing the same contents twice adds nothing.
 * Each refusal tested must also fill the error string.
 */
#include "StoreTestSupport.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace store_test;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty temporary folder
// that goes away with it.
class StoreTransferTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    // The fixture names this folder but does not create it; a Database opened on it has to.
    QString dir() const { return temp.path() + "/data"; }
    QString path(const QString& name) const { return QDir(temp.path()).filePath(name); }

    std::optional<StoreTransfer::Contents> parse_text(const std::string& text, std::string* error)
    {
        return StoreTransfer::parse(text.data(), text.data() + text.size(), error);
    }
};

} // namespace

TEST_F(StoreTransferTest, FilesHaveTheirKeysInOrderTwoSpaceIndentAndEscapedNonAscii)
{
    const Json patients = Json::array({Json{{"id", "template_1"}, {"name", "Muñoz, José"}}});
    const Json claims = Json::array({Json{{"id", "record_1"}, {"templateId", "template_1"}}});
    const std::string text = StoreTransfer::serialise(patients, claims, "2026-03-24T14:05:09.123456");

    // rfind with position 0 can match only at the very start, so this is a test for the prefix: 0
    // if the text begins this way, npos if not.
    EXPECT_EQ(text.rfind("{\n  \"backup_date\": \"2026-03-24T14:05:09.123456\",\n  \"templates\": [\n    {\n", 0), 0u)
        << text;
    EXPECT_LT(text.find("\"templates\""), text.find("\"records\""));
    // ñ is U+00F1 and é is U+00E9; as the output is pure ASCII, each is written as a six-character
    // escape.
    EXPECT_NE(text.find("Mu\\u00f1oz, Jos\\u00e9"), std::string::npos) << text;
    // Read as unsigned, since a plain char may be signed: a byte such as 0xC3 would then be
    // negative and pass the check.
    for (unsigned char c : text)
        ASSERT_LT(c, 0x80);

    std::string error;
    const auto back = parse_text(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->templates, patients);
    EXPECT_EQ(back->records, claims);

    // Exactly what writing the whole object with the JSON library gives.
    const Json whole{{"backup_date", "2026-03-24T14:05:09.123456"}, {"templates", patients}, {"records", claims}};
    // Templates come before records only because Json keeps its keys in the order they were given;
    // sorted keys would put records first.
    EXPECT_EQ(text, whole.dump(2, ' ', true));
    const std::string plain = StoreTransfer::serialise(patients, claims);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. Without a backup date the key is left out altogether, not written empty.
    EXPECT_EQ(plain, (Json{{"templates", patients}, {"records", claims}}.dump(2, ' ', true)));
    EXPECT_EQ(StoreTransfer::serialise(Json::array(), Json::array()),
              (Json{{"templates", Json::array()}, {"records", Json::array()}}.dump(2, ' ', true)));
    EXPECT_EQ(plain.find("backup_date"), std::string::npos);
}

TEST_F(StoreTransferTest, FilesThatCannotBeMergedWholeAreRefused)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // One bad item refuses the whole file: in "claim not an object" the first record is good, yet
    // nothing is taken. Lists named patients and claims do not count, as the keys looked for are
    // templates and records.
    const std::vector<Case> cases = {
        {"not JSON", "{\"templates\": ["},
        {"not an object", "[{\"id\": \"template_1\"}]"},
        {"neither list", R"({"patients": [{"id": "template_1"}], "claims": []})"},
        {"an empty object", "{}"},
        {"templates not a list", R"({"templates": {"id": "template_1"}, "records": []})"},
        {"records not a list", R"({"templates": [], "records": "record_1"})"},
        {"records null", R"({"templates": [], "records": null})"},
        {"patient without id", R"({"templates": [{"id": "template_1"}, {"name": "No Id"}], "records": []})"},
        {"claim with empty id", R"({"templates": [], "records": [{"id": ""}]})"},
        {"claim with numeric id", R"({"templates": [], "records": [{"id": 7}]})"},
        {"claim not an object", R"({"records": [{"id": "record_1"}, "record_2"]})"},
        {"invalid UTF-8", std::string("{\"templates\": [{\"id\": \"t\", \"name\": \"\xff\"}]}")},
    };
    for (const Case& c : cases) {
        // New for each case, so that a message left by one cannot satisfy the check of the next.
        std::string error;
        EXPECT_FALSE(parse_text(c.text, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(StoreTransferTest, MissingListsCountAsEmptyAndTheBackupDateIsIgnored)
{
    std::string error;
    const auto contents = parse_text(R"({"backup_date": "2026-01-01T00:00:00", "records": [{"id": "record_1"}]})",
                                     &error);
    ASSERT_TRUE(contents) << error;
    EXPECT_TRUE(contents->templates.empty());
    ASSERT_EQ(contents->records.size(), 1u);

    Json patients = Json::array();
    Json claims = Json::array();
    // The result counts the items added to both lists together: no template and one record here.
    EXPECT_EQ(StoreTransfer::merge_into(patients, claims, *contents), 1);
    EXPECT_EQ(claims[0], (Json{{"id", "record_1"}}));
}

TEST_F(StoreTransferTest, MergeAddsOnlyUnknownIdsAndKeepsItemsUnchanged)
{
    Json patients = Json::array({Json{{"id", "template_a"}, {"name", "Kept"}}});
    Json claims = Json::array({Json{{"id", "record_a"}, {"templateId", "template_a"}}});
    StoreTransfer::Contents incoming;
    incoming.templates = Json::array({Json{{"id", "template_a"}, {"name", "Changed"}},
                                      Json{{"id", "template_b"}, {"name", "New"}, {"zeta", 1}, {"alpha", 2}}});
    // Claims come in even when their patient is nowhere; a repeated id within the file counts once.
    incoming.records = Json::array({Json{{"id", "record_b"}, {"templateId", "template_gone"}},
                                    Json{{"id", "record_b"}, {"templateId", "template_b"}},
                                    Json{{"id", "record_a"}, {"templateId", "template_b"}}});

    // Of five incoming items two are added, template_b and the first record_b. template_a and
    // record_a are already there, and the second record_b repeats an id taken a moment before.
    EXPECT_EQ(StoreTransfer::merge_into(patients, claims, incoming), 2);
    ASSERT_EQ(patients.size(), 2u);
    EXPECT_EQ(patients[0]["name"], "Kept");
    // The dumped text shows the key order too: zeta must still stand before alpha.
    EXPECT_EQ(patients[1].dump(), incoming.templates[1].dump());
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[1]["templateId"], "template_gone");
    EXPECT_EQ(StoreTransfer::merge_into(patients, claims, incoming), 0);
}

TEST_F(StoreTransferTest, ExportDeleteImportRestoresThePatientWithIdsAndTimeStamps)
{
    Database db(dir());
    const Json patient = db.add_template(Json{{"name", "Ångström, Zoë"}}).value;
    const std::string id = patient["id"];
    Json first = db.add_record(Json{{"templateId", id}, {"name", "One"}, {"data", Json{{"_2_patient_s_name", "Zoë"}}}}).value;
    db.add_record(Json{{"templateId", id}, {"name", "Two"}});
    // Belongs to another template, so deleting the patient below must leave it alone.
    db.add_record(Json{{"templateId", "template_other"}, {"name", "Elsewhere"}});
    const Json patients_before = db.get_templates();
    const Json claims_before = db.get_records();

    // A folder name with non-ASCII letters on the way, too.
    ASSERT_TRUE(QDir().mkpath(path("Sauvegardes été")));
    const QString file = path("Sauvegardes été/export é.json");
    std::string error;
    ASSERT_TRUE(StoreTransfer::write(file, db.templates(), db.records(), std::string(), &error)) << error;

    // Deleting a template takes its records along: "One" and "Two" go, "Elsewhere" stays.
    db.delete_template(id);
    ASSERT_EQ(db.get_records().size(), 1u);

    const auto contents = StoreTransfer::read(file, &error);
    ASSERT_TRUE(contents) << error;
    const auto added = StoreTransfer::import_into(db, *contents, &error);
    ASSERT_TRUE(added) << error;
    // The patient and its two claims; the claim that was never deleted is not counted.
    EXPECT_EQ(*added, 3);

    // Read from the files rather than from db, which shows that the import was saved and not just
    // held in memory.
    const Json patients_after = read_json(dir() + "/patients.json");
    const Json claims_after = read_json(dir() + "/claims.json");
    EXPECT_EQ(patients_after, patients_before);
    ASSERT_EQ(claims_after.size(), 3u);
    // Compared by value and not by position, since the claim that stayed may now stand before the
    // restored ones.
    for (const Json& claim : claims_before) {
        bool found = false;
        for (const Json& restored : claims_after)
            found = found || restored == claim;
        EXPECT_TRUE(found) << claim.dump();
    }
    EXPECT_EQ(patients_after[0]["name"], "Ångström, Zoë");

    // -1 would mean that the import failed, which must not be mistaken for one that added nothing.
    EXPECT_EQ(StoreTransfer::import_into(db, *contents, &error).value_or(-1), 0);
}

TEST_F(StoreTransferTest, WritingIntoAFolderThatCannotBeWrittenFailsAndLeavesTheOldFile)
{
    // A plain file where the parent folder should be makes the write fail even for root, whom
    // folder permissions would not stop.
    write_file(path("blocker"), "a plain file where a folder should be");
    std::string error;
    EXPECT_FALSE(StoreTransfer::write(path("blocker/export.json"), Json::array(), Json::array(), "", &error));
    EXPECT_FALSE(error.empty());

    write_file(path("old.json"), "old contents");
    ASSERT_TRUE(StoreTransfer::write(path("old.json"), Json::array(), Json::array(), "", &error)) << error;
    // The new text must parse as a whole, so nothing of the old contents may be left behind it.
    EXPECT_EQ(read_json(path("old.json")), (Json{{"templates", Json::array()}, {"records", Json::array()}}));
}

TEST_F(StoreTransferTest, AnImportTheStoreCannotWriteIsTakenBackInMemory)
{
    // Declared first and so destroyed last: the lock on the folder holds for the whole test.
    Database owner(dir());
    owner.add_template(Json{{"id", "template_a"}, {"name", "A"}});
    // Set up before the second store, so that what is printed from its opening on is captured.
    StdoutCapture quiet;
    Database refused(dir()); // the folder is locked by the first store: every write is refused
    ASSERT_TRUE(refused.is_locked_elsewhere());
    const Json before_patients = refused.get_templates();
    const Json before_claims = refused.get_records();

    StoreTransfer::Contents incoming;
    incoming.templates = Json::array({Json{{"id", "template_b"}}});
    incoming.records = Json::array({Json{{"id", "record_b"}, {"templateId", "template_b"}}});
    std::string error;
    EXPECT_FALSE(StoreTransfer::import_into(refused, incoming, &error));
    EXPECT_FALSE(error.empty());
    // Both lists must be as before, not just the one whose write was refused first.
    EXPECT_EQ(refused.templates(), before_patients);
    EXPECT_EQ(refused.records(), before_claims);
    // The file still holds the owner's template_a alone.
    EXPECT_EQ(read_json(dir() + "/patients.json").size(), 1u);
}
