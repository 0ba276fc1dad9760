/*
 * Drives the report dialog, the launcher that runs reports and the bar that announces a finished
 * one, and checks what each tells the user. A test typically writes fixture JSON to a temporary
 * folder, opens a Database over it, hands that to a launcher and reads the outcome from signals,
 * the ready bar, recorded messages and the PDF's text. ScriptedDialogs answers prompts, and the
 * opener set in init() collects paths in m_opened. Both must be in place before the click or call
 * that reaches them.
 */
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "store/Database.h"
#include "store/Settings.h"
#include "widgets/billing/BillingPanel.h"
#include "widgets/reports/ReportBar.h"
#include "widgets/reports/ReportReadyBar.h"
#include "widgets/reports/ReportsDialog.h"
#include "widgets/reports/ReportsLauncher.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace {

// The parser gets a pointer pair into bytes, so the array has to stay alive until parse returns.
Json fixture_store()
{
    QFile file(QStringLiteral(VERADESK_FIXTURES "/reports/store.json"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

// The QFile destructor flushes and closes on return, so a Database opened afterwards reads the
// whole value.
void write_json(const QString& path, const Json& value)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QByteArray::fromStdString(value.dump(2)));
}

// The dash makes pdftotext write to stdout instead of a file. The tool must be on the PATH: if it
// cannot start, the result is empty and the contains() checks on it fail.
QString pdf_text(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A data folder holding the fixture's patients, claims and postings (or no claims).
struct Store {
    // The files are written before Database is built over the folder, so it finds them whenever it
    // reads. With with_claims false, claims.json is an empty array while patients and postings
    // stay: an open store with nothing to report.
    explicit Store(bool with_claims = true)
    {
        const Json store = fixture_store();
        write_json(dir.filePath(QStringLiteral("patients.json")), store["patients"]);
        write_json(dir.filePath(QStringLiteral("claims.json")), with_claims ? store["claims"] : Json::array());
        write_json(dir.filePath(QStringLiteral("postings.json")), store["postings"]);
        database = std::make_unique<Database>(dir.path());
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings")));
    }
    // Declared first, so destroyed last: database and settings are gone before the temporary
    // folder is deleted.
    QTemporaryDir dir;
    std::unique_ptr<Database> database;
    std::unique_ptr<Settings> settings;
};

} // namespace

class ReportsDialogTest final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test slot, so paths recorded by one test do not leak into
    // the next. The opener is set through a static call, not on one bar, and records the path
    // instead of starting a viewer.
    void init()
    {
        m_opened.clear();
        ReportReadyBar::set_file_opener([this](const QString& path) {
            m_opened << path;
            return true;
        });
    }

    // Reports are looked up and signalled by full name, while the button shows a shorter, indented
    // label: Top Payers by Volume appears as Top Payers after four spaces. Clearing the all-claims
    // box alone makes range() return a value.
    void the_dialog_offers_every_report_and_all_claims_by_default()
    {
        ReportsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Generate Reports"));
        QCOMPARE(dialog.size(), QSize(850, 850));
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 32);
        QVERIFY(!dialog.range());
        QSignalSpy chosen(&dialog, &ReportsDialog::report_chosen);
        QPushButton* top_payers = dialog.button_for(QStringLiteral("Top Payers by Volume"));
        QVERIFY(top_payers);
        QCOMPARE(top_payers->text(), QStringLiteral("    Top Payers"));
        top_payers->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("Top Payers by Volume"));
        dialog.all_claims_box()->setChecked(false);
        QVERIFY(dialog.range().has_value());
    }

    // Calls the launcher directly rather than through the dialog. Without a range the report
    // covers the 7 claims of stored patients; with 01/01/2026 to 03/07/2026 it covers 3.
    void running_a_report_posts_a_chat_line_and_shows_the_ready_bar()
    {
        Store store;
        BillingPanel panel;
        panel.set_database(store.database.get());
        panel.set_settings(store.settings.get());
        panel.show();
        // isVisible() further down holds only if the parents are shown as well, so the panel is
        // shown and switched before the report runs.
        panel._switch_tab(BillingPanel::Assistant);
        QVERIFY(panel.report_ready_bar()->isHidden());
        QSignalSpy lines(panel.reports_launcher(), &ReportsLauncher::chat_line);
        ScriptedDialogs dialogs;

        panel.reports_launcher()->_run_report_and_close(QStringLiteral("Top Payers by Volume"), nullptr);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().first().toString(), QStringLiteral("✅ Top Payers by Volume report generated successfully!"));
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(panel.report_ready_bar()->isVisible());
        const QString path = panel.report_ready_bar()->current_report_path();
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("Top_Payers_")));
        // In the data folder's reports folder, private: never in the shared temporary folder.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(store.dir.filePath(QStringLiteral("reports"))).absolutePath());
        // On Unix, Qt reports the owner's rights a second time as User for the current user, so
        // mode 0600 appears as these four flags. A group or other bit would break the equality.
        QCOMPARE(QFileInfo(path).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadUser | QFileDevice::WriteUser);
        const QString text = pdf_text(path);
        QVERIFY(text.contains(QStringLiteral("Payer Mix Analysis")));
        QVERIFY(text.contains(QStringLiteral("All Claims (7 total)"))); // claims of stored patients only
        QFile::remove(path);

        // With a range, only claims served in it are handed over.
        panel.reports_launcher()->_run_report_and_close(QStringLiteral("Monthly Summary"), nullptr,
                                                        ReportRunner::Range{QDate(2026, 1, 1), QDate(2026, 3, 7)});
        const QString ranged = panel.report_ready_bar()->current_report_path();
        QVERIFY(pdf_text(ranged).contains(QStringLiteral("Dates of service 01/01/2026 – 03/07/2026 (3 claims)")));
        QFile::remove(ranged);
    }

    // Announces two reports in a row, then views, downloads and fails a download. Viewing leaves
    // the bar up, a successful download hides it and clears its path, and a failed one keeps it so
    // the report can still be saved elsewhere.
    void the_ready_bar_acts_on_the_last_report_only_and_download_hides_it()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("First_Report.pdf"));
        const QString second = dir.filePath(QStringLiteral("Second_Report.pdf"));
        for (const QString& path : {first, second}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            // Each file holds its own path, so the sizes differ: First_Report.pdf is one character
            // shorter than Second_Report.pdf. The size check on the copy therefore tells which
            // report was saved.
            file.write("%PDF-1.4 " + path.toUtf8());
        }
        ReportReadyBar bar;
        bar._show_report_ready_bar(first);
        bar._show_report_ready_bar(second);
        bar.view_button()->click();
        QCOMPARE(m_opened, QStringList{second});
        QVERIFY(!bar.isHidden());

        ScriptedDialogs dialogs;
        const QString copy = dir.filePath(QStringLiteral("saved.pdf"));
        // Queued before the click, because the save prompt asks for its answer while click() is
        // still running.
        dialogs.files.push_back(copy);
        bar.download_button()->click();
        QCOMPARE(QFile(copy).size(), QFile(second).size());
        QCOMPARE(QFileInfo(copy).lastModified(), QFileInfo(second).lastModified());
        QVERIFY(bar.isHidden());
        QVERIFY(bar.current_report_path().isEmpty());
        // Downloading also opens a file, and it is the saved copy, not the report it was made
        // from.
        QCOMPARE(m_opened, (QStringList{second, copy}));

        // A copy that cannot be written says so and keeps the bar.
        bar._show_report_ready_bar(second);
        // Folders cannot be created under /proc, even by root, so this write fails whichever user
        // runs the test.
        dialogs.files.push_back(QStringLiteral("/proc/no-such-folder/saved.pdf"));
        bar.download_button()->click();
        QVERIFY(dialogs.saw(QStringLiteral("Save Error")));
        QVERIFY(dialogs.shown.last().text.startsWith(QStringLiteral("Could not save report:\n")));
        QVERIFY(!bar.isHidden());
    }

    // One launcher meets two failures in turn: a store without claims gives No Data, and one whose
    // reports folder cannot be made gives Error. Neither sends a chat line or shows the bar.
    void no_claims_says_no_data_and_a_failed_write_says_failed_to()
    {
        Store empty(false);
        ReportReadyBar bar;
        ReportsLauncher launcher(&bar, nullptr);
        launcher.set_database(empty.database.get());
        QSignalSpy lines(&launcher, &ReportsLauncher::chat_line);
        ScriptedDialogs dialogs;
        launcher._run_report_and_close(QStringLiteral("Payment Analysis"), nullptr);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("No Data"));
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("No claims found to generate report."));
        QCOMPARE(lines.size(), 0);

        Store store;
        launcher.set_database(store.database.get());
        // A file where the reports folder would be: the report cannot be written.
        QFile blocker(store.dir.filePath(QStringLiteral("reports")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        launcher._run_report_and_close(QStringLiteral("Payment Analysis"), nullptr);
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Error"));
        QVERIFY(dialogs.shown.last().text.startsWith(QStringLiteral("Failed to generate report:\n")));
        QCOMPARE(lines.size(), 0);
        QVERIFY(bar.isHidden());
    }

    // Dates are taken as typed, whatever the other field or today says; the range is checked
    // when a report is chosen.
    void typed_dates_stay_as_typed_and_a_reversed_range_is_said()
    {
        ReportsDialog dialog;
        dialog.show();
        dialog.all_claims_box()->setChecked(false);
        QSignalSpy chosen(&dialog, &ReportsDialog::report_chosen);
        // Into fields showing 01/01/2027, the cursor at the start as a click there leaves it.
        const auto type = [](QLineEdit* edit, const QString& text) {
            edit->setFocus();
            // Starts from a complete date so the keys meet existing text: typing has to replace it
            // from the cursor on, not be inserted in front of it.
            edit->setText(QStringLiteral("01/01/2027"));
            edit->setCursorPosition(0);
            QTest::keyClicks(edit, text);
        };
        type(dialog.from_edit(), QStringLiteral("12/20/2026"));
        // Digits without slashes must work too: 12312027 is read back as 12/31/2027.
        type(dialog.to_edit(), QStringLiteral("12312027"));
        QCOMPARE(ReportsDialog::typed_date(dialog.from_edit()->text()), QDate(2026, 12, 20));
        QCOMPARE(ReportsDialog::typed_date(dialog.to_edit()->text()), QDate(2027, 12, 31)); // past today: the user's choice
        dialog.button_for(QStringLiteral("Monthly Summary"))->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(dialog.range()->from, QDate(2026, 12, 20));

        ScriptedDialogs dialogs;
        type(dialog.to_edit(), QStringLiteral("01/05/2026"));
        dialog.button_for(QStringLiteral("Monthly Summary"))->click();
        QCOMPARE(chosen.size(), 1); // not run
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("Date Range"));
        QCOMPARE(dialogs.shown.first().text,
                 QStringLiteral("From 12/20/2026 is after To 01/05/2026. Choose a From date on or before the To date."));
        QCOMPARE(dialog.from_edit()->text(), QStringLiteral("12/20/2026")); // neither field was changed for the user

        // What is no date says so.
        type(dialog.to_edit(), QStringLiteral("13/45/2026"));
        dialog.button_for(QStringLiteral("Monthly Summary"))->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(dialogs.shown.last().text, QStringLiteral("To \"13/45/2026\" is not a date: type it as MM/DD/YYYY."));
        // typed_date() takes month before day and needs no leading zeros: 3/5/2026 is 5 March.
        QCOMPARE(ReportsDialog::typed_date(QStringLiteral("3/5/2026")), QDate(2026, 3, 5));
    }

    // A dialog given a range opens with the box cleared and the dates filled; the launcher keeps
    // the range of its last run and passes it to the next dialog.
    void the_range_chosen_is_offered_the_next_time()
    {
        const ReportRunner::Range offered{QDate(2026, 2, 1), QDate(2026, 2, 28)};
        ReportsDialog dialog(nullptr, offered);
        QVERIFY(!dialog.all_claims_box()->isChecked());
        QVERIFY(dialog.from_edit()->isEnabled());
        QCOMPARE(dialog.range()->from, offered.from);
        QCOMPARE(dialog.range()->to, offered.to);
        ReportsDialog all_claims;
        QVERIFY(all_claims.all_claims_box()->isChecked());
        QVERIFY(!all_claims.from_edit()->isEnabled());

        // The launcher remembers the range of the report it ran and offers it again.
        Store store;
        ReportReadyBar bar;
        ReportsLauncher launcher(&bar, nullptr);
        launcher.set_database(store.database.get());
        QVERIFY(!launcher.last_range());
        // _show_reports_dialog() blocks in the dialog's own event loop, so the steps are queued
        // first; the zero timer fires once that loop runs, when the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<ReportsDialog*>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QVERIFY(shown->all_claims_box()->isChecked());
            shown->all_claims_box()->setChecked(false);
            shown->from_edit()->setText(QStringLiteral("01/01/2026"));
            shown->to_edit()->setText(QStringLiteral("03/07/2026"));
            shown->button_for(QStringLiteral("Monthly Summary"))->click();
        });
        launcher._show_reports_dialog();
        QVERIFY(launcher.last_range());
        QCOMPARE(launcher.last_range()->to, QDate(2026, 3, 7));
        QFile::remove(bar.current_report_path());
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<ReportsDialog*>(QApplication::activeModalWidget());
            QVERIFY(shown);
            QVERIFY(!shown->all_claims_box()->isChecked());
            QCOMPARE(shown->from_edit()->text(), QStringLiteral("01/01/2026"));
            // Closes the dialog without running a report, so the second blocked call returns too.
            shown->reject();
        });
        launcher._show_reports_dialog();
    }

    // A missing database and an empty claims list share the title No Data; the text tells them
    // apart. A failed run also fills the details with report name, target path, claim count and
    // cause.
    void a_report_without_a_store_or_that_fails_says_what_failed()
    {
        ReportReadyBar bar;
        ReportsLauncher launcher(&bar, nullptr);
        ScriptedDialogs dialogs;
        launcher._run_report_and_close(QStringLiteral("Payment Analysis"), nullptr);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().title, QStringLiteral("No Data"));
        QVERIFY(dialogs.shown.first().text.contains(QStringLiteral("No claims store is open")));

        Store store;
        launcher.set_database(store.database.get());
        // A file where the reports folder would be: the report cannot be written.
        QFile blocker(store.dir.filePath(QStringLiteral("reports")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        launcher._run_report_and_close(QStringLiteral("Payment Analysis"), nullptr);
        // A reference into the list, valid as long as no further message is appended.
        const ScriptedDialogs::Shown& failure = dialogs.shown.last();
        QCOMPARE(failure.title, QStringLiteral("Error"));
        QVERIFY(failure.details.contains(QStringLiteral("Report: Payment Analysis")));
        QVERIFY(failure.details.contains(QStringLiteral("File: ") + store.dir.filePath(QStringLiteral("reports/Payment_Analysis_"))));
        QVERIFY(failure.details.contains(QStringLiteral("Claims: 7")));
        QVERIFY2(failure.details.contains(QStringLiteral("Failure: Could not create the folder ")), qPrintable(failure.details));
    }

private:
    QStringList m_opened;
};

REGISTER_WIDGET_TEST(ReportsDialogTest)
#include "ReportsDialogTest.moc"
