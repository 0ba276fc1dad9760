/*
 * Tests the setup dialog for codes, practice details and field defaults, the colour pickers, and
 * the effect of setup changes on a claim form. SetupFixture supplies a store, settings and
 * scripted dialogs; a test seeds them, calls open(), works the widgets and then checks the
 * messages, the database or the saved files. The form tests use FormViewFixture instead, and
 * either write to its settings directly or hand its database and settings to a FormSetupDialog.
 * Scripted answers and file paths must be queued before the action that asks for them, and paths
 * are used up in order.
 */
#include "FormViewFixture.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "widgets/form/FormCheckBox.h"
#include "widgets/form/FormLineEdit.h"
#include "widgets/setup/CodeListTab.h"
#include "widgets/setup/CodeTableModel.h"
#include "widgets/setup/ColorButton.h"
#include "widgets/setup/ColorPickerButton.h"
#include "widgets/setup/ColorPickerDialog.h"
#include "widgets/setup/FieldDefaultsTab.h"
#include "widgets/setup/FormSetupDialog.h"
#include "widgets/setup/PracticeInfoTab.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A file that can't be opened reads as empty bytes, so a missing file and an empty one look the
// same to the caller.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so a failed open marks the test as failed but
// the calling test runs on. It also needs this helper to return void.
void write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Compares the raw button text, mnemonic marks included, and returns the first match or null. A
// button that shows "Save & Close" has to be looked up as "Save && Close".
QPushButton* button(QWidget* parent, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// A store and settings in temporary folders, and the dialog over them.
struct SetupFixture {
    // The order of these members matters. The folders must exist before the database and settings
    // that use their paths, and the dialog comes last so that it is destroyed first, while the
    // database and settings it points to are still alive.
    QTemporaryDir data_dir;
    QTemporaryDir settings_dir;
    Database database{data_dir.path()};
    // Held by pointer so that a test can put a newly loaded Settings in its place; the dialog has
    // to be opened again after that.
    std::unique_ptr<Settings> settings = std::make_unique<Settings>(settings_dir.path());
    ScriptedDialogs dialogs;
    std::unique_ptr<FormSetupDialog> dialog;

    void open() { dialog = std::make_unique<FormSetupDialog>(&database, settings.get()); }
    // Counts the code tabs alone: 0 is CPT and 1 is HCPCS. The index for dialog->tabs() also
    // counts Practice Info at 0, so there CPT is 1 and HCPCS is 2.
    CodeListTab* tab(int index) const { return dialog->code_tabs().at(index); }
    void fill(CodeListTab* tab, const QString& code, const QString& description, const QString& category = QString())
    {
        tab->code_field()->setText(code);
        tab->description_field()->setPlainText(description);
        tab->category_field()->setText(category);
    }
    // With nothing shown yet this gives an empty string, so a missing message fails the comparison
    // instead of reading past the list.
    QString last_text() const { return dialogs.shown.isEmpty() ? QString() : dialogs.shown.last().text; }
    QString last_title() const { return dialogs.shown.isEmpty() ? QString() : dialogs.shown.last().title; }
};

} // namespace

