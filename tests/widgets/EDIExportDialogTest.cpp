/*
 * Runs the 837P export dialog against claim forms, settings folders and small claim stores, then
 * checks the written file, the dialog's tabs and the messages shown. Each export test first queues
 * its answers in ScriptedDialogs: paths in files, button indexes in choices. It then calls
 * _export() and reads back what was shown or asked. Tests of the generated text, the validation or
 * the preview alone call _generate_edi(), _show_validation() or _show_preview() and need no
 * scripted answers. Stores and settings live in a temporary folder declared before them, so it
 * outlives their use.
 */
#include "widgets/edi/EDIExportDialog.h"
#include "ClaimFixtures.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "x12/EDI837PGenerator.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

using claim_fixtures::complete_form;
using claim_fixtures::form_fixture;

// Gives an empty string both for a file that cannot be opened and for an empty one, so tests that
// must prove nothing was written ask QFile::exists() instead. Text mode turns Windows line ends
// into plain newlines, which the line-based checks below rely on.
QString read_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// Counts lines, so it depends on the writer putting each segment on its own line. The "*" added to
// the id makes it match whole: "SV1" counts "SV1*HC:99214:25*..." but not a segment whose id
// merely begins with those letters.
int count_segments(const QString& edi, const QString& id)
{
    int n = 0;
    for (const QString& line : edi.split('\n'))
        if (line.startsWith(id + "*"))
            ++n;
    return n;
}

} // namespace

class EDIExportDialogTest final : public QObject {
    Q_OBJECT

private slots:
    // Stored identity values win over the claim's: sender_id and receiver_name come from the
    // settings, while members that are missing or not text are filled from the form where it has a
    // matching box.
    void loadsIdentitiesFromSettingsThenFromTheForm()
    {
        QTemporaryDir dir;
        Settings settings(dir.path());
        settings.set("edi", "sender_id", "VD12345");
        settings.set("edi", "receiver_name", "Claim Hub");
        settings.set("edi", "sender_npi", 99); // not text: read as empty
        EDIExportDialog dialog(nullptr, form_fixture(), Json::object(), &settings);

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Export 837P EDI File"));
        QCOMPARE(dialog.identity_field("sender_id")->text(), QStringLiteral("VD12345"));
        QCOMPARE(dialog.identity_field("receiver_name")->text(), QStringLiteral("Claim Hub"));
        // No taxonomy was stored here. The tests with an empty form get the same 207Q00000X, so
        // this default does not depend on the claim.
        QCOMPARE(dialog.identity_field("sender_taxonomy")->text(), QStringLiteral("207Q00000X"));
        // Absent members fall back to the claim's Box 33a, Box 33 name and Box 25.
        QCOMPARE(dialog.identity_field("sender_npi")->text(), QStringLiteral("1093817465"));
        QCOMPARE(dialog.identity_field("sender_name")->text(), QStringLiteral("SPRINGFIELD FAMILY PRACTICE"));
        QCOMPARE(dialog.identity_field("sender_tax_id")->text(), QStringLiteral("36-1234567"));
        // The receiver has no box to fall back on, so without a stored value the field stays
        // blank.
        QCOMPARE(dialog.identity_field("receiver_id")->text(), QString());
        QVERIFY(dialog.current_claim_only()->isChecked());
        QVERIFY(dialog.validate_after_export()->isChecked());
        QVERIFY(!dialog.show_readable_preview()->isChecked());
    }

