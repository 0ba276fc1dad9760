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
#include "widgets/edi/EDIExportDialog.h"
#include "widgets/form/PDFFormView.h"
#include "widgets/main/MainWindow.h"
#include "rules/ExportGate.h"
#include "billing/SubmittedBatch.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString fixture(const char* name) { return QStringLiteral(VERADESK_FIXTURES "/ack/") + QLatin1String(name); }

// Three claims of three patients, sent in batch 1 as VERA123 to CLEARX.
struct Store {
    QTemporaryDir temp;
    std::unique_ptr<Database> db;
    Store()
    {
        db = std::make_unique<Database>(temp.filePath(QStringLiteral("data")));
        const char* names[][2] = {{"ALPHA", "ANN"}, {"BRAVO", "BEN"}, {"CHARLIE", "CAT"}};
        for (int n = 1; n <= 3; ++n) {
            const std::string id = std::to_string(n);
            db->add_template(Json{{"id", "template_" + id}, {"name", std::string(names[n - 1][0]) + ", " + names[n - 1][1]},
                                  {"pdfPath", "CMS1500_form.pdf"}, {"fields", Json::array()}});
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
        ExportGate::Options options;
        options.force = true;
        const auto batch = ExportGate::decide(ExportGate::offers_of(db->get_records()), db->get_records(), identities, options);
        ok = SubmittedBatch::hand_over(*db, batch.marks, temp.filePath(QStringLiteral("batch1.edi")), batch.edi).ok();
    }
    bool ok = false;
};

QByteArray store_file(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
        QVERIFY(dialog.summary()->text().contains(QStringLiteral("Not matched: 277CA claim ACCT9999-1")));
        QVERIFY(dialog.apply_button()->isEnabled());
        QCOMPARE(events_of_kind(store.db->data_dir(), "277CA"), 0);

        QTest::mouseClick(dialog.apply_button(), Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(events_of_kind(store.db->data_dir(), "277CA"), 3);
        QCOMPARE(dialogs.shown.back().title, QStringLiteral("Import Complete"));

        // A file of another kind is shown as refused, and nothing can be applied.
        AckImportDialog other(store.db->data_dir());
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
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<AckImportDialog*>(w))
                    QTest::mouseClick(d->apply_button(), Qt::LeftButton);
        });
        QTest::mouseClick(panel.work_queue_page()->import_button(), Qt::LeftButton);

        WorkQueuePage* page = panel.work_queue_page();
        QCOMPARE(page->model()->rowCount(), 2);
        QCOMPARE(page->model()->rows()[0].claim_id, std::string("record_2"));
        QVERIFY(page->summary()->text().startsWith(QStringLiteral("2 claims need work")));
        QVERIFY(!page->correct_button()->isEnabled());

        page->table()->selectRow(0);
        QSignalSpy asked(&panel, &BillingPanel::claim_correction_requested);
        QTest::mouseClick(page->correct_button(), Qt::LeftButton);
        QTest::mouseClick(page->void_button(), Qt::LeftButton);
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked[0], (QList<QVariant>{QStringLiteral("record_2"), QStringLiteral("7"), QStringLiteral("NW2026031200018")}));
        QCOMPARE(asked[1][1].toString(), QStringLiteral("8"));

        // A follow-up date and note stay with the claim; a date that is not one is refused.
        dialogs.texts = {QStringLiteral("2026-13-40")};
        page->edit_follow_up();
        QCOMPARE(dialogs.shown.back().title, QStringLiteral("Error"));
        dialogs.texts = {QStringLiteral("2026-05-01"), QStringLiteral("called the payer")};
        page->table()->selectRow(0);
        page->edit_follow_up();
        QCOMPARE(page->model()->rows()[0].follow_up, std::string("2026-05-01"));
        QCOMPARE(page->model()->rows()[0].note, std::string("called the payer"));
    }

    void nothing_is_imported_while_another_process_holds_the_folder()
    {
        Store store;
        QVERIFY(store.ok);
        ScriptedDialogs dialogs;
        Database reader(store.db->data_dir()); // the folder is the store's: this one writes nothing
        QVERIFY(reader.is_locked_elsewhere());
        BillingPanel panel;
        panel.set_database(&reader);
        dialogs.files.push_back(fixture("277ca_mixed.277"));
        QTest::mouseClick(panel.work_queue_page()->import_button(), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Import Error"));
        QCOMPARE(dialogs.files.size(), std::size_t(1)); // no file was asked for
        QCOMPARE(events_of_kind(store.db->data_dir(), "277CA"), 0);
    }

    void the_export_dialog_records_each_batch_with_its_claims_before_the_file()
    {
        Store store;
        QVERIFY(store.ok);
        ScriptedDialogs dialogs;
        const Json open_claim = *store.db->get_record("record_3");
        EDIExportDialog single(nullptr, open_claim["data"], Json::object(), nullptr, store.db.get());
        single.set_open_claim_id("record_3");
        dialogs.choices.push_back(0); // "Export Anyway", should the writer find something
        dialogs.files.push_back(store.temp.filePath(QStringLiteral("open.edi")));
        single._export();
        SubmissionLog log(store.db->data_dir());
        QCOMPARE(int(log.batches().size()), 2);
        const SubmissionBatch& sent = log.batches().back();
        QCOMPARE(sent.file, std::string("open.edi"));
        QCOMPARE(int(sent.claims.size()), 1);
        QCOMPARE(sent.claims[0].id, std::string("record_3"));
        // Without saved identities the file goes out as SENDER, whose first file this is.
        QCOMPARE(sent.sender_id, std::string("SENDER"));
        QCOMPARE(sent.isa13, std::string("000000001"));
        // The file written carries the numbers the log gave out.
        const QString edi = QString::fromUtf8(store_file(store.temp.filePath(QStringLiteral("open.edi"))));
        QVERIFY(edi.startsWith(QStringLiteral("ISA*")));
        QVERIFY(edi.contains(QStringLiteral("*000000001*0*P*:~")));
        QVERIFY(edi.contains(QStringLiteral("\nBHT*0019*00*000000001*")));

        EDIExportDialog batch(nullptr, Json::object(), Json::object(), nullptr, store.db.get());
        batch.current_claim_only()->setChecked(false);
        batch.include_sent_claims()->setChecked(true);
        dialogs.choices.push_back(1); // "Export All"
        dialogs.files.push_back(store.temp.filePath(QStringLiteral("all.edi")));
        batch._export();
        QCOMPARE(int(log.batches().size()), 3);
        std::vector<std::string> ids;
        for (const SubmittedClaim& c : log.batches().back().claims)
            ids.push_back(c.id);
        QCOMPARE(int(ids.size()), 3);
        QVERIFY(std::is_permutation(ids.begin(), ids.end(), std::vector<std::string>{"record_1", "record_2", "record_3"}.begin()));
    }

    void the_main_window_opens_the_claim_with_box_22_and_the_browser_shows_its_history()
    {
        Store store;
        QVERIFY(store.ok);
        ScriptedDialogs dialogs;
        Settings settings(store.temp.filePath(QStringLiteral("settings")));
        MainWindow window(store.db.get(), &settings);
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
        QCOMPARE(history->model()->rowCount(), 1);
        QVERIFY(history->model()->index(0, 2).data().toString().startsWith(QStringLiteral("Exported in batch 1")));
        QVERIFY(history->heading()->text().contains(QStringLiteral("Acknowledgement: Sent in batch 1")));

        // A save of the form is a line of the claim's history too.
        emit window.form_view()->record_saved(DatabaseView::payload_from_record(*store.db->get_record("record_2")));
        history->show_claim(store.db.get(), QStringLiteral("record_2"));
        QCOMPARE(history->model()->rowCount(), 2);
        QCOMPARE(history->model()->index(1, 1).data().toString(), QStringLiteral("saved"));
        QCOMPARE(history->model()->index(1, 2).data().toString(), QStringLiteral("Saved as BRAVO, BEN"));
    }
};

REGISTER_WIDGET_TEST(WorkQueuePageTest)
#include "WorkQueuePageTest.moc"
