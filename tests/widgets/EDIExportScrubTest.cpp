/*
 * Runs the claim export dialog against scripted answers and checks when claims with errors reach
 * the written file. A test queues save paths in dialogs.files and answers in dialogs.choices
 * before it calls _export(), then compares the recorded question, the messages shown and the
 * account numbers read back from the file. Answers are indexes into the options offered, so 0 is a
 * different button for one open claim than for a batch. The batch test exports repeatedly over one
 * store, where later exports meet the sent marks left by the first.
 */
#include "widgets/edi/EDIExportDialog.h"
#include "ClaimFixtures.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "store/Database.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using claim_fixtures::complete_form;

// Takes the first element after the CLM tag, so a line "CLM*ACC1-1*..." gives "ACC1-1". It counts
// on one segment per line. A file that can't be opened gives an empty list, the same as a file
// without claims.
QStringList claim_accounts(const QString& path)
{
    QFile file(path);
    QStringList accounts;
    if (!file.open(QIODevice::ReadOnly))
        return accounts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (line.startsWith(QStringLiteral("CLM*")))
            accounts << line.section('*', 1, 1);
    return accounts;
}

// A store of one patient with two sound claims and one that lacks the patient's name and NPI.
struct BatchStore {
    // The folder is declared before the database so that it is destroyed after it; members go in
    // reverse order.
    QTemporaryDir dir;
    std::unique_ptr<Database> database;

    BatchStore()
    {
        database = std::make_unique<Database>(dir.filePath(QStringLiteral("data")));
        const Json patient = database->add_template({{"name", "DOE, JANE"}, {"pdfPath", "CMS1500_form.pdf"}}).value;
        auto add = [&](const char* id, const char* account, bool sound) {
            // Each call starts from a fresh complete form, so blanking fields for one claim leaves
            // the others whole.
            Json data = complete_form();
            data["page1_0_26_patient_s_account_no"] = account;
            if (!sound) {
                // These two blanks are what the batch question lists under ACC-2, box 2 before box
                // 33a.
                data["page1_0_2_patient_s_name_last_first_middle_initial"] = "";
                data["page1_0_33a_npi"] = "";
            }
            database->add_record({{"id", id}, {"name", account}, {"templateId", patient["id"]}, {"data", data}});
        };
        // Fixed ids let the question be compared literally, as in "ACC-2 (record_000000000002)".
        add("record_000000000001", "ACC-1", true);
        add("record_000000000002", "ACC-2", false);
        add("record_000000000003", "ACC-3", true);
    }
    QString out(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

// Every slot builds its own temporary folder and scripted dialogs, so the tests don't depend on
// the order they run in.
class EDIExportScrubTest final : public QObject {
    Q_OBJECT
private slots:
    void open_claim_with_errors_is_written_only_when_the_user_says_so()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.files = {dir.filePath(QStringLiteral("a.edi"))};
        // An empty form fails the check, and with no answer queued the first question counts as
        // cancelled.
        EDIExportDialog dialog(nullptr, Json::object());
        dialog._export(); // the choice is cancelled
        QCOMPARE(dialogs.choices_asked.size(), 1);
        const QString text = dialogs.choices_asked[0].text;
        QCOMPARE(dialogs.choices_asked[0].title, QStringLiteral("Claims with Errors"));
        QVERIFY(text.startsWith(QStringLiteral("1 of 1 claim has errors that a clearinghouse rejects:\n\nThe open claim\n"
                                               "  - Box 2 - Patient Name: Patient name is required for claim submission.\n")));
        // The scrubber's fourteen errors, then the writer's own about other boxes.
        QVERIFY2(text.contains(QStringLiteral("  ... and 11 more\n")), qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("Export it anyway, or cancel?")));
        QCOMPARE(dialogs.choices_asked[0].options, QStringList{QStringLiteral("Export Anyway")});
        // The question comes before the save prompt, so cancelling asks for no path and the queued
        // "a.edi" is still there for the second export.
        QVERIFY(dialogs.save_prompts.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.edi"))));
        QVERIFY(dialogs.shown.isEmpty());

        dialogs.choices = {0};
        dialog._export();
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.edi"))));
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Export Complete"));
    }

    void sound_open_claim_is_written_without_asking()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        dialogs.files = {dir.filePath(QStringLiteral("b.edi"))};
        EDIExportDialog dialog(nullptr, complete_form());
        dialog._export();
        QVERIFY(dialogs.choices_asked.isEmpty());
        QCOMPARE(claim_accounts(dir.filePath(QStringLiteral("b.edi"))).size(), 1);
    }