class FormSetupDialogTest final : public QObject {
    Q_OBJECT

private slots:
    // A code typed in from the keyboard alone: Tab walks Code, Description, Category and Fee, and
    // nothing of the walk ends up in the stored code.
    void aCodeIsTypedWithTabBetweenTheFields()
    {
        SetupFixture f;
        f.open();
        // The CPT page has to be the current one, because a field on a hidden page can't take the
        // keyboard focus.
        f.dialog->tabs()->setCurrentIndex(1);
        f.dialog->show();
        f.dialog->activateWindow();
        // Focus and key events depend on an active window, so the test waits for it before it sets
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        CodeListTab* cpt = f.tab(0);
        cpt->code_field()->setFocus();
        QTRY_VERIFY(cpt->code_field()->hasFocus());
        struct Step {
            QWidget* field;
            QString typed;
        };
        const Step steps[] = {{cpt->code_field(), "99211"},
                              {cpt->description_field(), "Office visit, established patient"},
                              {cpt->category_field(), "Office Visit"},
                              {cpt->fee_field(), "45.50"}};
        for (const Step& step : steps) {
            QVERIFY2(step.field->hasFocus(), qPrintable(step.typed));
            // The keys go to whatever widget has the focus, not to step.field, so the test follows
            // the real Tab order as a user would.
            QTest::keyClicks(QApplication::focusWidget(), step.typed);
            // Comparing addresses finds the last step, which works because the loop holds
            // references into the array. No Tab follows the fee.
            if (&step != &steps[3])
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // A text edit can take Tab as a character of its text; the exact comparison shows that it
        // moved the focus instead.
        QCOMPARE(cpt->description_field()->toPlainText(), QString("Office visit, established patient"));
        button(cpt, "Add New")->click();
        const Json stored = f.database.get_custom_codes("CPT");
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored[0]["code"], Json("99211"));
        QCOMPARE(stored[0]["description"], Json("Office visit, established patient"));
        QCOMPARE(stored[0]["category"], Json("Office Visit"));
        QCOMPARE(stored[0]["fee"].get<double>(), 45.5);
    }

    void codeButtonsCheckAndStore()
    {
        SetupFixture f;
        f.database.add_custom_code("99213X", "Office visit", "CPT");
        f.open();
        CodeListTab* cpt = f.tab(0);

        struct Step {
            QString code, description, title, text;
        };
        // The first three steps are refused and the last is stored. A description of one space
        // counts as empty, "99213x" clashes with the seeded "99213X" because case is ignored, and
        // " 99213 " is stored without its spaces.
        const QList<Step> steps = {
            {"", "Visit", "Error", "Please enter a code."},
            {"99214", " ", "Error", "Please enter a description."},
            {"99213x", "Office visit", "Duplicate", "Code 99213X already exists."},
            {" 99213 ", "Office visit, est.", "Success", "Code 99213 added successfully."},
        };
        for (const Step& step : steps) {
            f.fill(cpt, step.code, step.description, "Office Visit");
            QTest::mouseClick(button(cpt, "Add New"), Qt::LeftButton);
            QCOMPARE(f.last_title(), step.title);
            QCOMPARE(f.last_text(), step.text);
        }
        // The seeded 99213X and the new 99213; the refused steps stored nothing.
        QCOMPARE(int(f.database.get_custom_codes("CPT").size()), 2);
        QCOMPARE(cpt->model()->rowCount(), 2);
        QVERIFY(cpt->code_field()->text().isEmpty()); // the form is cleared after adding

        // Nothing is selected after the adding, so both buttons only ask for a selection.
        QTest::mouseClick(button(cpt, "Update"), Qt::LeftButton);
        QCOMPARE(f.last_text(), QString("Please select a code to update."));
        QTest::mouseClick(button(cpt, "Delete"), Qt::LeftButton);
        QCOMPARE(f.last_text(), QString("Please select a code to delete."));

        // Select the new row, change its fee, update, then delete it.
        cpt->table()->selectRow(1);
        // Selecting a row fills the form from it. Row 1 is 99213, since it was added after the
        // seeded code.
        QCOMPARE(cpt->code_field()->text(), QString("99213"));
        QCOMPARE(cpt->fee_field()->value(), 0.0); // an empty fee reads as 0.00
        cpt->fee_field()->setValue(80);
        QTest::mouseClick(button(cpt, "Update"), Qt::LeftButton);
        QCOMPARE(f.last_text(), QString("Code 99213 updated."));
        QCOMPARE(f.database.get_custom_codes("CPT")[1]["fee"], Json(80.0));
        QCOMPARE(cpt->model()->text(1, CodeTableModel::FeeColumn), QString("$80.00"));
        QCOMPARE(cpt->code_field()->text(), QString("99213")); // the form keeps its values

        f.dialogs.questions.push_back(true);
        QTest::mouseClick(button(cpt, "Delete"), Qt::LeftButton);
        // The question is recorded among the shown messages too, so it stands just before the
        // result message.
        QCOMPARE(f.dialogs.shown.at(f.dialogs.shown.size() - 2).text,
                 QString("Are you sure you want to delete code 99213?"));
        QCOMPARE(f.last_text(), QString("Code 99213 deleted."));
        QCOMPARE(int(f.database.get_custom_codes("CPT").size()), 1);
    }

