// veradesk-cli, run as a user's script runs it: the built executable over a temporary data
// folder, with a home folder of its own for the settings.

#include "CliRun.h"
#include "StoreTestSupport.h"
#include "store/Database.h"
#include "x12/EDI837PGenerator.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using store_test::read_file;
using store_test::read_json;
using store_test::write_file;

// The form-saved fixture with what a clearinghouse needs besides: NPIs whose check digits pass,
// ZIP+4 codes and the other payer's ID.
Json form_claim(const char* patient_name)
{
    // Every call parses the fixture into an object of its own, so the fields changed below differ
    // per claim and leave the fixture file as it was.
    Json data = read_json(QStringLiteral(VERADESK_FIXTURES "/claim_form_saved.json"));
    data["page1_0_2_patient_s_name_last_first_middle_initial"] = patient_name;
    data["page1_0_33a_npi"] = "1093817462";
    // The fixture's three service lines take the same rendering NPI; the key is put together from
    // the line number, as in page1_0_24j_2_provider_id_rendering_npi.
    for (const char* line : {"1", "2", "3"})
        data[std::string("page1_0_24j_") + line + "_provider_id_rendering_npi"] = "1467503128";
    data["page1_0_32a_npi"] = "1902837461";
    data["page1_0_32_service_facility_location_information_line3"] = "SPRINGFIELD, IL 62702-4411";
    data["page1_0_9d_other_insurance_plan_name_or_program_name"] = "AETNA CHOICE POS II 60054";
    return data;
}

// The id given here is what a claim's templateId must repeat, since that is the link between the
// two store files.
Json patient(const char* id, const char* name)
{
    return Json{{"id", id}, {"name", name}, {"pdfPath", "CMS1500_form.pdf"},
                {"createdAt", "2026-01-05T10:00:00"}, {"updatedAt", "2026-01-05T10:00:00"}};
}

// The name goes both into the record and into the form data, so the name read back from the EDI
// tells which claim was written. `updated` serves as the creation time too.
Json claim(const char* id, const char* patient_id, const char* name, const char* updated)
{
    return Json{{"id", id}, {"templateId", patient_id}, {"name", name}, {"data", form_claim(name)},
                {"createdAt", updated}, {"updatedAt", updated}};
}

// Each test gets a new object, and so a new temporary folder that goes away with m_root. Tests may
// therefore mark claims as sent, damage data or add folders without touching one another. The
// commands run as separate processes, so what they share with the test is only the files below
// m_root: settings under home, the store under data, and whatever --out names.
class CliTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no command is started without a
    // valid temporary folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("home/.quillery"));
        write_file(path("home/.quillery/settings.json"),
                   R"({"edi": {"sender_id": "VERA123", "receiver_id": "CLEARX", "receiver_name": "ACME CLEARING"}})");
        // Zed was stored first; the browser's order (and so the batch's) puts Doe first.
        make_store("data", Json::array({patient("template_aaaaaaaaaaaa", "Zed, Ann"),
                                         patient("template_bbbbbbbbbbbb", "Doe, Jane")}),
                   Json::array({claim("record_111111111111", "template_aaaaaaaaaaaa", "ZED, ANN", "2026-02-01T09:00:00"),
                                claim("record_222222222222", "template_bbbbbbbbbbbb", "DOE, JANE", "2026-02-02T09:00:00")}));
    }

    QString path(const QString& relative) const { return QDir(m_root.path()).filePath(relative); }

    // Creates the folder before writing, and replaces both files if they exist. Empty arrays make
    // a store that is present but holds nothing, which the commands treat differently from a
    // missing folder.
    void make_store(const QString& folder, const Json& patients, const Json& claims)
    {
        QDir(m_root.path()).mkpath(folder);
        write_file(path(folder + "/patients.json"), QByteArray::fromStdString(patients.dump(2)));
        write_file(path(folder + "/claims.json"), QByteArray::fromStdString(claims.dump(2)));
    }

    // Passing the test's home on each run keeps the sender and receiver that SetUp wrote in force,
    // whatever settings the person running the tests has.
    CliRun run(const QStringList& arguments) const { return run_cli(arguments, path("home")); }

    QTemporaryDir m_root;
};

