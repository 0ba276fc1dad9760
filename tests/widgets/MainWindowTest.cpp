/*
 * Drives a main window through the things a user does with patients and claims, and checks what
 * the form, the browser, the billing panel, the status bar and the store hold afterwards. Except
 * for the test that starts the built program, the tests work on a Fixture, a window over a
 * database and settings in its own temporary folder, so they share no stored state. Input comes as
 * simulated clicks and keys or as signals emitted on the browser and the form, and the checks read
 * the window's state back through its accessors. Answers for ScriptedDialogs must be queued before
 * the action that asks.
 */
#include "widgets/assistant/AssistantChatPage.h"
#include "widgets/assistant/ChatMessage.h"
#include "common/AppName.h"
#include "widgets/billing/BillingPanel.h"
#include "widgets/browser/DatabaseView.h"
#include "common/LogoData.h"
#include "widgets/main/MainWindow.h"
#include "widgets/edi/EDIExportDialog.h"
#include "widgets/form/PDFFormView.h"
#include "widgets/main/PatientCreatedDialog.h"
#include "widgets/form/FormCheckBox.h"
#include "widgets/form/PrintDialog.h"
#include "widgets/setup/FieldDefaultsTab.h"
#include "widgets/setup/FormSetupDialog.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Emitted signals carry a record as a string; going through the browser's own conversion keeps the
// tests on the format the window reads back.
QString payload(const Json& record) { return DatabaseView::payload_from_record(record); }

// A record without an id gives an empty string, so two records without one would compare as equal.
std::string id_of(const Json& record) { return record.value("id", std::string()); }

// A window over its own empty data and settings folders.
struct Fixture {
    // The order of these members matters: they are destroyed from the bottom up, so the window
    // goes before the settings and the database it points to, and the folder is removed last, when
    // nothing uses its files.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<MainWindow> window;

    // The window gets bare pointers, so the database and the settings must exist before it. It is
    // not shown here; tests that depend on real sizes, exposure or modal dialogs call show()
    // themselves.
    Fixture()
    {
        db = std::make_unique<Database>(dir.filePath(QStringLiteral("data")));
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings")));
        window = std::make_unique<MainWindow>(db.get(), settings.get());
    }

    // Returns the patient as the store answers it, not the Json passed in, because only the stored
    // one carries the id that the claims and checks refer to.
    Json add_patient(const std::string& name)
    {
        return db->add_template(Json{{"name", name}, {"pdfPath", "CMS1500_form.pdf"}, {"fields", Json::array()}}).value;
    }
    // The key naming the patient can be changed so that a test can store a claim with the imported
    // spelling "template_id".
    Json add_claim(const Json& patient, const std::string& name, const char* patient_key = "templateId")
    {
        return db->add_record(Json{{"name", name}, {patient_key, id_of(patient)}, {"data", Json::object()}}).value;
    }
    // QStatusBar answers with an empty string once its message has been cleared, so a lost message
    // fails the comparison.
    QString status() const { return window->statusBar()->currentMessage(); }
    // Sends a real press and release to the tab, so the tab's own event handling is tested along
    // with the page change.
    void click_tab(int page) { QTest::mouseClick(window->page_tab(page), Qt::LeftButton); }
    // A QStackedWidget becomes the parent of its pages, which is how the stack is reached from the
    // form. The cast gives null if the form is ever put inside another container.
    QStackedWidget* stack() const { return qobject_cast<QStackedWidget*>(window->form_view()->parentWidget()); }
    // The first text input whose field id contains the given text.
    QLineEdit* input(const QString& id_part) const
    {
        // The match is by substring and the first hit in the form's field order wins, so the text
        // passed must be specific enough to single out one box. Check boxes with a matching id are
        // passed over by the cast.
        for (const auto& [id, widget] : window->form_view()->field_widgets())
            if (id.contains(id_part))
                if (auto* edit = qobject_cast<QLineEdit*>(widget))
                    return edit;
        // Null means that no text input matched, which is why several tests verify the pointer
        // before they use it.
        return nullptr;
    }
};

} // namespace

