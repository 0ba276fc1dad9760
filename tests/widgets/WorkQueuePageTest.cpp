/*
 * Follows a claim acknowledgement through the widgets: from a 277CA file to the import dialog, the
 * work queue, the claim form and the claim's history. Each test builds its own Store, a temporary
 * database whose claims have already gone out in a batch, so the tests share no data and need no
 * order. ScriptedDialogs supplies the file and text answers a user would give and keeps the
 * messages shown, so it is created before the widgets that prompt. Results are read back from
 * models, signals and the stored history.
 */
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"
#include "billing/ClaimHistory.h"
#include "billing/SubmissionLog.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "widgets/billing/AckImportDialog.h"
#include "widgets/billing/BillingPanel.h"
#include "widgets/billing/BillingTableView.h"
#include "widgets/billing/WorkQueueModel.h"
#include "widgets/billing/WorkQueuePage.h"
#include "widgets/browser/ClaimHistoryModel.h"
#include "widgets/browser/ClaimHistoryView.h"
#include "widgets/browser/DatabaseView.h"
#include "widgets/form/PDFFormView.h"
#include "widgets/main/MainWindow.h"
#include "rules/ExportGate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// VERADESK_FIXTURES must be a macro that expands to a string literal, because it is joined to
// "/ack/" at compile time.
QString fixture(const char* name) { return QStringLiteral(VERADESK_FIXTURES "/ack/") + QLatin1String(name); }

// Three claims of three patients, sent in batch 1 as VERA123 to CLEARX.
struct Store {
    // Declared before db, so it is destroyed after it: the database closes before its directory is
    // removed.
    QTemporaryDir temp;
    std::unique_ptr<Database> db;
    Store()
    {
        db = std::make_unique<Database>(temp.filePath(QStringLiteral("data")));
        // The order matters: claim n takes entry n - 1, so record_2 is BRAVO, BEN, the claim the
        // tests look for.
        const char* names[][2] = {{"ALPHA", "ANN"}, {"BRAVO", "BEN"}, {"CHARLIE", "CAT"}};
        for (int n = 1; n <= 3; ++n) {
            const std::string id = std::to_string(n);
            db->add_template(Json{{"id", "template_" + id}, {"name", std::string(names[n - 1][0]) + ", " + names[n - 1][1]},
                                  {"pdfPath", "CMS1500_form.pdf"}, {"fields", Json::array()}});
            // For n = 2 this gives record_2 on template_2 with the patient account ACCT-1002.
            db->add_record(Json{{"id", "record_" + id},
                                {"templateId", "template_" + id},
                                {"name", std::string(names[n - 1][0]) + ", " + names[n - 1][1]},
                                {"data",
                                 {{"box26_patient_account", "ACCT-100" + id},
                                  {"box2_patient_last_name", names[n - 1][0]},
                                  {"box2_patient_first_name", names[n - 1][1]},
                                  {"box24a_dos_from_1", "03/01/26"},
                                  {"box24d_cpt_1", "99213"},
                                  {"box24f_charges_1", "208.25"},
                                  {"box28_total_charge", "208.25"}}}});
        }
        const Json identities{{"sender_id", "VERA123"}, {"receiver_id", "CLEARX"}};
        ExportGate::Options forced;
        forced.force = true;
        const ExportGate::Decision batch =
            ExportGate::decide(ExportGate::offers_of(db->get_records()), db->get_records(), identities, forced);
        std::vector<std::string> ids;
        for (const auto& mark : batch.marks)
            ids.push_back(mark.first);
        // The batch is const, so a separate modifiable copy is passed on.
        std::string edi = batch.edi;
        QString error;
        // The outcome is only stored here; each test begins with QVERIFY(store.ok), so a failed
        // setup stops that test before its own checks. The batch file lies beside the data
        // directory, where the first test picks it up again.
        ok = SubmissionLog::save_batch_file(db->data_dir(), temp.filePath(QStringLiteral("batch1.edi")), edi, ids,
                                            &error);
    }
    // The initialiser runs before the constructor body, so the value is true only when the batch
    // was saved.
    bool ok = false;
};