// Each claim's patient, in file order (the fixture's patients are the insured's dependants, so
// they are named in the patient loop).
QStringList subscribers(const QString& edi)
{
    QStringList names;
    // Segments are split at their terminator, so all but the first begin with the line break that
    // follows it; trimming removes that before the prefix is compared. Elements count from 0 at
    // the segment name: in NM1*QC*1*DOE*JANE, elements 3 to 4 give DOE*JANE.
    for (const QString& segment : edi.split(QLatin1Char('~')))
        if (segment.trimmed().startsWith(QStringLiteral("NM1*QC*")))
            names << segment.trimmed().section(QLatin1Char('*'), 3, 4);
    return names;
}

// Checks one batch from several sides: the printed summary, the order of claims, the envelope
// built from the settings, the provider taken from the form, and the generator's own validation of
// the bytes on disk.
TEST_F(CliTest, Export837WritesTheBatchTheDialogWrites)
{
    const CliRun result = run({"export837", "--data", path("data"), "--all", "--out", path("all.edi")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QString edi = QString::fromUtf8(read_file(path("all.edi")));
    EXPECT_EQ(result.out, QStringLiteral("Exported 2 claims (98 segments) to %1\n").arg(path("all.edi")));

    EXPECT_EQ(subscribers(edi), (QStringList{"DOE*JANE", "ZED*ANN"}));
    // ISA elements have a fixed width, so the IDs from the settings are padded with spaces to 15
    // characters: VERA123 takes 8 spaces and CLEARX takes 9.
    EXPECT_TRUE(edi.startsWith(QStringLiteral("ISA*00*          *00*          *ZZ*VERA123        *ZZ*CLEARX         *")));
    EXPECT_TRUE(edi.contains(QStringLiteral("\nNM1*40*2*ACME CLEARING*****46*CLEARX~\n")));
    // Settings name no practice: its name and NPI come from the first claim's Box 33.
    EXPECT_TRUE(edi.contains(QStringLiteral("\nNM1*85*2*SPRINGFIELD FAMILY PRACTICE*****XX*1093817462~\n")));
    // The leading line break ties the count to the start of a segment, so the letters CLM inside
    // another element would not add to it.
    EXPECT_EQ(edi.count(QStringLiteral("\nCLM*")), 2);
    const auto check = EDI837PGenerator::validate(edi.toStdString());
    EXPECT_TRUE(check.valid);
    EXPECT_EQ(check.claim_count, 2);
}

// The second case reverses the batch order, which shows that named claims keep the order of the
// arguments; the third names one claim twice and expects it once.
TEST_F(CliTest, Export837WritesTheClaimsNamedInTheOrderGiven)
{
    const struct {
        QStringList ids;
        QStringList expected;
    } cases[] = {
        {{"record_111111111111"}, {"ZED*ANN"}},
        {{"record_111111111111", "record_222222222222"}, {"ZED*ANN", "DOE*JANE"}},
        {{"record_222222222222", "record_222222222222"}, {"DOE*JANE"}},
    };
    // The cases share one store and one output file. By the second case record_111111111111 has
    // already been exported, so naming a claim sends it again, and the expected lists hold only if
    // each run replaces some.edi.
    for (const auto& c : cases) {
        QStringList arguments{"export837", "--data", path("data"), "--out", path("some.edi")};
        for (const QString& id : c.ids)
            arguments << "--claim" << id;
        const CliRun result = run(arguments);
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_EQ(subscribers(QString::fromUtf8(read_file(path("some.edi")))), c.expected) << c.ids.join(' ').toStdString();
    }
}

// Follows one store through four exports and a refusal, so the order of the runs matters: each
// expects the marks that the earlier ones left in claims.json.
TEST_F(CliTest, Export837HoldsBackRejectedClaimsAndMarksWhatItSent)
{
    Json claims = read_json(path("data/claims.json"));
    // With the 80840 prefix that NPI check digits count in, the first nine digits sum to 58. The
    // last digit must bring that to a multiple of ten, so 2 passes with 60 and 5 fails with 63.
    claims[0]["data"]["page1_0_33a_npi"] = "1093817465"; // check digit fails
    write_file(path("data/claims.json"), QByteArray::fromStdString(claims.dump()));

    // Without --all or --claim the batch is the claims not yet marked as sent, here both of them.
    const CliRun held = run({"export837", "--data", path("data"), "--out", path("a.edi")});
    // Status 1 does not mean that nothing was written: a.edi still holds the claim that passed,
    // and the status tells a script that another was held back.
    EXPECT_EQ(held.status, 1);
    // Doe comes first in the batch and takes ACCT20931-1, so the held claim is reported under
    // ACCT20931-2, although that number is not stored with it.
    EXPECT_TRUE(held.err.contains(QStringLiteral("Held back record_111111111111 (ACCT20931-2):\n  - Box 33a"))) << held.err.toStdString();
    EXPECT_EQ(subscribers(QString::fromUtf8(read_file(path("a.edi")))), QStringList{"DOE*JANE"});

    // The claim written is marked as sent; the next batch holds only the one held back, and
    // --force writes it.
    const Json after = read_json(path("data/claims.json"));
    EXPECT_EQ(after[1]["status"], "Submitted");
    // Two claims of one account: each its own number, kept with the claim sent, with its lines'.
    EXPECT_EQ(after[1]["claim_number"], "ACCT20931-1");
    EXPECT_EQ(after[1]["line_control_numbers"]["1"], "ACCT20931-1-1");
    // A held claim must stay unmarked, or the next batch would pass over it.
    EXPECT_FALSE(after[0].contains("status"));
    EXPECT_FALSE(after[0].contains("claim_number"));
    const CliRun forced = run({"export837", "--data", path("data"), "--force", "--out", path("b.edi")});
    EXPECT_EQ(forced.status, 0) << forced.err.toStdString();
    EXPECT_EQ(subscribers(QString::fromUtf8(read_file(path("b.edi")))), QStringList{"ZED*ANN"});
    EXPECT_EQ(run({"export837", "--data", path("data"), "--out", path("c.edi")}).status, 1); // nothing left to send
    // --all takes every claim again, sent or not.
    const CliRun every = run({"export837", "--data", path("data"), "--all", "--force", "--out", path("d.edi")});
    // Zed's NPI is still the failing one, so --all alone would hold that claim back again and end
    // with status 1; --force is what makes this 0.
    EXPECT_EQ(every.status, 0) << every.err.toStdString();
    EXPECT_EQ(subscribers(QString::fromUtf8(read_file(path("d.edi")))), (QStringList{"DOE*JANE", "ZED*ANN"}));
}

// Each row pairs a command line with the start of the message expected on the last line of
// standard error. Rows need only the beginning, so the import of a file that does not exist can
// leave the reason after "Failed to import: " open.
TEST_F(CliTest, MistakesGoToStandardErrorWithStatusOne)
{
    make_store("empty", Json::array(), Json::array());
    const QString data = path("data");
    // The rows share this path. Since it must not exist after any of them, a file left by one row
    // would also fail the rows that follow.
    const QString out = path("out.file");
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        {{"export837", "--data", data, "--all", "--claim", "record_111111111111", "--out", out},
         "export837 takes --all or --claim ID, not both."},
        {{"export837", "--data", data, "--all"}, "export837 needs --out FILE."},
        {{"export837", "--data", data, "--all", "--out", out, "--every"}, "Unknown option: --every"},
        {{"export837", "--data", data, "--claim", "record_111111111111", "--claim", "record_gone", "--out", out},
         "no stored claim has the id 'record_gone'."},
        {{"export837", "--data", path("empty"), "--all", "--out", out}, "there are no stored claims to export."},
        {{"export837", "--data", path("missing"), "--all", "--out", out}, "no data folder at " + path("missing")},
        {{"export837", "--data", data, "--all", "--out", path("no/such/folder/x.edi")},
         "Failed to export 837P file: Cannot write " + path("no/such/folder/x.edi") + ": No such file or directory"},
        {{"backup", "--data", data}, "backup needs --out FILE."},
        {{"backup", "--data", data, "--out", out, "extra"}, "Unexpected argument: extra"},
        {{"import", "--data", data}, "Missing argument; see --help."},
        {{"import", "--data", data, path("a.json"), path("b.json")}, "Unexpected argument: " + path("b.json")},
        {{"import", "--data", data, path("a.json")}, "Failed to import: "},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        // Every command over a store refuses a folder that is not there rather than read it as empty.
        {{"scrub", "--data", path("missing"), "record_111111111111"}, "no data folder at " + path("missing")},
        {{"print", "--data", path("missing"), "record_111111111111"}, "no data folder at " + path("missing")},
        {{"report", "--data", path("missing"), "Monthly Summary", "--out", out}, "no data folder at " + path("missing")},
        {{"ask", "E11.9", "--data", path("missing")}, "no data folder at " + path("missing")},
    };
    for (const auto& c : cases) {
        const CliRun result = run(c.arguments);
        const std::string label = c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.status, 1) << label;
        // The store's own notes (the form file it found, a damaged file) may come first.
        const QString last_line = result.err.trimmed().section(QLatin1Char('\n'), -1);
        EXPECT_TRUE(last_line.startsWith(QStringLiteral("veradesk-cli: ") + c.message)) << label << "\n" << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << label;
        EXPECT_FALSE(QFileInfo::exists(out)) << label;
    }
    // Checked after the loop because several commands name this folder; one that created it would
    // also turn the later "no data folder" rows into other errors.
    EXPECT_FALSE(QFileInfo::exists(path("missing"))) << "a read never creates a data folder";
}