    // Neither a path nor a button choice is queued, so the export ends without writing or
    // reporting anything. The identities typed in must reach the settings all the same.
    void cancellingTheFileDialogStillSavesIdentities()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        {
            // The inner block ends the life of both the dialog and its settings before the folder
            // is opened again, so the values compared below come from disk and not from an object
            // still in memory.
            Settings settings(dir.path());
            EDIExportDialog dialog(nullptr, Json::object(), Json::object(), &settings);
            dialog.identity_field("sender_tax_id")->setText("12-3456789");
            dialog.identity_field("receiver_id")->setText("CLAIMHUB");
            dialog._export();
            // The writer gets the tax id without its hyphen.
            QVERIFY(dialog._generate_edi().find("\nREF*EI*123456789~") != std::string::npos);
        }
        QVERIFY(dialogs.shown.isEmpty());
        Settings reread(dir.path());
        // The hyphen stays in the stored value, as the user typed it; it is dropped only on the
        // way into the REF segment.
        QCOMPARE(reread.get("edi", "sender_tax_id", ""), Json("12-3456789"));
        QCOMPARE(reread.get("edi", "receiver_id", ""), Json("CLAIMHUB"));
        QCOMPARE(reread.get("edi", "sender_taxonomy", ""), Json("207Q00000X"));
    }

    void exportWritesTheFileAndReports()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        const QString path = dir.filePath("claim.edi");
        dialogs.files.push_back(path);
        EDIExportDialog dialog(nullptr, complete_form());
        dialog.identity_field("sender_id")->setText("VD12345");
        dialog.identity_field("receiver_id")->setText("CLAIMHUB");
        dialog._export();

        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Export Complete"));
        const QString edi = read_file(path);
        const QStringList lines = dialogs.shown[0].text.split('\n');
        // A single claim gives five lines, the second one blank. A batch message has a "Claims:"
        // line as well, so these positions hold for this case only.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("837P file exported successfully!"));
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], QStringLiteral("File: ") + path);
        // Each segment ends in one "~", so counting the terminators in the file gives the number
        // the message must report.
        QCOMPARE(lines[3], QStringLiteral("Segments: %1").arg(edi.count('~')));
        QCOMPARE(lines[4], QStringLiteral("Standard: HIPAA 5010 (005010X222A1)"));
        QCOMPARE(count_segments(edi, "SV1"), 3);
        // complete_form() bills under 1093817462, where the first test reads 1093817465 from
        // form_fixture(). With the standard NPI prefix 80840 the check sum is 60 for the former
        // and 63 for the latter; it must be a multiple of 10, so only the former has a matching
        // check digit.
        QVERIFY(edi.contains("NM1*85*2*SPRINGFIELD FAMILY PRACTICE*****XX*1093817462~\nN3*900 N FIRST ST STE 200~"));
        // ISA elements have fixed widths. The sender and receiver IDs are padded to 15 characters:
        // "VD12345" has 7 and gets 8 spaces, "CLAIMHUB" has 8 and gets 7.
        QVERIFY(edi.startsWith("ISA*00*          *00*          *ZZ*VD12345        *ZZ*CLAIMHUB       *"));
        QVERIFY(edi.contains("*00501*") && edi.contains("*0*P*:~\n"));
        QVERIFY(EDI837PGenerator::validate(edi.toStdString()).valid);

        // Validation after export is ticked by default, so the dialog ends on the validation tab.
        // The readable preview is not, which is why the preview area must still be empty.
        QCOMPARE(dialog.tabs()->currentIndex(), 2);
        QVERIFY(dialog.validation_area()->toPlainText().contains("  STATUS: ✓ VALID\n"));
        QVERIFY(dialog.validation_area()->toPlainText().contains("  Service Lines: 3\n\n  No issues or warnings found."));
        QVERIFY(dialog.preview_area()->toPlainText().isEmpty());
    }

    // An empty claim is still written from the ISA to the IEA segment once the user insists. The
    // faults show up in the validation tab rather than as a broken file.
    void emptyFormExportsAnInvalidButCompleteInterchange()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.files.push_back(dir.filePath("empty.edi"));
        dialogs.choices.push_back(0); // the scrubber lists the empty claim's errors: "Export Anyway"
        EDIExportDialog dialog;
        dialog.show_readable_preview()->setChecked(true);
        dialog._export();
        QCOMPARE(dialogs.asked_titles, QStringList{QStringLiteral("Claims with Errors")});
        const QString edi = read_file(dir.filePath("empty.edi"));
        // With blank identity fields the writer falls back to SENDER and RECEIVER. Validation then
        // lists the SENDER placeholder as an issue of its own, so a file with it cannot pass as
        // valid.
        QVERIFY(edi.startsWith("ISA*00*          *00*          *ZZ*SENDER         *ZZ*RECEIVER       *"));
        QVERIFY(edi.contains("\nNM1*41*2*MEDICAL PRACTICE*****46*SENDER~\n"));
        QVERIFY(edi.contains("\nPRV*BI*PXC*207Q00000X~\n"));
        QVERIFY(edi.contains("\nIEA*1*"));
        const QString validation = dialog.validation_area()->toPlainText();
        QVERIFY(validation.contains("  STATUS: ✗ INVALID"));
        QVERIFY(validation.contains("  ISSUES:\n    ✗ Missing required segment: HI\n    ✗ Missing required segment: SV1\n"
                                    "    ✗ Sender ID is the placeholder SENDER"));
        QVERIFY(validation.contains("\n    ✗ Claim CLAIM-1: Payer ID is missing (carrier block)\n"));
        QVERIFY(validation.contains("  WARNINGS:\n    ⚠ Submitter phone is missing (Box 33 phone): 0000000000 is sent\n"));
        // "INTERCHANGE" opens the readable form; the raw text would start with "ISA*". This shows
        // that the box ticked before the export decided which one was filled in.
        QVERIFY(dialog.preview_area()->toPlainText().startsWith("INTERCHANGE "));
    }

    void unwritableTargetShowsExportError()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        // The parent folder is never created, so opening the target fails on every platform
        // without changing any permissions.
        dialogs.files.push_back(dir.filePath("missing-folder/claim.edi"));
        EDIExportDialog dialog(nullptr, complete_form());
        dialog._export();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].icon, UserDialogs::Icon::Critical);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Export Error"));
        QVERIFY(dialogs.shown[0].text.startsWith("Failed to export 837P file:\n\n"));
        QVERIFY(dialogs.shown[0].text.contains("missing-folder/claim.edi"));
        QVERIFY(dialogs.shown[0].text.endsWith(
            "\n\nPlease verify all required fields are filled in on the CMS-1500 form."));
        QVERIFY(!QFile::exists(dir.filePath("missing-folder/claim.edi")));
    }

    void batchExportHoldsEveryStoredClaimInBrowserOrder()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        // Stored as the store writes them, with their own time stamps.
        QDir().mkpath(dir.filePath("data"));
        // Zed is stored ahead of Abe, and the claims below are out of order too, so the expected
        // result cannot come from simply keeping the stored order.
        const Json patients = Json::array({Json{{"id", "template_zed"}, {"name", "Zed, Amy"}},
                                           Json{{"id", "template_abe"}, {"name", "Abe, Carl"}}});
        Json records = Json::array();
        auto claim = [&](const char* patient, const char* account, const char* updated, bool is_template) {
            Json data = complete_form();
            data["page1_0_26_patient_s_account_no"] = account;
            Json record{{"id", std::string("record_") + account}, {"templateId", patient}, {"name", "claim"},
                        {"data", data}, {"updatedAt", updated}};
            if (is_template)
                record["is_template"] = true;
            records.push_back(record);
        };
        // Z-1 has the oldest time stamp yet must come last, so the patient's name ranks before the
        // date. Within Abe, A-1 of 4 March precedes A-2 of 5 March although it is stored after it.
        claim("template_zed", "Z-1", "2026-03-01T10:00:00", false);
        claim("template_abe", "A-2", "2026-03-05T10:00:00", false);
        claim("template_abe", "A-TEMPLATE", "2026-03-02T10:00:00", true);
        claim("template_abe", "A-1", "2026-03-04T10:00:00", false);
        auto write = [&](const char* name, const Json& list) {
            QFile file(dir.filePath(QStringLiteral("data/") + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(list.dump(2)));
        };
        write("patients.json", patients);
        write("claims.json", records);
        // Opened only after both JSON files are written. The QFile in the lambda closes, and so
        // flushes, at the end of each call.
        Database database(dir.filePath("data"));

        dialogs.files.push_back(dir.filePath("batch.edi"));
        EDIExportDialog dialog(nullptr, Json::object(), Json::object(), nullptr, &database);
        dialog.current_claim_only()->setChecked(false);
        dialog._export();

        const QString edi = read_file(dir.filePath("batch.edi"));
        // Takes the first element after the segment name: "CLM*A1-1*..." gives "A1-1". Account
        // "A-1" loses its hyphen and then gets "-1" as its sequence.
        QStringList accounts;
        for (const QString& line : edi.split('\n'))
            if (line.startsWith("CLM*"))
                accounts << line.section('*', 1, 1);
        // Each claim's own number: its account and its sequence under it.
        QCOMPARE(accounts, (QStringList{"A1-1", "A2-1", "Z1-1"}));
        // All three claims share one transaction set; a batch does not open a new ST for each
        // claim.
        QCOMPARE(count_segments(edi, "ST"), 1);
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown[0].text.contains("\nClaims: 3\n"));
        QVERIFY2(edi.contains("N3*900 N FIRST ST STE 200~"), "billing address from the first claim");
        QCOMPARE(dialog.claims_summary()->text(), QStringLiteral("0 claims will be exported (not sent before)."));

        // The written claims are "Submitted"; the next batch holds only claims not sent yet.
        for (const char* id : {"record_A-1", "record_A-2", "record_Z-1"})
            QCOMPARE(database.get_record(id)->value("status", std::string()), std::string("Submitted"));
        // The template is neither exported nor marked. It has no status member, so value() returns
        // the empty default.
        QCOMPARE(database.get_record("record_A-TEMPLATE")->value("status", std::string()), std::string());
        // A path is queued although none should be used: if the dialog went on to write, again.edi
        // would exist and the last check would catch it.
        dialogs.files.push_back(dir.filePath("again.edi"));
        dialog._export();
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].title, QStringLiteral("Export Error"));
        QVERIFY(dialogs.shown[1].text.contains("Include claims sent before"));
        QVERIFY(!QFile::exists(dir.filePath("again.edi")));

        dialog.include_sent_claims()->setChecked(true);
        QCOMPARE(dialog.claims_summary()->text(), QStringLiteral("3 claims will be exported."));
        // The preview shows the batch that would be written, not the claim on the form.
        dialog._show_preview(false);
        QCOMPARE(dialog.preview_area()->toPlainText().count("\nCLM*"), 3);
    }

    // A claim the writer itself rejects (no payer ID in the carrier block) is asked about before
    // the file is written, like a scrubber error: "Export Others" leaves it out and unsent.
    void writerErrorsAreAskedAboutBeforeTheFileIsWritten()
    {
        QTemporaryDir dir;
        // The folder is not made by hand here because the records go in through the store itself.
        // The batch test writes its JSON before a store exists and so has to create it.
        Database database(dir.filePath("data"));
        QVERIFY(database.add_template(Json{{"id", "template_a"}, {"name", "Abe, Carl"}}).written);
        // Apart from the account number the two forms differ only in the payer ID, so that alone
        // decides which one is held back.
        Json without_payer_id = complete_form();
        without_payer_id["page1_0_header_carrier_id"] = "";
        without_payer_id["page1_0_26_patient_s_account_no"] = "NO-PAYER";
        Json complete = complete_form();
        complete["page1_0_26_patient_s_account_no"] = "GOOD-1";
        QVERIFY(database.add_record(Json{{"id", "record_nopayer"}, {"templateId", "template_a"}, {"name", "no payer"},
                                         {"data", without_payer_id}, {"updatedAt", "2026-03-01T10:00:00"}})
                    .written);
        QVERIFY(database.add_record(Json{{"id", "record_good"}, {"templateId", "template_a"}, {"name", "good"},
                                         {"data", complete}, {"updatedAt", "2026-03-02T10:00:00"}})
                    .written);

        ScriptedDialogs dialogs;
        // The number is the index of a button in the question being asked. Here 0 is "Export
        // Others"; for the lone empty claim above it is "Export Anyway".
        dialogs.choices.push_back(0); // "Export Others"
        dialogs.files.push_back(dir.filePath("batch.edi"));
        EDIExportDialog dialog(nullptr, Json::object(), Json::object(), nullptr, &database);
        dialog.current_claim_only()->setChecked(false);
        dialog._export();

        QCOMPARE(dialogs.choices_asked.size(), 1);
        const QString asked = dialogs.choices_asked[0].text;
        QVERIFY2(asked.startsWith("1 of 2 claims have errors"), qPrintable(asked));
        QVERIFY2(asked.contains("no payer (record_nopayer)\n  - Carrier Block - Payer ID: The payer's ID is required"),
                 qPrintable(asked));
        const QString edi = read_file(dir.filePath("batch.edi"));
        QCOMPARE(count_segments(edi, "CLM"), 1);
        QVERIFY(edi.contains("\nCLM*GOOD1-1*"));
        QCOMPARE(database.get_record("record_good")->value("status", std::string()), std::string("Submitted"));
        // Without a "Submitted" status the claim left out still counts as unsent, so a later batch
        // takes it up again once it is corrected.
        QCOMPARE(database.get_record("record_nopayer")->value("status", std::string()), std::string());
        QVERIFY(dialogs.shown.last().text.contains("Left out (errors): 1"));

        // The open claim alone: cancelling the question writes nothing.
        ScriptedDialogs cancelling;
        // A path is ready but no choice is queued, which stands for cancelling the question. The
        // missing file at the end shows that the question comes before any writing.
        cancelling.files.push_back(dir.filePath("single.edi"));
        EDIExportDialog single(nullptr, without_payer_id);
        single._export();
        QCOMPARE(cancelling.choices_asked.size(), 1);
        QVERIFY(cancelling.choices_asked[0].text.contains("Carrier Block - Payer ID: The payer's ID is required"));
        QVERIFY(!QFile::exists(dir.filePath("single.edi")));
    }

    void validationNeverCallsARejectedClaimValid()
    {
        // Each fault alone turns a complete claim's "VALID" into "INVALID", naming the box.
        struct Fault {
            const char* form_id;
            const char* value;
            const char* issue;
        };
        // Each row overwrites one field of a complete form. Only the dollars of Box 28 are
        // changed, so its 25 cents remain and 150.25 is compared with 208.25. Pointer "D" is
        // reported as 4, its place in the alphabet. 1467503129 has ten digits, but its check sum
        // is 61 and not a multiple of 10.
        const Fault faults[] = {
            {"page1_0_header_carrier_id", "", "Claim ACCT20931-1: Payer ID is missing (carrier block)"},
            {"page1_0_28_total_charges_dollars", "150", "Claim ACCT20931-1: Box 28 total 150.25 differs from the service lines' 208.25"},
            {"page1_0_1a_insureds_id", "", "Claim ACCT20931-1: Box 1a: insured's ID number is missing"},
            {"page1_0_33_billing_provider_info_line3", "SPRINGFIELD IL 62702", "Claim ACCT20931-1: Box 33: billing provider ZIP code must have 9 digits (ZIP+4)"},
            {"page1_0_24g_2_days_or_units", "abc", "Claim ACCT20931-1: Box 24G line 2: units \"abc\" are not a number"},
            {"page1_0_24e_2_diagnosis_pointer", "D", "Claim ACCT20931-1: Box 24E line 2: diagnosis pointer 4 does not point to a filled Box 21 row"},
            {"page1_0_3_patients_birth_date_mm_dd_ccyy", "13/45/2024", "Claim ACCT20931-1: Box 3: date \"13/45/2024\" cannot be read"},
            {"page1_0_5_patients_address_no_street", "", "Claim ACCT20931-1: Box 5: patient's street address is missing"},
            {"page1_0_24j_2_provider_id_rendering_npi", "1467503129", "Claim ACCT20931-1: Box 24J line 2: NPI 1467503129 is not a valid NPI (10 digits with a check digit)"},
        };
        // Generates and validates without _export(), so no question can interrupt and no file is
        // needed. A new dialog for each call keeps one fault's result from reaching the next.
        auto validation_of = [](const Json& form, const char* sender) {
            EDIExportDialog dialog(nullptr, form);
            dialog.identity_field("sender_id")->setText(sender);
            dialog.identity_field("receiver_id")->setText("CLAIMHUB");
            dialog._show_validation(dialog._generate_edi());
            return dialog.validation_area()->toPlainText();
        };
        QVERIFY(validation_of(complete_form(), "VD12345").contains("  STATUS: ✓ VALID\n"));
        // The placeholder sender alone makes an otherwise complete claim invalid.
        QVERIFY(validation_of(complete_form(), "SENDER").contains("  STATUS: ✗ INVALID\n"));
        for (const Fault& fault : faults) {
            Json form = complete_form();
            form[fault.form_id] = fault.value;
            const QString validation = validation_of(form, "VD12345");
            QVERIFY2(validation.contains("  STATUS: ✗ INVALID\n"), fault.form_id);
            // The mark before and the newline after the text make the match cover the whole issue
            // line, so extra words at its end would fail the test.
            QVERIFY2(validation.contains(QStringLiteral("    ✗ ") + QString::fromUtf8(fault.issue) + "\n"),
                     qPrintable(QString::fromUtf8(fault.issue) + "\n" + validation));
        }
    }

    void testFileSetsTheUsageIndicator()
    {
        EDIExportDialog dialog(nullptr, complete_form());
        QVERIFY(!dialog.test_file()->isChecked());
        // The first line is the ISA segment. Splitting at "*" puts "ISA" at index 0, so index 15
        // is ISA15, the usage indicator: P for production, T for test.
        QCOMPARE(QString::fromStdString(dialog._generate_edi()).section('\n', 0, 0).section('*', 15, 15),
                 QStringLiteral("P"));
        dialog.test_file()->setChecked(true);
        QCOMPARE(QString::fromStdString(dialog._generate_edi()).section('\n', 0, 0).section('*', 15, 15),
                 QStringLiteral("T"));
        QCOMPARE(dialog.claims_summary()->text(), QStringLiteral("1 claim will be exported: the claim on the form."));
    }

    void batchWithoutStoredClaimsWritesNothing()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        Database database(dir.filePath("data"));
        dialogs.files.push_back(dir.filePath("never.edi"));
        // The form holds a claim on purpose: an empty store must give an error, not a silent
        // export of the open claim in place of the batch.
        EDIExportDialog dialog(nullptr, form_fixture(), Json::object(), nullptr, &database);
        dialog.current_claim_only()->setChecked(false);
        dialog._export();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Export Error"));
        QCOMPARE(dialogs.files.size(), size_t(1)); // no file was asked for
        QVERIFY(!QFile::exists(dir.filePath("never.edi")));
    }

    void previewShowsRawAndReadable()
    {
        EDIExportDialog dialog(nullptr, form_fixture());
        dialog._show_preview(false);
        QCOMPARE(dialog.tabs()->currentIndex(), 1);
        QVERIFY(dialog.preview_area()->toPlainText().startsWith("ISA*00*"));
        dialog._show_preview(true);
        // As a clerk reads a claim: loops named, each line with its procedure and amounts.
        const QString readable = dialog.preview_area()->toPlainText();
        for (const char* part : {"\nSUBMITTER: ", "\nRECEIVER: ", "\nBILLING PROVIDER\n", "\n  SUBSCRIBER\n",
                                 "\n    CLAIM ACCT20931-1\n", "\n      LINE 2\n", "        Procedure: 99214, modifiers 25\n",
                                 "        Line control number: ACCT20931-1-2\n"})
            QVERIFY2(readable.contains(QString::fromUtf8(part)), part);
        QVERIFY(!readable.contains("NM1*"));
        // Ticking the box must redraw the preview already on screen, as _show_preview() is not
        // called again before the check.
        dialog.show_segments()->setChecked(true); // the segment text on demand
        QVERIFY(dialog.preview_area()->toPlainText().contains("    | SV1*HC:99214:25*"));
    }
};

// Registration is for the whole class: Qt Test finds the private slots itself, so a new test needs
// only a slot. The moc file is included below because a Q_OBJECT class is defined in this source
// file.
REGISTER_WIDGET_TEST(EDIExportDialogTest)
#include "EDIExportDialogTest.moc"