// Qt Test runs each private slot as a test of its own, except those ending in _data, which supply
// the rows for the slot of the same name. A failed QVERIFY or QCOMPARE returns from the function
// it stands in, so the later steps of a test may rely on the earlier checks.
class MainWindowTest final : public QObject {
    Q_OBJECT
private slots:
    // Takes the window straight from its constructor, without show(), so the state checked here
    // must be set up during construction and not on first display.
    void starts_on_the_blank_form()
    {
        Fixture f;
        MainWindow& w = *f.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("Veradesk Software"));
        QVERIFY(!logo_image().isNull()); // the header would drop a logo that does not decode
        QVERIFY(!w.windowIcon().isNull());
        QCOMPARE(w.current_page(), MainWindow::kFormPage);
        QCOMPARE(w.highlighted_page(), MainWindow::kFormPage);
        QVERIFY(w.form_buttons_shown());
        QVERIFY(!w.database_links_shown());
        QCOMPARE(f.status(), QStringLiteral("CMS-1500 Form Ready"));
        // The blank form has a template with a fixed id of its own, while its record is null. A
        // null record is how the tests tell a claim not yet saved from an open one.
        QCOMPARE(id_of(w.form_view()->current_template()), std::string("blank_cms1500"));
        QVERIFY(w.form_view()->current_record().is_null());
        QVERIFY(w.form_view()->form_patient_label()->text().isEmpty());
        QVERIFY(w.minimumWidth() >= 1200 && w.minimumHeight() >= 800);
        // The stacked area: browser first, form second.
        QCOMPARE(f.stack()->indexOf(w.database_view()), 0);
        QCOMPARE(f.stack()->indexOf(w.form_view()), 1);
    }

    // Both ways of moving between pages go through the same steps and must end in the same state.
    void switching_pages_data()
    {
        QTest::addColumn<bool>("use_tabs");
        QTest::newRow("arrows") << false;
        QTest::newRow("page tabs") << true;
    }
    // After each switch the page, the highlight, the form buttons, the database links and the
    // status text are checked together, because they are separate pieces of state that could drift
    // apart.
    void switching_pages()
    {
        QFETCH(bool, use_tabs);
        Fixture f;
        MainWindow& w = *f.window;
        const Json patient = f.add_patient("Doe, Jane");
        // Typed on the blank start-up form before the patient was chosen: kept.
        QLineEdit* insured_id = f.input(QStringLiteral("1a_insureds_id"));
        QVERIFY(insured_id);
        insured_id->setText(QStringLiteral("XYZ123"));
        w.new_claim(patient);
        // Read through the pointer taken before new_claim(), so the test also relies on the inputs
        // surviving the change of patient instead of being built anew.
        QCOMPARE(insured_id->text(), QStringLiteral("XYZ123"));
        QLineEdit* box2 = f.input(QStringLiteral("2_patient_s_name"));
        QVERIFY(box2);
        // Box 2 shows the name after the browser's clean-up, so the expected value is computed
        // with the same function. The status line further down is compared with the name as
        // stored.
        QCOMPARE(box2->text(), DatabaseView::_clean_display_name(QStringLiteral("Doe, Jane")));

        // The forward arrow leads to the browser and the back arrow to the form, the same targets
        // as the two tabs.
        if (use_tabs)
            f.click_tab(MainWindow::kDatabasePage);
        else
            QTest::mouseClick(w.forward_button(), Qt::LeftButton);
        QCOMPARE(w.current_page(), MainWindow::kDatabasePage);
        QCOMPARE(w.highlighted_page(), MainWindow::kDatabasePage);
        QVERIFY(!w.form_buttons_shown());
        QVERIFY(w.database_links_shown());
        QCOMPARE(f.status(), QStringLiteral("Database View"));

        if (use_tabs)
            f.click_tab(MainWindow::kFormPage);
        else
            QTest::mouseClick(w.back_button(), Qt::LeftButton);
        QCOMPARE(w.current_page(), MainWindow::kFormPage);
        QCOMPARE(w.highlighted_page(), MainWindow::kFormPage);
        QVERIFY(w.form_buttons_shown());
        QVERIFY(!w.database_links_shown());
        QCOMPARE(f.status(), QStringLiteral("Editing: Doe, Jane"));
        // Going back shows the form as it was, not a reloaded blank one.
        QCOMPARE(id_of(w.form_view()->current_template()), id_of(patient));
        QCOMPARE(f.input(QStringLiteral("1a_insureds_id"))->text(), QStringLiteral("XYZ123"));

        // Already on page 1: going there again changes nothing.
        QTest::mouseClick(w.back_button(), Qt::LeftButton);
        QCOMPARE(id_of(w.form_view()->current_template()), id_of(patient));
        QCOMPARE(w.current_page(), MainWindow::kFormPage);
    }

    // Changes the page behind the window's back and expects the highlight to catch up by itself.
    void deferred_pass_corrects_the_highlight()
    {
        Fixture f;
        MainWindow& w = *f.window;
        w.show_database_view();
        // Something (a modal dialog's code, say) changes the page without a highlight.
        f.stack()->setCurrentWidget(w.form_view());
        // The highlight is still the old one because no events have been processed since the
        // switch. This check shows that the correction really comes from the deferred pass and not
        // from the stack's change itself.
        QCOMPARE(w.highlighted_page(), MainWindow::kDatabasePage);
        // The QTRY form keeps processing events while it waits, which the deferred pass needs in
        // order to run.
        QTRY_COMPARE_WITH_TIMEOUT(w.highlighted_page(), MainWindow::kFormPage, 1000);
        QVERIFY(w.form_buttons_shown());
    }

    // Follows a saved claim from the form's signal to the browser: the window keeps it as the last
    // saved record until the next switch to the browser uses it up.
    void saved_claim_is_highlighted_on_the_next_switch()
    {
        Fixture f;
        MainWindow& w = *f.window;
        const Json patient = f.add_patient("Roe, Richard");
        const Json claim = f.add_claim(patient, "Claim 1");

        // The signal stands in for a save on the form; the claim itself is already in the store,
        // put there by add_claim().
        emit w.form_view()->record_saved(payload(claim));
        QCOMPARE(f.status(), QStringLiteral("Claim 'Claim 1' saved"));
        QCOMPARE(w.current_page(), MainWindow::kFormPage); // the form stays on screen
        QCOMPARE(w.database_view()->active_record_id().toStdString(), id_of(claim));
        QCOMPARE(id_of(w.last_saved_record()), id_of(claim));

        // Another patient open in between must not win over the saved claim.
        w.database_view()->set_expanded_template_id(QStringLiteral("template_other"));
        // The pending saved claim decides what the browser shows: its patient replaces the
        // expanded one set just above, and the claim is highlighted.
        w._nav_to_database();
        QCOMPARE(w.database_view()->expanded_template_id().toStdString(), id_of(patient));
        QCOMPARE(w.database_view()->highlighted_record_id().toStdString(), id_of(claim));
        QCOMPARE(w.database_view()->active_record_id().toStdString(), id_of(claim));
        // The saved claim is used once and then dropped; if it stayed, each later switch would
        // pull the browser back to it.
        QVERIFY(w.last_saved_record().is_null());

        // A second switch without a save only re-expands the active claim's patient.
        w._nav_to_form();
        w.database_view()->set_expanded_template_id(QString());
        // Expansion and highlight are both cleared but the active claim is left in place. After
        // the next switch only the expansion returns, which shows that it is derived from the
        // active claim while the highlight needs a fresh save.
        w.database_view()->set_highlighted_record_id(QString());
        w._nav_to_database();
        QCOMPARE(w.database_view()->expanded_template_id().toStdString(), id_of(patient));
        QVERIFY(w.database_view()->highlighted_record_id().isEmpty());
    }

    // The store starts without patients, so the single template found after the save is the one
    // made from Box 2.
    void saving_the_blank_form_names_its_new_patient()
    {
        Fixture f;
        MainWindow& w = *f.window;
        ScriptedDialogs dialogs;
        // The leading underscore pins the box number: the text is found in
        // page1_0_2_patient_s_name_last_first_middle_initial, but would not match a box whose
        // number merely ends in 2.
        QLineEdit* box2 = f.input(QStringLiteral("_2_patient_s_name"));
        QVERIFY(box2);
        box2->setText(QStringLiteral("Poe, Edgar A"));
        w.form_view()->_save_as_new();
        QCOMPARE(f.db->get_templates().size(), std::size_t(1));
        QCOMPARE(w.form_view()->form_patient_label()->text(), QStringLiteral("Patient: Poe, Edgar A"));
    }

    // Without a patient id there is nothing to expand or highlight. The switch must still happen,
    // and the pending claim must still be cleared so that it does not wait for a later switch.
    void saved_claim_without_patient_id_just_shows_the_browser()
    {
        Fixture f;
        MainWindow& w = *f.window;
        w.on_claim_saved(Json{{"id", "record_000000000001"}, {"name", "Loose"}});
        w._nav_to_database();
        QCOMPARE(w.current_page(), MainWindow::kDatabasePage);
        QVERIFY(w.database_view()->highlighted_record_id().isEmpty());
        QVERIFY(w.last_saved_record().is_null());
    }

    // Starts a claim the way the browser asks for it, by patient id alone, so the window has to
    // fetch the patient from the store before it can fill the form.
    void new_claim_fills_box_2_without_notice()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        const Json patient = f.add_patient("Doe, Jane");
        // Marks some other claim as active first; otherwise the later check for an empty id would
        // pass without anything having been cleared.
        w.database_view()->set_active_record_id(QStringLiteral("record_old"));
        emit w.database_view()->new_record_requested(QString::fromStdString(id_of(patient)));

        QCOMPARE(w.current_page(), MainWindow::kFormPage);
        QCOMPARE(id_of(w.form_view()->current_template()), id_of(patient));
        QVERIFY(w.form_view()->current_record().is_null());
        QVERIFY(w.database_view()->active_record_id().isEmpty());
        QCOMPARE(w.form_view()->form_patient_label()->text(),
                 QStringLiteral("Patient: ") + DatabaseView::_clean_display_name(QStringLiteral("Doe, Jane")));
        QCOMPARE(f.status(), QStringLiteral("Editing: Doe, Jane"));
        // No notice is due because patient_created was not emitted for this patient; the next test
        // covers the case where it was.
        QVERIFY(w.findChildren<PatientCreatedDialog*>().isEmpty());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The notice depends on the order of two signals: patient_created announces the patient, and
    // the first new_record_requested for the same patient then shows it.
    void new_patient_gets_the_notice_once()
    {
        Fixture f;
        MainWindow& w = *f.window;
        const Json patient = f.add_patient("New, Person");
        emit w.database_view()->patient_created(payload(patient));
        emit w.database_view()->new_record_requested(QString::fromStdString(id_of(patient)));
        QCOMPARE(w.findChildren<PatientCreatedDialog*>().size(), 1);
        auto* notice = w.findChildren<PatientCreatedDialog*>().first();
        // The emit has already returned while the notice is still up, so the notice must not block
        // in an event loop of its own.
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->windowTitle(), QStringLiteral("Patient Created"));
        notice->accept();

        // The next "New Claim" for the same patient comes without it.
        QTRY_VERIFY(w.findChildren<PatientCreatedDialog*>().isEmpty());
        emit w.database_view()->new_record_requested(QString::fromStdString(id_of(patient)));
        QVERIFY(w.findChildren<PatientCreatedDialog*>().isEmpty());
    }

    // An empty name is worded differently in two places, "Untitled" in the label and "Unknown" in
    // the status line. The patient is not in the store here, since new_claim() works from the Json
    // it is given.
    void nameless_patient_shows_untitled_and_unknown()
    {
        Fixture f;
        MainWindow& w = *f.window;
        w.new_claim(Json{{"id", "template_000000000009"}, {"name", ""}});
        QCOMPARE(w.form_view()->form_patient_label()->text(), QStringLiteral("Patient: Untitled"));
        QCOMPARE(f.status(), QStringLiteral("Editing: Unknown"));
    }

    // An id that finds nothing in the store is dropped silently: no page change and no dialog.
    // This differs from a claim that exists but whose patient is gone, which brings up a message.
    void requests_for_records_no_longer_stored_change_nothing()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        w.show_database_view();
        emit w.database_view()->record_selected(QStringLiteral("record_000000000gone"));
        emit w.database_view()->new_record_requested(QStringLiteral("template_0000000gone"));
        QCOMPARE(w.current_page(), MainWindow::kDatabasePage);
        QVERIFY(w.form_view()->current_record().is_null());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A claim can name its patient under either key, and opening it must work the same with both.
    void open_claim_rereads_and_finds_the_patient_data()
    {
        QTest::addColumn<QString>("patient_key");
        QTest::newRow("templateId") << QStringLiteral("templateId");
        QTest::newRow("imported template_id") << QStringLiteral("template_id");
    }
    void open_claim_rereads_and_finds_the_patient()
    {
        QFETCH(QString, patient_key);
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        const Json patient = f.add_patient("Poe, Edgar");
        // The temporary byte array lives until the end of this whole statement, so the bare
        // pointer into it stays valid for the call.
        const Json claim = f.add_claim(patient, "Claim 1", patient_key.toUtf8().constData());
        // Renames the claim after the local copy was taken, so the new name can reach the form
        // only if the window reads the store again. Only the name is passed, and the patient must
        // still be found afterwards, so the update has to leave the other fields alone.
        f.db->update_record(id_of(claim), Json{{"name", "Claim 1 (renamed)"}});
        w.show_database_view();

        emit w.database_view()->record_selected(QString::fromStdString(id_of(claim))); // read again from the store
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(w.current_page(), MainWindow::kFormPage);
        QCOMPARE(id_of(w.form_view()->current_template()), id_of(patient));
        QCOMPARE(w.form_view()->current_record().value("name", std::string()), std::string("Claim 1 (renamed)"));
        QCOMPARE(w.database_view()->active_record_id().toStdString(), id_of(claim));
        QCOMPARE(w.database_view()->expanded_template_id().toStdString(), id_of(patient));
        QVERIFY(w.form_view()->form_patient_label()->text().startsWith(QStringLiteral("Patient: ")));
        QCOMPARE(f.status(), QStringLiteral("Editing: Poe, Edgar"));
    }

    // Hands the claim over directly, so the test does not depend on what deleting the patient does
    // to its stored claims.
    void open_claim_of_a_deleted_patient_warns()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        const Json patient = f.add_patient("Gone, Soon");
        const Json claim = f.add_claim(patient, "Claim 1");
        f.db->delete_template(id_of(patient));
        w.show_database_view();

        // The patient has to be looked up before anything is changed: after the message the
        // browser is still the current page and the form still holds the blank template.
        w.open_claim(claim);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Patient not found for this claim"));
        QCOMPARE(w.current_page(), MainWindow::kDatabasePage);
        QCOMPARE(id_of(w.form_view()->current_template()), std::string("blank_cms1500"));
    }

    // Follows the panel's width through the button, the ribbon and a drag. The rule is that a
    // width above the collapse limit is remembered and a narrower one is not.
    void panel_collapse_and_expand_widths()
    {
        Fixture f;
        MainWindow& w = *f.window;
        w.resize(1700, 900);
        w.show();
        // Splitter sizes mean something only once the window has been laid out on screen, so this
        // wait comes before any size is read.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BillingPanel* panel = w.billing_panel();
        QSplitter* splitter = w.splitter();
        // The two sizes together leave out the splitter's handle, so their sum should stay the
        // same however the space is divided.
        const int total = splitter->sizes()[0] + splitter->sizes()[1];
        QCOMPARE(splitter->sizes()[1], 500);

        // Resized by hand, then collapsed with the button: the freed width goes to the form.
        splitter->setSizes({total - 620, 620});
        QTest::mouseClick(panel->collapse_button(), Qt::LeftButton);
        // The width settles with the layout, so it is polled. The sizes go from {total - 620, 620}
        // to {total - kCollapsedWidth, kCollapsedWidth}, and 620 is kept as the width to return
        // to.
        QTRY_COMPARE(panel->width(), BillingPanel::kCollapsedWidth);
        QCOMPARE(splitter->sizes()[0], total - BillingPanel::kCollapsedWidth);
        QCOMPARE(w.last_panel_width(), 620);

        QTest::mouseClick(panel->collapsed_ribbon(), Qt::LeftButton);
        QTRY_COMPARE(panel->width(), 620);
        QCOMPARE(splitter->sizes()[0] + splitter->sizes()[1], total);

        // Dragged to 80 px or less: the ribbon shows; expanding restores the remembered width.
        splitter->setSizes({total - 70, 70});
        QTRY_VERIFY(panel->is_collapsed());
        QVERIFY(panel->collapsed_ribbon()->isVisible());
        QTest::mouseClick(panel->collapsed_ribbon(), Qt::LeftButton);
        // Comes back to 620 and not to 70: the narrow width from the drag must not overwrite the
        // remembered one.
        QTRY_COMPARE(panel->width(), 620);
        QVERIFY(!panel->is_collapsed());
    }

    // Covers the case where there is no remembered width to return to, so expanding falls back to
    // the starting width of 500.
    void panel_never_resized_expands_to_500()
    {
        Fixture f;
        MainWindow& w = *f.window;
        w.resize(1700, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        BillingPanel* panel = w.billing_panel();
        // Dragged narrow first (not remembered), then collapsed and expanded with the button.
        w.splitter()->setSizes({1700, 70});
        // The requested sizes add up to more than the 1700 px window offers, so the splitter fits
        // them to the space it has; the panel still ends up narrow enough to count as collapsed.
        QTRY_VERIFY(panel->is_collapsed());
        QTest::mouseClick(panel->collapse_button(), Qt::LeftButton); // open again
        QTRY_COMPARE(panel->width(), 500);
    }

    void focused_field_reaches_the_panel()
    {
        Fixture f;
        MainWindow& w = *f.window;
        QLineEdit input;
        emit w.form_view()->field_focused(QStringLiteral("_21_dx_a"), &input);
        // The name is optional; value_or() turns a missing one into an empty string, so the
        // comparison fails with a readable message.
        QCOMPARE(w.billing_panel()->focused_field_name().value_or(QString()), QStringLiteral("_21_dx_a"));
    }

    // Every action that would replace the open claim's edits asks first: Save stores them and
    // goes on, Discard goes on without them, Cancel stays with the claim as typed.
    void unsaved_edits_are_never_lost_silently_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer"); // 0 Save, 1 Discard, -1 Cancel
        // Six actions with three answers each make 18 rows, for example "close, cancel" with -1.
        // The number is the position of the button in the question, and -1 means that no button
        // was chosen.
        for (const char* action : {"new patient", "new claim", "open claim", "switch patient", "837P export", "close"}) {
            QTest::newRow(qPrintable(QString("%1, save").arg(action))) << action << 0;
            QTest::newRow(qPrintable(QString("%1, discard").arg(action))) << action << 1;
            QTest::newRow(qPrintable(QString("%1, cancel").arg(action))) << action << -1;
        }
    }
    // Each row uses the same setup and the same closing checks; only the action in the middle
    // differs. went_on records whether the action took effect, and each branch reads that from the
    // thing its action changes.
    void unsaved_edits_are_never_lost_silently()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        w.show();
        const Json doe = f.add_patient("Doe, Jane");
        const Json roe = f.add_patient("Roe, Ann");
        const Json visit = f.add_claim(doe, "Visit");
        // A second claim of the same patient and a claim of another patient keep "open claim" and
        // "switch patient" apart, as only the latter changes the template too.
        const Json other_visit = f.add_claim(doe, "Second visit");
        const Json roe_visit = f.add_claim(roe, "Roe visit");
        emit w.database_view()->record_selected(QString::fromStdString(id_of(visit)));
        QCOMPARE(id_of(w.form_view()->current_record()), id_of(visit));
        // Loading a claim must not count as an edit; otherwise the question asked later would
        // prove nothing about the typed text.
        QVERIFY(!w.form_view()->has_unsaved_changes());
        QTest::keyClicks(f.input(QStringLiteral("5_patients_city")), "Miami");
        QVERIFY(w.form_view()->has_unsaved_changes());
        // For Cancel nothing is queued, and a question that finds no answer waiting is expected to
        // count as cancelled.
        if (answer >= 0)
            dialogs.choices.push_back(answer);

        bool went_on = false;
        if (action == "new patient") {
            // The New Patient dialog is closed unanswered as soon as it is up.
            auto* closer = new QTimer(&w);
            // A modal dialog keeps the click below from returning, so it has to be closed from a
            // timer that runs in the dialog's own event loop. The timer repeats because the dialog
            // may not be up at the first tick.
            connect(closer, &QTimer::timeout, [] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    d->reject();
            });
            closer->start(20);
            QTest::mouseClick(w.new_patient_button(), Qt::LeftButton);
            closer->stop();
            // The dialog was rejected, so no patient was created; a blank form here means the
            // action had already put the claim aside before it asked for the new patient.
            went_on = w.form_view()->is_blank_form();
        } else if (action == "new claim") {
            emit w.database_view()->new_record_requested(QString::fromStdString(id_of(doe)));
            // A new claim has no stored record yet, so a null record shows that the open claim was
            // left.
            went_on = w.form_view()->current_record().is_null();
        } else if (action == "open claim") {
            emit w.database_view()->record_selected(QString::fromStdString(id_of(other_visit)));
            went_on = id_of(w.form_view()->current_record()) == id_of(other_visit);
        } else if (action == "switch patient") {
            emit w.database_view()->record_selected(QString::fromStdString(id_of(roe_visit)));
            went_on = id_of(w.form_view()->current_template()) == id_of(roe);
        } else if (action == "837P export") {
            // The export dialog is closed unanswered as soon as it is up.
            auto* closer = new QTimer(&w);
            // Only the export dialog itself counts as going on. After Cancel it must never appear,
            // so went_on stays false.
            connect(closer, &QTimer::timeout, [&went_on] {
                if (auto* d = qobject_cast<EDIExportDialog*>(QApplication::activeModalWidget())) {
                    went_on = true;
                    d->reject();
                }
            });
            closer->start(20);
            QTest::mouseClick(w.edi_button(), Qt::LeftButton);
            closer->stop();
        } else {
            // close() answers false when the window refuses the close event, which is what Cancel
            // must lead to.
            went_on = w.close();
        }

        // value(0) gives an empty entry when nothing was asked, so a missing question fails the
        // comparison instead of reading past the end of the list.
        QCOMPARE(dialogs.asked_titles.value(0), QStringLiteral("Unsaved Changes"));
        QCOMPARE(dialogs.choices_asked.value(0).text, QStringLiteral("Save changes to the open claim?"));
        // Read from the store and not from the form, since after Cancel the form still shows
        // "Miami" although nothing was saved.
        const Json stored = (*f.db->get_record(id_of(visit)))["data"];
        QCOMPARE(stored.value("page1_0_5_patients_city", std::string()), std::string(answer == 0 ? "Miami" : ""));
        // Save and Discard both let the action go on; only Cancel stops it.
        QCOMPARE(went_on, answer != -1);
        if (answer == -1) {
            QCOMPARE(id_of(w.form_view()->current_record()), id_of(visit));
            QCOMPARE(f.input(QStringLiteral("5_patients_city"))->text(), QStringLiteral("Miami"));
        }
    }

    // Without edits nothing is asked: the pre-filled Box 2 of a new claim is no edit, and an
    // edit typed and taken back again leaves nothing to save.
    void no_question_without_edits()
    {
        // No answers are queued here; any question would leave its title in asked_titles, which
        // has to be empty at the end.
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        const Json doe = f.add_patient("Doe, Jane");
        const Json visit = f.add_claim(doe, "Visit");
        emit w.database_view()->new_record_requested(QString::fromStdString(id_of(doe)));
        emit w.database_view()->record_selected(QString::fromStdString(id_of(visit)));
        QCOMPARE(id_of(w.form_view()->current_record()), id_of(visit));
        QLineEdit* city = f.input(QStringLiteral("5_patients_city"));
        // Two letters and two Backspaces bring the box back to its loaded value. The form must
        // therefore judge edits by comparing values, not by remembering that a key was pressed.
        QTest::keyClicks(city, "Mi");
        QTest::keyClick(city, Qt::Key_Backspace);
        QTest::keyClick(city, Qt::Key_Backspace);
        emit w.database_view()->new_record_requested(QString::fromStdString(id_of(doe)));
        QVERIFY(w.form_view()->current_record().is_null());
        QVERIFY(w.close());
        QVERIFY(dialogs.asked_titles.isEmpty());
    }

    // The open claim's patient deleted in the browser: saving recreates the patient from Box 2,
    // and the browser then shows the claim under it.
    void saving_after_the_patient_was_deleted_in_the_browser()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        const Json doe = f.add_patient("Doe, Jane");
        // Box 2 is stored with the claim because the name for the recreated patient has to come
        // from there once the patient's own entry is gone.
        const Json visit = f.db->add_record(
            {{"name", "Visit"}, {"templateId", id_of(doe)}, {"data", {{"_2_patient_s_name", "Doe, Jane"}}}}).value;
        emit w.database_view()->record_selected(QString::fromStdString(id_of(visit)));
        w.show_database_view();
        dialogs.questions.push_back(true); // "Delete patient 'Doe, Jane'?"
        // Only one patient is stored, so the first delete button found is the right one.
        w.database_view()->findChild<QPushButton*>("deletePatientButton")->click();
        // The deletion may finish only after click() has returned, so its effect on the store is
        // waited for.
        QTRY_VERIFY(f.db->get_templates().empty());
        QTest::mouseClick(w.back_button(), Qt::LeftButton);

        dialogs.choices.push_back(0); // Recreate Patient
        QVERIFY(w.form_view()->_update_record());
        const Json patients = f.db->get_templates();
        QCOMPARE(int(patients.size()), 1);
        QCOMPARE(patients[0]["name"], Json("Doe, Jane"));
        const Json claims = f.db->get_records();
        // There must be exactly one claim, filed under the new patient's id: the save may neither
        // add a copy nor leave one behind under the deleted patient.
        QCOMPARE(int(claims.size()), 1);
        QCOMPARE(claims[0]["templateId"], patients[0]["id"]);
        QCOMPARE(w.form_view()->form_patient_label()->text(), QStringLiteral("Patient: Doe, Jane"));
        w.show_database_view();
        QCOMPARE(w.database_view()->expanded_template_id().toStdString(), id_of(patients[0]));
        QCOMPARE(w.database_view()->active_record_id().toStdString(), id_of(claims[0]));
    }

    // A code clicked in the assistant lands in the form field that last had focus, whole or,
    // in a Box 21 row of the form, split over its two cells; Tab then goes on from there.
    void a_clicked_code_fills_the_focused_form_field()
    {
        Fixture f;
        MainWindow& w = *f.window;
        AssistantChatPage* chat = w.billing_panel()->chat_page();
        QLineEdit* procedure = f.input(QStringLiteral("24d_1_procedures_services_or_supplies_cpt_hcpcs"));
        QLineEdit* left = f.input(QStringLiteral("_21_1a_"));
        QLineEdit* right = f.input(QStringLiteral("_21_1b_"));
        QVERIFY(procedure && left && right);
        // Looks up the id for an input, because field_focused carries both and the two must belong
        // together for the code to reach the right box.
        const auto id_of_widget = [&](QWidget* widget) {
            for (const auto& [id, candidate] : w.form_view()->field_widgets())
                if (candidate == widget)
                    return id;
            return QString();
        };

        // The window is not shown in this test, so the signal is emitted by hand in place of a
        // real change of focus.
        emit w.form_view()->field_focused(id_of_widget(procedure), procedure);
        // A diagnosis code goes unsplit into a procedure box: the field that had focus decides how
        // the code is placed, not the kind of code.
        chat->_handle_code_click(QStringLiteral("S82.90XA"), QStringLiteral("icd10"));
        QCOMPARE(procedure->text(), QStringLiteral("S82.90XA"));
        // The tab position is updated a little after the code is placed, hence the wait.
        QTRY_VERIFY(w.form_view()->current_tab_index() ==
                    w.form_view()->tab_order_widgets().indexOf(procedure));

        emit w.form_view()->field_focused(id_of_widget(left), left);
        // The code is split at the dot, which is itself dropped: "E11.9" becomes "E11" in the left
        // cell and "9" in the right one.
        chat->_handle_code_click(QStringLiteral("E11.9"), QStringLiteral("icd10"));
        QCOMPARE(left->text(), QStringLiteral("E11"));
        QCOMPARE(right->text(), QStringLiteral("9"));

        // A field name that the form does not have must not end in a silent failure; the chat
        // answers with a message that names the field.
        emit w.form_view()->field_focused(QStringLiteral("no_such_field"), nullptr);
        chat->_handle_code_click(QStringLiteral("99214"), QStringLiteral("cpt"));
        // The newest message is the last item in the chat's layout. The cast gives null if
        // something else was added there, which the next check catches.
        auto* last = qobject_cast<ChatMessage*>(
            chat->ai_chat_layout()->itemAt(chat->ai_chat_layout()->count() - 1)->widget());
        QVERIFY(last);
        QVERIFY(last->browser()->toPlainText().startsWith(QStringLiteral("⚠️ Could not find field no_such_field")));
    }

    void closing_saves_the_settings()
    {
        Fixture f;
        MainWindow& w = *f.window;
        f.settings->set("general", "closing_marker", "yes");
        // With the file removed after the value was set, a file found after closing can only have
        // been written by the close.
        QFile::remove(f.settings->file_path());
        w.show();
        QVERIFY(w.close());
        QFile file(f.settings->file_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Json saved = Json::parse(file.readAll().toStdString(), nullptr, false);
        QCOMPARE(saved.value("general", Json::object()).value("closing_marker", std::string()), std::string("yes"));
    }

    // The real program: a second start on a data folder in use is refused with a message, and
    // the first copy keeps the folder.
    void second_instance_is_refused_with_a_message()
    {
        // The program is expected one folder above the tests; if only the tests were built, this
        // one is skipped and does not fail.
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../veradesk");
        if (!QFileInfo::exists(built))
            QSKIP("veradesk is not built next to the tests");
        QTemporaryDir dir;
        // A copy outside the source tree runs as an installed build, so its data folder
        // follows APPDATA and its settings HOME; both point into the temporary folder.
        const QString program = dir.filePath(QStringLiteral("bin/veradesk"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(built, program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("APPDATA"), dir.filePath(QStringLiteral("appdata")));
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        // Removed so that a value from the environment of the test run does not reach the copies
        // started here.
        env.remove(QStringLiteral("CMS1500_APP_NAME"));
        // All three folders are made in advance. For tmp this also gives the check near the end
        // its meaning, as a folder that does not exist would list as empty too.
        for (const char* sub : {"appdata", "home", "tmp"})
            QVERIFY(QDir().mkpath(dir.filePath(QString::fromLatin1(sub))));

        // If a later check fails and the test returns early, the QProcess destructor kills the
        // program. That happens before the temporary folder, declared earlier, is removed.
        QProcess first;
        first.setProcessEnvironment(env);
        first.start(program, QStringList());
        QVERIFY(first.waitForStarted(10000));
        const QString data_dir = dir.filePath(QStringLiteral("appdata/Veradesk Medical Billing/data_local"));
        // The first instance holds the data folder once its lock file is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data_dir + QStringLiteral("/.veradesk.lock")), 20000);
        // A short pause before the state is read, so that a copy which made its lock file and then
        // quit would be noticed.
        QTest::qWait(300);
        QCOMPARE(first.state(), QProcess::Running);

        QProcess second;
        // The same environment leads the second copy to the same data folder, which is what makes
        // the two collide.
        second.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        second.start(program, QStringList());
        QVERIFY(second.waitForStarted(10000));
        // The refusal is printed as it is shown; the message box then waits for the user, who
        // is not here: the test ends that copy itself.
        QByteArray said;
        // Each read empties the pipe and the message may arrive in pieces, so every poll adds to
        // what was read before. Looking only at the newest piece could miss a message cut in two.
        QTRY_VERIFY_WITH_TIMEOUT((said += second.readAllStandardOutput())
                                     .contains("Veradesk is already open on this data folder."),
                                 15000);
        qInfo("second instance refused after %lld ms", static_cast<long long>(clock.elapsed()));
        second.kill();
        second.waitForFinished(5000);
        QCOMPARE(first.state(), QProcess::Running);
        QFile lock(data_dir + QStringLiteral("/.veradesk.lock"));
        QVERIFY(lock.open(QIODevice::ReadOnly));
        // The first line of the lock file holds the process id of its owner. It must still be the
        // first copy's, which shows that the second one did not take the folder over.
        QCOMPARE(lock.readLine().trimmed().toLongLong(), static_cast<long long>(first.processId()));

        // The start-up stage hands its display name over in the environment: nothing of fixed
        // name is written into the shared temporary folder.
        QVERIFY(QDir(dir.filePath(QStringLiteral("tmp"))).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());

        // Asks the program to quit in the normal way first and kills it only if it has not ended
        // after ten seconds.
        first.terminate();
        if (!first.waitForFinished(10000)) {
            first.kill();
            first.waitForFinished(5000);
        }
    }

    // A new claim for a patient with claims starts from the last one's patient and insured boxes
    // and from the practice's details; visit boxes stay empty, and nothing counts as an edit.
    void a_new_claim_starts_filled_from_the_last_claim_and_the_practice()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        const Json doe = f.add_patient("Doe, Jane");
        f.db->get_records();
        // The claims are put straight into the store's own list so that their ids and times can be
        // chosen. The January claim and the February one differ in both times and in list
        // position, and all of these agree on which is the last.
        Json& claims = f.db->records();
        claims.push_back(Json{{"id", "record_old000000001"},
                              {"name", "old"},
                              {"templateId", id_of(doe)},
                              {"createdAt", "2026-01-01T09:00:00"},
                              {"updatedAt", "2026-01-01T09:00:00"},
                              {"data", {{"page1_0_1a_insureds_id", "OLD-ID"}}}});
        // The last claim, saved under catalogue ids, with a visit's boxes too.
        claims.push_back(Json{{"id", "record_last00000001"},
                              {"name", "last"},
                              {"templateId", id_of(doe)},
                              {"createdAt", "2026-02-01T09:00:00"},
                              {"updatedAt", "2026-02-01T09:00:00"},
                              {"data",
                               {{"_1a_insureds_id", "XOF123456789"},
                                {"page1_0_1_medicare", "X"},
                                {"_3_patients_birth_date", "03/07/1985"},
                                {"page1_0_3_patients_sex_f", "X"},
                                {"page1_0_5_patients_address_no_street", "12 Palm Way"},
                                {"page1_0_6_patient_relationship_to_insured_self", "X"},
                                {"page1_0_11_insureds_policy_group", "GRP-9"},
                                {"page1_0_10a_employment_no", "X"},
                                {"page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs", "99213"},
                                {"page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a", "E11"}}}});
        // Changes made through the list reference have to be written out explicitly, as they did
        // not go through add_record().
        QVERIFY(f.db->save_records());
        // The values are shaped to show how they are taken apart and joined: the phone gives "305"
        // and "555-0100", city, state and zip become "Miami, FL 33101", and the taxonomy appears
        // in Box 33b with "ZZ" in front.
        const Json practice = {{"name", "Harbor Clinic"}, {"address", "1 Main St"}, {"city", "Miami"},
                               {"state", "FL"},           {"zip", "33101"},       {"phone", "(305) 555-0100"},
                               {"npi", "1234567893"},     {"tax_id", "59-1234567"}, {"taxonomy", "207Q00000X"}};
        for (const auto& [key, value] : practice.items())
            f.settings->set("practice", key, value);

        w.new_claim(doe);
        PDFFormView* form = w.form_view();
        auto text = [&](const QString& id) {
            for (const auto& [field, widget] : form->field_widgets())
                if (field == id)
                    if (auto* edit = qobject_cast<QLineEdit*>(widget))
                        return edit->text();
            return QStringLiteral("<none>");
        };
        // Check boxes on the form are reached as QPushButton. An id that no check box has gives
        // false, the same as an unticked box.
        auto checked = [&](const QString& id) {
            for (const auto& [field, widget] : form->field_widgets())
                if (field == id)
                    if (auto* box = qobject_cast<QPushButton*>(widget))
                        return box->isChecked();
            return false;
        };
        QCOMPARE(text("page1_0_1a_insureds_id"), QStringLiteral("XOF123456789")); // the last claim, not the first
        QVERIFY(checked("page1_0_1_medicare"));
        QCOMPARE(text("page1_0_2_patient_s_name_last_first_middle_initial"), QStringLiteral("Doe, Jane"));
        // The claim stored the date under the shorter id _3_patients_birth_date, so this also
        // checks that the value finds its way to the form's own id. Only its presence is checked,
        // not how it is laid out.
        QVERIFY(!text("page1_0_3_patients_birth_date_mm_dd_ccyy").isEmpty());
        QVERIFY(checked("page1_0_3_patients_sex_f"));
        QCOMPARE(text("page1_0_5_patients_address_no_street"), QStringLiteral("12 Palm Way"));
        QVERIFY(checked("page1_0_6_patient_relationship_to_insured_self"));
        QCOMPARE(text("page1_0_11_insureds_policy_group"), QStringLiteral("GRP-9"));
        // This visit's boxes start empty.
        QVERIFY(!checked("page1_0_10a_employment_no"));
        QCOMPARE(text("page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs"), QString());
        QCOMPARE(text("page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a"), QString());
        // The practice's boxes.
        QCOMPARE(text("page1_0_25_federal_tax_id_number_ssn_ein"), QStringLiteral("59-1234567"));
        QVERIFY(checked("page1_0_25_ein_checkbox"));
        QCOMPARE(text("page1_0_31_signature_of_physician_or_supplier"), QStringLiteral("Harbor Clinic"));
        QCOMPARE(text("page1_0_32_service_facility_location_information_line1"), QStringLiteral("Harbor Clinic"));
        QCOMPARE(text("page1_0_32a_npi"), QStringLiteral("1234567893"));
        QCOMPARE(text("page1_0_33_billing_provider_info_line2"), QStringLiteral("1 Main St"));
        QCOMPARE(text("page1_0_33_billing_provider_info_line3"), QStringLiteral("Miami, FL 33101"));
        QCOMPARE(text("page1_0_33_billing_provider_phone_area_code"), QStringLiteral("305"));
        QCOMPARE(text("page1_0_33_billing_provider_phone_number"), QStringLiteral("555-0100"));
        QCOMPARE(text("page1_0_33a_npi"), QStringLiteral("1234567893"));
        QCOMPARE(text("page1_0_33b_2_other_id_number"), QStringLiteral("ZZ207Q00000X"));
        // The filled boxes must count as the starting state of the new claim, or leaving it
        // untouched would bring up the save question.
        QVERIFY(!form->has_unsaved_changes());

        // A patient without claims gets the practice's boxes only.
        const Json roe = f.add_patient("Roe, Ann");
        w.new_claim(roe);
        // Empty although the claim on the form just before had a value here: what was filled in
        // for one patient must not pass to the next.
        QCOMPARE(text("page1_0_1a_insureds_id"), QString());
        QCOMPARE(text("page1_0_33a_npi"), QStringLiteral("1234567893"));
        QVERIFY(dialogs.choices_asked.isEmpty()); // no "Save changes?" on the way
    }

    // A code chosen from the completion list puts its default fee into the line's empty 24F.
    void a_chosen_code_with_a_default_fee_fills_an_empty_charge()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        // A fee of 125.5 has to appear as "125" in the dollars box and "50" in the cents box,
        // while the fee of 0 in the next line stands for no fee at all.
        f.db->add_custom_code("99213", "Office visit", "CPT", "Visits", 125.5);
        f.db->add_custom_code("99999", "No fee", "CPT", "", 0);
        const Json doe = f.add_patient("Doe, Jane");
        f.window->new_claim(doe);
        f.window->form_view()->refresh_code_completion(); // as after Form Setup
        auto input = [&](const QString& id) {
            for (const auto& [field, widget] : f.window->form_view()->field_widgets())
                if (field == id)
                    return qobject_cast<QLineEdit*>(widget);
            return static_cast<QLineEdit*>(nullptr);
        };
        auto choose = [&](int line, const QString& entry) {
            QLineEdit* code = input(QStringLiteral("page1_0_24d_%1_procedures_services_or_supplies_cpt_hcpcs").arg(line));
            // A failure here leaves only this lambda, not the test; the checks after the call
            // would then fail because the boxes were not filled.
            QVERIFY(code && code->completer());
            // Emits what the completer sends when an entry is picked from its list. The entry is
            // the full display text, out of which the form has to take the bare code.
            emit code->completer()->activated(entry);
            // Lets work that the choice put off to the event loop finish before the boxes are
            // read.
            QCoreApplication::processEvents();
        };
        choose(1, QStringLiteral("[CPT] 99213 - Office visit"));
        QCOMPARE(input("page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs")->text(), QStringLiteral("99213"));
        QCOMPARE(input("page1_0_24f_1_charges_dollars")->text(), QStringLiteral("125"));
        QCOMPARE(input("page1_0_24f_1_charges_cents")->text(), QStringLiteral("50"));
        QVERIFY(f.window->form_view()->has_unsaved_changes());
        // A charge already typed stays; a code without a fee leaves the charge empty.
        input("page1_0_24f_2_charges_dollars")->setText(QStringLiteral("80"));
        choose(2, QStringLiteral("[CPT] 99213 - Office visit"));
        QCOMPARE(input("page1_0_24f_2_charges_dollars")->text(), QStringLiteral("80"));
        // Dollars and cents are treated as one charge: with 80 already typed, the cents stay
        // empty, since adding the fee's 50 would turn the charge into 80.50.
        QCOMPARE(input("page1_0_24f_2_charges_cents")->text(), QString());
        choose(3, QStringLiteral("[CPT] 99999 - No fee"));
        QCOMPARE(input("page1_0_24f_3_charges_dollars")->text(), QString());
    }

    // Opening a claim, printing it and saving its PDF is no edit: the next claim does not ask
    // "Save changes to the open claim?". A typed change still does.
    void opening_printing_and_saving_a_pdf_leave_the_claim_unchanged()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        w.show();
        const Json doe = f.add_patient("Doe, Jane");
        // Spelled as a clerk types it: the form lays the date out and splits the code on leaving them.
        const Json visit = f.db->add_record(Json{
            {"name", "visit"}, {"templateId", id_of(doe)},
            {"data", {{"page1_0_24a_1_dates_of_service_from_mm_dd_yy", "12/15/26"},
                      {"page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a", "E11.9"}}}}).value;
        const Json other = f.add_claim(doe, "other");
        emit w.database_view()->record_selected(QString::fromStdString(id_of(visit)));
        QCOMPARE(id_of(w.form_view()->current_record()), id_of(visit));
        QLineEdit* date = f.input(QStringLiteral("24a_1_dates_of_service_from"));
        QLineEdit* dx = f.input(QStringLiteral("by_line_1a"));
        QVERIFY(date && dx);
        // The focus leaves both inputs (Tab through them, the print dialog taking the focus): the
        // date is laid out in its cells and the code split into its two cells.
        emit date->editingFinished();
        emit dx->editingFinished();
        // The spaces place month, day and year over their cells on the form, so the comparison
        // includes them.
        QCOMPARE(date->text(), QStringLiteral("   12     15     26"));
        QCOMPARE(dx->text(), QStringLiteral("E11"));
        // The dialog is never shown; it is built on the live form's data, inputs and scene, and
        // the PDF step is called directly. Any change it made to those inputs would show in the
        // next check for unsaved changes.
        PrintDialog dialog(&w, w.form_view()->_get_form_data(), w.form_view()->field_widgets(), w.form_view()->scene(),
                           f.settings.get(), QStringLiteral("visit"));
        dialog.set_blank_form(w.form_view()->form_pdf_path());
        QString error;
        QVERIFY2(dialog._render_scene_to_pdf(f.dir.filePath(QStringLiteral("visit.pdf")), &error), qPrintable(error));
        QVERIFY(!w.form_view()->has_unsaved_changes());
        emit w.database_view()->record_selected(QString::fromStdString(id_of(other)));
        QCOMPARE(id_of(w.form_view()->current_record()), id_of(other));
        QVERIFY(dialogs.choices_asked.isEmpty());

        // The counterpart to the steps above: a typed value must still be noticed, so the silence
        // so far cannot come from a check that never reports anything.
        QTest::keyClicks(f.input(QStringLiteral("5_patients_city")), "Miami");
        QVERIFY(w.form_view()->has_unsaved_changes());
        emit w.database_view()->record_selected(QString::fromStdString(id_of(visit)));
        // One question in total, so the earlier switch to the other claim added none.
        QCOMPARE(dialogs.choices_asked.size(), 1);
        QCOMPARE(dialogs.choices_asked[0].text, QStringLiteral("Save changes to the open claim?"));
    }

    // Page 1's step says whether a new claim is being created or a saved one edited.
    void the_step_indicator_tells_a_new_claim_from_an_open_one()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        // Looks the label up on each call, so the text is always the current one, even if the
        // label were replaced in between.
        auto step = [&] { return w.page_tab(MainWindow::kFormPage)->findChild<QLabel*>("pageTabLabel")->text(); };
        QCOMPARE(step(), QStringLiteral("Create New Record"));
        const Json doe = f.add_patient("Doe, Jane");
        const Json visit = f.add_claim(doe, "visit");
        emit w.database_view()->record_selected(QString::fromStdString(id_of(visit)));
        QCOMPARE(step(), QStringLiteral("Edit Record"));
        w.new_claim(doe);
        QCOMPARE(step(), QStringLiteral("Create New Record"));
        f.input(QStringLiteral("5_patients_city"))->setText(QStringLiteral("Miami"));
        // Saving turns the new claim into a stored one, so the step must change at once, without
        // the claim being opened again.
        w.form_view()->_save_as_new();
        QCOMPARE(step(), QStringLiteral("Edit Record"));
        w.show_blank_form();
        QCOMPARE(step(), QStringLiteral("Create New Record"));
    }

    // Form Setup's saved look redraws the open form's inputs at once, values kept.
    void form_setup_look_applies_to_the_open_form_when_saved()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        MainWindow& w = *f.window;
        w.show();
        const Json doe = f.add_patient("Doe, Jane");
        w.new_claim(doe);
        QLineEdit* city = f.input(QStringLiteral("5_patients_city"));
        city->setText(QStringLiteral("Miami"));
        // Makes sure the font is not the target one to begin with; otherwise the comparison after
        // saving could pass without any change.
        QVERIFY(city->font().family() != QStringLiteral("Georgia"));
        bool saved = false;
        // The click on the setup button does not return while the dialog is open, so the dialog is
        // operated from a timer set beforehand, which fires in the dialog's event loop.
        QTimer::singleShot(0, [&saved] {
            auto* setup = qobject_cast<FormSetupDialog*>(QApplication::activeModalWidget());
            if (!setup)
                return;
            setup->defaults_tab()->font()->setCurrentText(QStringLiteral("Georgia"));
            setup->defaults_tab()->check_style()->setCurrentIndex(0); // checkmark
            // The doubled ampersand is Qt's way of writing a plain "&" in a button's text; a
            // single one would mark a shortcut key.
            for (auto* button : setup->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Save && Close")) {
                    saved = true;
                    button->click();
                }
        });
        QTest::mouseClick(w.form_setup_button(), Qt::LeftButton);
        // Still false if the dialog never came up or has no button with that text, which separates
        // this case from a look that was not applied.
        QVERIFY(saved);
        // Read through the pointer taken before the dialog, so the new look has to be applied to
        // the existing inputs and not by replacing them.
        QCOMPARE(city->font().family(), QStringLiteral("Georgia"));
        QCOMPARE(city->text(), QStringLiteral("Miami"));
        for (const auto& [id, widget] : w.form_view()->field_widgets())
            if (auto* box = qobject_cast<FormCheckBox*>(widget)) {
                // Looking at the first check box is enough, because the mark is one setting for
                // the whole form.
                QCOMPARE(box->mark(), QStringLiteral("\u2713"));
                break;
            }
    }

    // A first start without the practice's details asks for them; with them it asks nothing.
    void a_start_without_practice_details_asks_for_them()
    {
        ScriptedDialogs dialogs;
        Fixture f;
        // The question is declined, so no details are entered and the next call starts from the
        // same missing state.
        dialogs.questions.push_back(false);
        f.window->ask_for_missing_practice_details();
        QCOMPARE(dialogs.asked_titles, QStringList{QStringLiteral("Practice Details")});
        // The sample practice older versions wrote is no practice of the user's.
        f.settings->set("practice", "name", "Dirirura Rividav Adavev");
        f.settings->set("practice", "address", "100 Medical Center Drive, Suite 200");
        f.window->ask_for_missing_practice_details();
        // The sample details count as missing, so a second question was asked. No answer was
        // queued for it; only the fact that it was asked matters here.
        QCOMPARE(dialogs.asked_titles.size(), 2);
        // Replacing the name is enough to stop the question, although the sample address is still
        // in the settings.
        f.settings->set("practice", "name", "Harbor Clinic");
        f.window->ask_for_missing_practice_details();
        QCOMPARE(dialogs.asked_titles.size(), 2);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc file has to be included below,
// after the class; without it the slots would be unknown to Qt Test.
REGISTER_WIDGET_TEST(MainWindowTest)
#include "MainWindowTest.moc"