TEST_F(CliTest, BackupImportsIntoAnotherFolderOnce)
{
    const CliRun backup = run({"backup", "--data", path("data"), "--out", path("backup.json")});
    ASSERT_EQ(backup.status, 0) << backup.err.toStdString();
    EXPECT_EQ(backup.out, QStringLiteral("Backed up 2 patients, 2 claims, 0 postings, 0 custom codes to %1\n").arg(path("backup.json")));
    const Json file = read_json(path("backup.json"));
    EXPECT_EQ(file.begin().key(), "backup_date");
    // The backup keeps patients under "templates" and claims under "records", unlike the store's
    // own file names.
    EXPECT_EQ(file["templates"].size(), 2u);
    EXPECT_EQ(file["records"][1]["id"], "record_222222222222");

    // The copy folder does not exist yet: import creates its target, where the reading commands
    // refuse a missing folder.
    const QStringList import{"import", "--data", path("copy"), path("backup.json")};
    const CliRun first = run(import);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    // Patients and claims are counted together: 2 + 2 = 4.
    EXPECT_EQ(first.out, QStringLiteral("Imported 4 items.\n"));
    const Json claims = read_json(path("copy/claims.json"));
    ASSERT_EQ(claims.size(), 2u);
    // Compares the whole record, so the id, both timestamps and every form field must come through
    // the backup unchanged.
    EXPECT_EQ(claims[0], read_json(path("data/claims.json"))[0]);

    // All four items are already in the copy, so repeating the import adds none and still counts
    // as success.
    const CliRun again = run(import);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, QStringLiteral("Imported 0 items.\n"));
}