    void batch_exports_the_others_all_or_nothing()
    {
        BatchStore store;
        ScriptedDialogs dialogs;
        EDIExportDialog dialog(nullptr, Json::object(), Json::object(), nullptr, store.database.get());
        // Unticked, the dialog takes its claims from the store instead of the empty open form.
        dialog.current_claim_only()->setChecked(false);

        dialogs.files = {store.out("others.edi")};
        // Option 0 is "Export Others": ACC-2 stays out, which gives the two accounts and the "Left
        // out" count of 1 below.
        dialogs.choices = {0};
        dialog._export();
        QCOMPARE(dialogs.choices_asked.size(), 1);
        const QString text = dialogs.choices_asked[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("1 of 3 claims have errors that a clearinghouse rejects:\n\n"
                                                "ACC-2 (record_000000000002)\n"
                                                "  - Box 2 - Patient Name: Patient name is required for claim submission.\n"
                                                "  - Box 33a - Billing Provider NPI: ")),
                 qPrintable(text));
        QCOMPARE(dialogs.choices_asked[0].options, (QStringList{QStringLiteral("Export Others"), QStringLiteral("Export All")}));
        // Account "ACC-1" is written as "ACC1-1": its hyphen is dropped and "-1" is added at the
        // end.
        QCOMPARE(claim_accounts(store.out("others.edi")), (QStringList{"ACC1-1", "ACC3-1"}));
        QVERIFY(dialogs.shown.last().text.contains(QStringLiteral("\nClaims: 2\nLeft out (errors): 1\n")));

        // The two claims written are marked as sent now; the next batches take them again.
        dialog.include_sent_claims()->setChecked(true);
        dialogs.files = {store.out("all.edi")};
        // Option 1 is "Export All", so ACC-2 is written despite its errors.
        dialogs.choices = {1};
        dialog._export();
        // (Marking them touched the two claims, so they now come after the older ACC-2.)
        QStringList all = claim_accounts(store.out("all.edi"));
        all.sort();
        // The claims sent keep the numbers they were sent with.
        QCOMPARE(all, (QStringList{"ACC1-1", "ACC2-1", "ACC3-1"}));

        dialogs.files = {store.out("none.edi")};
        dialogs.choices = {std::nullopt};
        dialog._export();
        QVERIFY(!QFile::exists(store.out("none.edi")));
        QCOMPARE(dialogs.files.size(), size_t(1)); // no file was asked for
    }

    void batch_of_only_failing_claims_writes_nothing_for_export_others()
    {
        QTemporaryDir dir;
        Database database(dir.filePath(QStringLiteral("data")));
        const Json patient = database.add_template({{"name", "DOE, JANE"}, {"pdfPath", "CMS1500_form.pdf"}}).value;
        database.add_record({{"name", "Empty"}, {"templateId", patient["id"]}, {"data", Json::object()}});
        ScriptedDialogs dialogs;
        dialogs.files = {dir.filePath(QStringLiteral("x.edi"))};
        // The only claim has errors, so leaving it out leaves nothing to write; that must end in
        // one error message and no file.
        dialogs.choices = {0};
        EDIExportDialog dialog(nullptr, Json::object(), Json::object(), nullptr, &database);
        dialog.current_claim_only()->setChecked(false);
        dialog._export();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Export Error"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.edi"))));
    }
};

REGISTER_WIDGET_TEST(EDIExportScrubTest)
#include "EDIExportScrubTest.moc"