    // The code list cannot be written (a folder stands where the file should be): the user is
    // told why instead of "added successfully", and the code is held until the next start.
    void aCodeThatCannotBeWrittenSaysSo()
    {
        SetupFixture f;
        const QString path = QDir(f.data_dir.path()).filePath("custom_codes.json");
        // A file left under this name would make mkpath fail. The "blocked" subfolder also keeps
        // the folder from being empty, so it can't simply be replaced by a file.
        QFile::remove(path);
        QVERIFY(QDir().mkpath(path + "/blocked"));
        f.open();
        f.fill(f.tab(0), "99213", "Office visit");
        f.tab(0)->add_new();
        QCOMPARE(f.last_title(), QString("Error"));
        QVERIFY2(f.last_text().startsWith("Failed to save code: "), qPrintable(f.last_text()));
        QVERIFY(!f.dialogs.saw("Success"));
    }

    void searchMatchesCodeDescriptionAndCategory()
    {
        SetupFixture f;
        f.database.add_custom_code("99213", "Established patient", "CPT", "Office Visit");
        f.database.add_custom_code("27447", "Knee replacement", "CPT", "Surgery");
        f.open();
        CodeListTab* cpt = f.tab(0);
        QCOMPARE(cpt->search_field()->placeholderText(), QString("Search CPT codes..."));
        // Only the category of the first code holds "office", and only in another case, so this
        // covers both the category and the case-blind match. "KNEE" below does the same for the
        // description.
        cpt->search_field()->setText("office");
        QVERIFY(!cpt->table()->isRowHidden(0));
        QVERIFY(cpt->table()->isRowHidden(1));
        cpt->search_field()->setText("KNEE");
        QVERIFY(cpt->table()->isRowHidden(0));
        QVERIFY(!cpt->table()->isRowHidden(1));
        cpt->search_field()->clear();
        QVERIFY(!cpt->table()->isRowHidden(0) && !cpt->table()->isRowHidden(1));
    }

    void importReadsFilesIntoTheSelectedTab()
    {
        SetupFixture f;
        QTemporaryDir files;
        const QString csv = files.filePath("supplies.csv");
        // The literal is split after \xBF because a hex escape takes in every hex digit that
        // follows, and the C of "Code" is one. The data covers a byte order mark, CRLF line ends,
        // a comma inside quotes, doubled quotes, a fee with a dollar sign and thousands comma, and
        // an empty fee.
        write_bytes(csv, "\xEF\xBB\xBF" "Code,Description,Fee\r\nE0601,\"CPAP, rental\",\"$1,250.00\"\r\nA4253,\"Test \"\"strips\"\"\",\r\n");
        const QString json = files.filePath("visits.json");
        write_bytes(json, R"({"codes": [{"code": "99213", "description": "Visit"}, {"description": "no code"}]})");
        const QString object_without_codes = files.filePath("other.json");
        write_bytes(object_without_codes, R"({"items": []})");
        f.open();

        // Practice Info holds no code list, so import and export both stop at a message; no file
        // path is queued yet.
        f.dialog->tabs()->setCurrentIndex(0); // Practice Info
        f.dialog->import_codes();
        QCOMPARE(f.last_title(), QString("Select Tab"));
        f.dialog->export_codes();
        QCOMPARE(f.last_text(), QString("Please select a code tab (CPT, HCPCS, or ICD-10) to export."));

        f.dialog->tabs()->setCurrentIndex(2); // HCPCS
        // Each import takes the next path. The visits file is queued twice so that its second
        // import meets its own codes.
        f.dialogs.files = {csv, json, json, object_without_codes};
        f.dialog->import_codes();
        QCOMPARE(f.last_text(), QString("Imported 2 new codes.\n(0 duplicates skipped)"));
        const Json hcpcs = f.database.get_custom_codes("HCPCS");
        QCOMPARE(int(hcpcs.size()), 2);
        // "$1,250.00" is read as the number 1250, without the sign and the comma.
        QCOMPARE(hcpcs[0]["fee"], Json(1250.0));
        QCOMPARE(hcpcs[1]["description"], Json("Test \"strips\""));
        QCOMPARE(f.tab(1)->model()->rowCount(), 2);

        f.dialog->import_codes(); // a JSON list without types is stored as CPT, whatever the tab
        // The entry without a code is counted as skipped along with real duplicates: one new and
        // one skipped here, then none new and two skipped when the same file is read again.
        QCOMPARE(f.last_text(), QString("Imported 1 new codes.\n(1 duplicates skipped)"));
        QCOMPARE(int(f.database.get_custom_codes("CPT").size()), 1);
        // The CPT table is refreshed although HCPCS is the current tab.
        QCOMPARE(f.tab(0)->model()->rowCount(), 1);
        f.dialog->import_codes();
        QCOMPARE(f.last_text(), QString("Imported 0 new codes.\n(2 duplicates skipped)"));

        f.dialog->import_codes();
        QCOMPARE(f.last_title(), QString("No Data"));
        QCOMPARE(f.last_text(), QString("No valid codes found in file."));
    }