// Opens a new ClaimHistory on the directory, so the count comes from there and not from a widget
// under test. An event without a kind counts as an empty one.
int events_of_kind(const QString& dir, const char* kind)
{
    ClaimHistory history(dir);
    int n = 0;
    for (const Json& e : history.events())
        n += e.value("kind", std::string()) == kind ? 1 : 0;
    return n;
}

} // namespace

class WorkQueuePageTest final : public QObject {
    Q_OBJECT
private slots:
    // Reading the file must only preview it: the count of 277CA events is 0 before Apply and 3
    // after, one for each row of the table.
    void the_dialog_shows_each_claim_before_anything_is_applied()
    {
        Store store;
        QVERIFY(store.ok);
        ScriptedDialogs dialogs;
        AckImportDialog dialog(store.db->data_dir());
        QSignalSpy applied(&dialog, &AckImportDialog::acknowledgements_applied);
        dialog.read_file(fixture("277ca_mixed.277"));
        QCOMPARE(dialog.table()->model()->rowCount(), 3);
        QCOMPARE(dialog.table()->model()->index(1, 0).data().toString(), QStringLiteral("record_2"));
        QCOMPARE(dialog.table()->model()->index(1, 2).data().toString(), QStringLiteral("Rejected"));
        // The claim that matches no record is reported in the summary and gets no row, which is
        // why the table has three.
        QVERIFY(dialog.summary()->text().contains(QStringLiteral("Not matched: 277CA claim ACCT-9999")));
        QVERIFY(dialog.apply_button()->isEnabled());
        QCOMPARE(events_of_kind(store.db->data_dir(), "277CA"), 0);

        QTest::mouseClick(dialog.apply_button(), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(events_of_kind(store.db->data_dir(), "277CA"), 3);
        QCOMPARE(dialogs.shown.back().title, QStringLiteral("Import Complete"));

        // A file of another kind is shown as refused, and nothing can be applied.
        AckImportDialog other(store.db->data_dir());
        // This is the batch the Store constructor wrote, an outgoing claim file and not an
        // acknowledgement.
        other.read_file(store.temp.filePath(QStringLiteral("batch1.edi")));
        QVERIFY(other.summary()->text().startsWith(QStringLiteral("Failed to read the acknowledgement: The file is an 837")));
        QVERIFY(!other.apply_button()->isEnabled());
        QCOMPARE(other.table()->model()->rowCount(), 0);
    }

    void the_queue_lists_rejections_and_asks_for_corrections_by_id()
    {
        Store store;
        QVERIFY(store.ok);
        ScriptedDialogs dialogs;
        Settings settings(store.temp.filePath(QStringLiteral("settings")));
        BillingPanel panel;
        panel.set_database(store.db.get());
        panel.set_settings(&settings);
        // Import through the panel: the file chooser, then the dialog's Apply.
        dialogs.files.push_back(fixture("277ca_mixed.277"));
        // Queued before the import click, because that click is expected to stay in the dialog's
        // event loop until the dialog closes. The timer fires inside that loop and presses Apply.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<AckImportDialog*>(w))
                    QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        });
        QTest::mouseClick(panel.work_queue_page()->import_button(), Qt::LeftButton);

        WorkQueuePage* page = panel.work_queue_page();
        // The file covers three claims, but only the two that need work are listed.
        QCOMPARE(page->model()->rowCount(), 2);
        QCOMPARE(page->model()->rows()[0].claim_id, std::string("record_2"));
        QVERIFY(page->summary()->text().startsWith(QStringLiteral("2 claims need work")));
        QVERIFY(!page->correct_button()->isEnabled());