TEST_F(CliTest, WritingWaitsForTheApplicationToLetGoOfTheFolder)
{
    write_file(path("more.json"), QByteArray::fromStdString(
        Json{{"templates", Json::array({patient("template_cccccccccccc", "New, Person")})}}.dump()));
    const QByteArray patients_before = read_file(path("data/patients.json"));
    {
        // The inner block sets how long the folder is held: the destructor at its end lets go, and
        // the import after the block depends on that.
        Database application(path("data")); // this process now holds the folder, as the application would
        // If something else held the folder, the refusals below would say nothing about this
        // process's hold on it.
        ASSERT_FALSE(application.is_locked_elsewhere());

        const CliRun refused = run({"import", "--data", path("data"), path("more.json")});
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.trimmed().section(QLatin1Char('\n'), -1).startsWith(QStringLiteral("veradesk-cli: the data folder %1 is in use by another process")
                                               .arg(path("data"))))
            << refused.err.toStdString();
        // Equal bytes show that the refused import left the patients file alone.
        EXPECT_EQ(read_file(path("data/patients.json")), patients_before);

        // Reading commands still work on what is on disk; an export marks its claims as sent, so
        // it waits like the other writers.
        EXPECT_EQ(run({"backup", "--data", path("data"), "--out", path("held.json")}).status, 0);
        // Only the output is checked here, since the point is that the claim can be read while the
        // folder is held.
        const CliRun scrubbed = run({"scrub", "--data", path("data"), "record_222222222222"});
        EXPECT_TRUE(scrubbed.out.startsWith(QStringLiteral("record_222222222222  DOE, JANE\n"))) << scrubbed.err.toStdString();
        EXPECT_FALSE(scrubbed.err.contains(QStringLiteral("veradesk-cli: the data folder"))) << scrubbed.err.toStdString();
        EXPECT_EQ(run({"export837", "--data", path("data"), "--all", "--out", path("held.edi")}).status, 1);
        EXPECT_FALSE(QFileInfo::exists(path("held.edi")));
    }
    // The same import that was refused inside the block now succeeds, and counts the one new
    // patient.
    const CliRun imported = run({"import", "--data", path("data"), path("more.json")});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("Imported 1 items.\n"));
}

} // namespace