    void importErrorsKeepWhatWasStored()
    {
        SetupFixture f;
        f.database.add_custom_code("99213", "Visit", "CPT");
        QTemporaryDir files;
        const QString bad_fee = files.filePath("fees.csv");
        // Rows are stored as they are read. 99214 goes in, "abc" stops the import at 99215, and
        // 99216 is not reached.
        write_bytes(bad_fee, "code,description,fee\n99214,Visit,75\n99215,Visit,abc\n99216,Visit,80\n");
        const QString broken = files.filePath("broken.json");
        write_bytes(broken, "[{\"code\": ");
        f.open();
        f.dialog->tabs()->setCurrentIndex(1);
        f.dialogs.files = {bad_fee, broken};
        f.dialog->import_codes();
        QCOMPARE(f.last_title(), QString("Import Error"));
        QVERIFY(f.last_text().startsWith("Failed to import: "));
        // The seeded 99213 and the 99214 read before the failure make 2; nothing is rolled back.
        QCOMPARE(int(f.database.get_custom_codes("CPT").size()), 2); // 99214 came in before the bad fee
        f.dialog->import_codes();
        QCOMPARE(f.last_title(), QString("Import Error"));
        // The cut-off JSON fails as a whole, so the count stays where the first import left it.
        QCOMPARE(int(f.database.get_custom_codes("CPT").size()), 2);
    }

    void exportWritesTheListOfTheTab()
    {
        SetupFixture f;
        f.database.add_custom_code("j3420", "Vitamin B12 (cyanocobalamin) \u00e9", "HCPCS", "Drugs", 12.5);
        // A code of another type, there to show that the export of the HCPCS tab leaves it out.
        f.database.add_custom_code("99213", "Visit", "CPT");
        QTemporaryDir files;
        const QString path = files.filePath("out.json");
        f.open();
        f.dialog->tabs()->setCurrentIndex(2);
        f.dialogs.files = {path};
        f.dialog->export_codes();
        QCOMPARE(f.last_title(), QString("Export Complete"));
        QCOMPARE(f.last_text(), "Exported 1 HCPCS codes to:\n" + path);
        QCOMPARE(file_bytes(path), QByteArray("[\n  {\n    \"code\": \"J3420\",\n    \"description\": \"Vitamin B12 "
                                              "(cyanocobalamin) \\u00e9\",\n    \"type\": \"HCPCS\",\n    \"category\": "
                                              "\"Drugs\",\n    \"fee\": 12.5\n  }\n]"));

        // The folder doesn't exist, so the file can't be created and the export has to report it.
        f.dialogs.files = {files.filePath("no/such/folder/out.json")};
        f.dialog->export_codes();
        QCOMPARE(f.last_title(), QString("Export Error"));
        QVERIFY(f.last_text().startsWith("Failed to export: "));
    }