        // Correct stays disabled until a row is selected, so the clicks below depend on this.
        page->table()->selectRow(0);
        QSignalSpy asked(&panel, &BillingPanel::claim_correction_requested);
        QTest::mouseClick(page->correct_button(), Qt::LeftButton);
        QTest::mouseClick(page->void_button(), Qt::LeftButton);
        QCOMPARE(asked.count(), 2);
        // Correct asks with code 7 and Void with code 8. The third argument is the reference
        // number the last test expects in box 22.
        QCOMPARE(asked[0], (QList<QVariant>{QStringLiteral("record_2"), QStringLiteral("7"), QStringLiteral("NW2026031200018")}));
        QCOMPARE(asked[1][1].toString(), QStringLiteral("8"));

        // A follow-up date and note stay with the claim; a date that is not one is refused.
        dialogs.texts = {QStringLiteral("2026-13-40")};
        // Month 13 makes the date invalid. Only one answer is scripted, since the refusal should
        // come before the note is asked for.
        page->edit_follow_up();
        QCOMPARE(dialogs.shown.back().title, QStringLiteral("Error"));
        dialogs.texts = {QStringLiteral("2026-05-01"), QStringLiteral("called the payer")};
        // Selecting again keeps this edit from depending on the selection left by the refused one.
        // The two answers are used in order, date first, then note.
        page->table()->selectRow(0);
        page->edit_follow_up();
        QCOMPARE(page->model()->rows()[0].follow_up, std::string("2026-05-01"));
        QCOMPARE(page->model()->rows()[0].note, std::string("called the payer"));
    }

    void the_main_window_opens_the_claim_with_box_22_and_the_browser_shows_its_history()
    {
        Store store;
        QVERIFY(store.ok);
        ScriptedDialogs dialogs;
        Settings settings(store.temp.filePath(QStringLiteral("settings")));
        MainWindow window(store.db.get(), &settings);
        // Emits the panel's signal directly, with the arguments the previous test saw, so only the
        // window's response is tested here.
        emit window.billing_panel()->claim_correction_requested(QStringLiteral("record_2"), QStringLiteral("7"),
                                                                QStringLiteral("NW2026031200018"));
        QCOMPARE(QString::fromStdString(window.form_view()->current_record().value("id", std::string())),
                 QStringLiteral("record_2"));
        const Json values = window.form_view()->_get_form_data();
        QCOMPARE(QString::fromStdString(values.value("page1_0_22_medicaid_resubmission_code", std::string())),
                 QStringLiteral("7"));
        QCOMPARE(QString::fromStdString(values.value("page1_0_22_medicaid_resubmission_original_ref_number", std::string())),
                 QStringLiteral("NW2026031200018"));

        ClaimHistoryView* history = window.findChild<DatabaseView*>()->history_view();
        history->show_claim(store.db.get(), QStringLiteral("record_2"));
        // Only the export is listed: opening the claim with box 22 filled in has not been saved,
        // so it adds no line.
        QCOMPARE(history->model()->rowCount(), 1);
        QVERIFY(history->model()->index(0, 2).data().toString().startsWith(QStringLiteral("Exported in batch 1")));
        QVERIFY(history->heading()->text().contains(QStringLiteral("Acknowledgement: Sent in batch 1")));

        // A save of the form is a line of the claim's history too.
        emit window.form_view()->record_saved(DatabaseView::payload_from_record(*store.db->get_record("record_2")));
        history->show_claim(store.db.get(), QStringLiteral("record_2"));
        // The export keeps row 0 and the save follows as row 1, so the older event comes first.
        QCOMPARE(history->model()->rowCount(), 2);
        QCOMPARE(history->model()->index(1, 1).data().toString(), QStringLiteral("saved"));
        QCOMPARE(history->model()->index(1, 2).data().toString(), QStringLiteral("Saved as BRAVO, BEN"));
    }
};

// Defines a static object that adds the class to the registry before main walks the entries.
REGISTER_WIDGET_TEST(WorkQueuePageTest)
#include "WorkQueuePageTest.moc"