    void saveAndCloseWritesOnlyThen()
    {
        SetupFixture f;
        // Saving first makes sure there is a file to compare with. Without it, both reads could be
        // empty and the comparison would prove little.
        QVERIFY(f.settings->save());
        const QByteArray before = file_bytes(f.settings->file_path());
        f.open();
        f.dialog->practice_tab()->field("name")->setText("Bayside Clinic");
        f.dialog->defaults_tab()->font()->setCurrentText("Georgia");
        f.dialog->reject(); // closed without saving
        QCOMPARE(file_bytes(f.settings->file_path()), before);

        // Loading the settings again from disk shows that the rejected edits didn't reach the
        // file; the fields below hold the built-in values.
        f.settings = std::make_unique<Settings>(f.settings_dir.path());
        f.open();
        QCOMPARE(f.dialog->practice_tab()->field("name")->text(), QString());
        QCOMPARE(f.dialog->defaults_tab()->font()->currentText(), QString("Arial"));
        QCOMPARE(f.dialog->defaults_tab()->check_style()->currentIndex(), 1); // "X mark"
        f.dialog->practice_tab()->field("name")->setText("Bayside Clinic");
        FieldDefaultsTab* defaults = f.dialog->defaults_tab();
        defaults->font()->setCurrentText("Georgia");
        defaults->size()->setValue(10);
        defaults->align()->setCurrentText("Center");
        defaults->check_size()->setValue(24);
        defaults->check_style()->setCurrentIndex(0);
        QTest::mouseClick(button(f.dialog.get(), "Save && Close"), Qt::LeftButton);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));

        const Json saved = Json::parse(file_bytes(f.settings->file_path()).toStdString());
        QCOMPARE(saved["practice"]["name"], Json("Bayside Clinic"));
        // One font box and one size box feed all three of these categories, and the mark size
        // below goes to both checkbox and radio.
        for (const char* category : {"text_field", "text_label", "multiline"}) {
            QCOMPARE(saved[category]["font_family"], Json("Georgia"));
            QCOMPARE(saved[category]["font_size"], Json(10));
        }
        // The choice shown as "Center" is stored in lower case.
        QCOMPARE(saved["number"]["align"], Json("center"));
        QCOMPARE(saved["checkbox"]["size"], Json(24));
        QCOMPARE(saved["radio"]["size"], Json(24));
        // The style is stored by its full text, not by its index, and the new dialog below has to
        // find index 0 again from that text.
        QCOMPARE(saved["checkbox"]["check_style"], Json("Checkmark (\u2713)"));
        // This test never sets the print section, yet it has to be in the saved file.
        QCOMPARE(saved["print"]["date_padding"], Json(3));

        // Read back by a new dialog, including the check style.
        f.open();
        QCOMPARE(f.dialog->defaults_tab()->check_style()->currentIndex(), 0);
        QCOMPARE(f.dialog->defaults_tab()->align()->currentText(), QString("Center"));
    }

    void resetDefaultsBringsBackTheBuiltInValues()
    {
        SetupFixture f;
        f.database.add_custom_code("99213", "Visit", "CPT");
        f.settings->set("practice", "name", "Bayside Clinic");
        f.settings->set("edi", "sender_id", "S1");
        QVERIFY(f.settings->save());
        f.open();
        // Answering no must leave the practice name as it was; the second call answers yes.
        f.dialogs.questions.push_back(false);
        f.dialog->reset_defaults();
        QCOMPARE(f.dialog->practice_tab()->field("name")->text(), QString("Bayside Clinic"));
        f.dialogs.questions.push_back(true);
        f.dialog->reset_defaults();
        QCOMPARE(f.dialogs.asked_titles.last(), QString("Reset Settings"));
        QCOMPARE(f.dialog->practice_tab()->field("name")->text(), QString());
        // Read from disk without a save by the test, so the reset itself has to write the file.
        // The whole edi section set above is gone from it.
        const Json saved = Json::parse(file_bytes(f.settings->file_path()).toStdString());
        QVERIFY(!saved.contains("edi"));
        // Custom codes live in the database, not in the settings, so the reset leaves them alone.
        QCOMPARE(int(f.database.get_custom_codes().size()), 1);
    }

    void savedDefaultsChangeAFreshlyLoadedForm()
    {
        FormViewFixture f;
        // The settings are changed before load_form() because they are meant to shape the inputs
        // of a form loaded afterwards.
        f.settings->set("text_field", "font_family", "Georgia");
        f.settings->set("text_field", "font_size", 10);
        f.settings->set("text_field", "font_color", "#C00000");
        f.settings->set("text_field", "bold", true);
        f.settings->set("checkbox", "check_style", "Filled (\u25CF)");
        const Json patient = f.add_patient("Doe, Jane");
        f.view->load_form(patient, f.add_claim(patient, "Visit", {{"page1_0_3_patients_sex_f", "X"}}));

        auto* name = qobject_cast<FormLineEdit*>(f.input(kBox2));
        QVERIFY(name);
        QCOMPARE(name->font().family(), QString("Georgia"));
        // The stored size of 10 is not used as a pixel count; the input is expected at 16 pixels.
        QCOMPARE(name->font().pixelSize(), 16);
        QVERIFY(name->font().bold());
        QCOMPARE(name->palette().color(QPalette::Text), QColor("#C00000"));
        auto* sex = qobject_cast<FormCheckBox*>(f.check_box("page1_0_3_patients_sex_f"));
        QVERIFY(sex);
        QCOMPARE(sex->mark(), QString(QChar(0x25CF)));
        QCOMPARE(sex->value(), QString("X")); // what is saved and printed stays "X"
    }

    void codesAddedInTheDialogAreOfferedByTheOpenForm()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        const Json patient = f.add_patient("Doe, Jane");
        f.view->load_form(patient);
        QLineEdit* cpt = f.input("page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs");
        // If the exact field id isn't found, the first line edit among the CPT fields of box 24d
        // is taken. The last !cpt in the condition keeps later matches from replacing it.
        if (!cpt)
            for (const auto& [id, widget] : f.view->field_widgets())
                if (id.contains("_24d_") && id.contains("cpt_hcpcs") && !cpt)
                    cpt = qobject_cast<QLineEdit*>(widget);
        QVERIFY(cpt);
        QVERIFY(!cpt->completer()); // no codes yet

        // The dialog works on the same database as the open form, so the refresh below can find
        // the code added here.
        FormSetupDialog dialog(f.database.get(), f.settings.get());
        CodeListTab* tab = dialog.code_tabs().at(0);
        tab->code_field()->setText("99213");
        tab->description_field()->setPlainText("Office visit");
        tab->add_new();
        f.view->refresh_code_completion();

        QVERIFY(cpt->completer());
        auto* model = qobject_cast<QStringListModel*>(cpt->completer()->model());
        QVERIFY(model);
        // The completer offers code and description as one line of text.
        QVERIFY(model->stringList().join("|").contains("99213 - Office visit"));
    }

    // Closing Form Setup refreshes the form's completers every time; replacing a completer the
    // input already has must leave a working one and nothing dangling for the event loop.
    void completersAreReplacedEachTimeTheDialogCloses()
    {
        FormViewFixture f;
        ScriptedDialogs dialogs;
        f.view->load_form(f.add_patient("Doe, Jane"));
        QVERIFY(f.show_active());
        QLineEdit* cpt = nullptr;
        for (const auto& [id, widget] : f.view->field_widgets())
            if (id.contains("_24d_1_") && id.contains("cpt_hcpcs"))
                cpt = qobject_cast<QLineEdit*>(widget);
        QVERIFY(cpt);
        // The first round gives the input its completer, and the next two replace one that is
        // already there.
        const struct {
            const char* code;
            const char* description;
        } rounds[] = {{"99213", "Office visit, level 3"}, {"99214", "Office visit, level 4"}, {"99215", "Office visit, level 5"}};
        for (const auto& round : rounds) {
            FormSetupDialog dialog(f.database.get(), f.settings.get());
            CodeListTab* tab = dialog.code_tabs().at(0);
            tab->code_field()->setText(round.code);
            tab->description_field()->setPlainText(round.description);
            tab->add_new();
            f.view->refresh_code_completion();
            // A completer released with deleteLater() waits for its DeferredDelete event, which
            // processEvents() alone may leave pending. Sending it here makes the deletion happen
            // within the round, so a pointer left behind would show up now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            // A count of one shows that the old completer is gone and not kept as a second child
            // of the input.
            QCOMPARE(cpt->findChildren<QCompleter*>().size(), 1);
        }
        cpt->setFocus();
        QTRY_VERIFY(cpt->hasFocus());
        // The typed text stands at the end of "99215 - Office visit, level 5", so matching has to
        // look inside the entry and not just at its start.
        QTest::keyClicks(cpt, "level 5");
        QTRY_VERIFY(cpt->completer()->popup()->isVisible());
        // While the popup is open it takes the keys: Down moves to the entry and Return accepts
        // it.
        QTest::keyClick(cpt->completer()->popup(), Qt::Key_Down);
        QTest::keyClick(cpt->completer()->popup(), Qt::Key_Return);
        QTRY_COMPARE(cpt->text(), QString("99215")); // the bare code replaces the entry once queued
    }

    void colourChooserPicksSwatchesAndCustomText()
    {
        ScriptedDialogs dialogs;
        ColorPickerDialog dialog(QStringLiteral("#000000"));
        QCOMPARE(dialog.get_color(), QString("#000000"));
        for (ColorButton* swatch : dialog.findChildren<ColorButton*>())
            if (swatch->color() == "#4472C4")
                QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(dialog.get_color(), QString("#4472C4"));
        QCOMPARE(dialog.custom_field()->text(), QString("#4472C4"));

        // The same colour in lower case tells the picked value apart from the swatch's "#4472C4"
        // and shows that it is kept as given.
        dialogs.colors.push_back(QString("#4472c4"));
        QTest::mouseClick(button(&dialog, "Pick..."), Qt::LeftButton);
        QCOMPARE(dialogs.asked_titles.last(), QString("Select Color"));
        QCOMPARE(dialog.get_color(), QString("#4472c4"));
        dialog.custom_field()->clear();
        QCOMPARE(dialog.get_color(), QString("#4472c4")); // the last picked colour
        dialog.custom_field()->setText("chartreuse");
        QCOMPARE(dialog.get_color(), QString("chartreuse")); // taken unchanged
    }

    void colourButtonChangesOnlyWhenAccepted()
    {
        ColorPickerButton picker;
        QSignalSpy changed(&picker, &ColorPickerButton::color_changed);
        // Must be called before the click. The click doesn't return until the modal dialog closes,
        // so the zero timer set here fires inside the dialog's own event loop and presses the
        // button there. The flag is captured by value because answer() has returned by then.
        const auto answer = [](bool accept) {
            QTimer::singleShot(0, [accept] {
                auto* dialog = qobject_cast<ColorPickerDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                if (accept)
                    QTest::mouseClick(button(dialog, "OK"), Qt::LeftButton);
                else
                    QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
            });
        };
        answer(true);
        QTest::mouseClick(&picker, Qt::LeftButton);
        QCOMPARE(changed.count(), 1); // OK at once keeps #000000 and still tells
        QCOMPARE(changed.at(0).at(0).toString(), QString("#000000"));

        answer(false);
        QTest::mouseClick(&picker, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // Setting the colour from code changes it without a signal; the count stays at the 1 from
        // the accepted dialog.
        picker.set_color("#C00000");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.get_color(), QString("#C00000"));
    }
};

REGISTER_WIDGET_TEST(FormSetupDialogTest)
#include "FormSetupDialogTest.moc"
