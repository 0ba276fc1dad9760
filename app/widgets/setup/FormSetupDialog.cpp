/*
 * Runs the setup window and ties its tabs to two stores. Practice information and field defaults
 * are loaded from Settings when the dialog opens and go back through save_and_close, while the
 * code tabs work on the database directly. Import and export act on the code tab in front and end
 * early with a message when another kind of tab is selected. After an import or at opening,
 * reload_code_tables refreshes all code tabs.
 */
#include "widgets/setup/FormSetupDialog.h"

#include "common/AtomicFile.h"
#include "store/CodeListFile.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"
#include "widgets/common/UserFolders.h"
#include "widgets/setup/CodeListTab.h"
#include "widgets/setup/FieldDefaultsTab.h"
#include "widgets/setup/PracticeInfoTab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Both pointers are kept without taking ownership, so their objects must outlive the dialog.
// settings may be null: the tabs then keep the values they were built with, and nothing is loaded
// or stored.
FormSetupDialog::FormSetupDialog(Database* database, Settings* settings, QWidget* parent)
    : QDialog(parent), m_database(database), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Form Setup"));
    setMinimumSize(950, 650);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Form Setup"));
    heading->setStyleSheet(Styles::setup_heading());
    layout->addWidget(heading);

    m_tabs = new QTabWidget;
    m_practice = new PracticeInfoTab;
    m_tabs->addTab(m_practice, QStringLiteral("Practice Info"));
    // The first text is the key passed to the tab, the file reader and the database; the second is
    // only the tab title. The two differ for "ICD10" and "ICD-10 Codes".
    const QList<QPair<QString, QString>> code_types = {
        {QStringLiteral("CPT"), QStringLiteral("CPT Codes")},
        {QStringLiteral("HCPCS"), QStringLiteral("HCPCS Codes")},
        {QStringLiteral("ICD10"), QStringLiteral("ICD-10 Codes")},
    };
    for (const auto& [type, title] : code_types) {
        auto* tab = new CodeListTab(database, type);
        m_code_tabs << tab;
        m_tabs->addTab(tab, title);
    }
    m_defaults = new FieldDefaultsTab;
    m_tabs->addTab(m_defaults, QStringLiteral("Field Defaults"));
    layout->addWidget(m_tabs);
    build_buttons();

    if (m_settings) {
        m_practice->load(*m_settings);
        m_defaults->load(*m_settings);
    }
    reload_code_tables();
}

// Must run after the constructor has installed its vertical layout, since the row is added to that
// layout and the cast below relies on its type.
void FormSetupDialog::build_buttons()
{
    auto* row = new QHBoxLayout;
    auto* import_button = Styles::make_setup_button(QStringLiteral("Import Codes..."));
    auto* export_button = Styles::make_setup_button(QStringLiteral("Export Codes..."));
    auto* reset_button = Styles::make_setup_button(QStringLiteral("Reset Defaults"));
    // The doubled ampersand shows as one; a single one would mark a keyboard shortcut.
    auto* save_button = Styles::make_setup_button(QStringLiteral("Save && Close"));
    save_button->setDefault(true);
    row->addWidget(import_button);
    row->addWidget(export_button);
    row->addStretch();
    row->addWidget(reset_button);
    row->addWidget(save_button);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    connect(import_button, &QPushButton::clicked, this, &FormSetupDialog::import_codes);
    connect(export_button, &QPushButton::clicked, this, &FormSetupDialog::export_codes);
    connect(reset_button, &QPushButton::clicked, this, &FormSetupDialog::reset_defaults);
    connect(save_button, &QPushButton::clicked, this, &FormSetupDialog::save_and_close);
}

CodeListTab* FormSetupDialog::current_code_tab() const
{
    // The cast gives null for the practice and defaults tabs, which is how import and export
    // notice that no code list is in front.
    return qobject_cast<CodeListTab*>(m_tabs->currentWidget());
}

void FormSetupDialog::reload_code_tables()
{
    for (CodeListTab* tab : m_code_tabs)
        tab->reload();
}

void FormSetupDialog::import_codes()
{
    CodeListTab* tab = current_code_tab();
    if (!tab) {
        UserDialogs::info(this, QStringLiteral("Select Tab"),
                          QStringLiteral("Please select a code tab (CPT, HCPCS, or ICD-10) to import into."));
        return;
    }
    const QString path = UserDialogs::instance().open_file_name(
        this, QStringLiteral("Import Codes"), UserFolders::documents(),
        QStringLiteral("JSON Files (*.json);;CSV Files (*.csv);;All Files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    // No value means the file could not be read and error says why; an empty list means it was
    // read but held no usable codes. The two cases get different messages.
    const std::optional<Json> entries = CodeListFile::read(path, tab->type().toStdString(), &error);
    if (!entries) {
        UserDialogs::critical(this, QStringLiteral("Import Error"), QStringLiteral("Failed to import: ") + error);
        return;
    }
    if (entries->empty()) {
        UserDialogs::warning(this, QStringLiteral("No Data"), QStringLiteral("No valid codes found in file."));
        return;
    }
    std::string import_error;
    const Saved<int> imported = m_database->import_custom_codes(*entries, &import_error);
    const int added = imported.value;
    // Comes before the error checks, so the tables match the database even when the import ends
    // with a message.
    reload_code_tables();
    if (!imported.written) {
        UserDialogs::critical(this, QStringLiteral("Import Error"),
                              QStringLiteral("Failed to import: ") + QString::fromStdString(imported.written.reason));
        return;
    }
    // A second kind of failure, reported through its own text although the write result was good.
    if (!import_error.empty()) {
        UserDialogs::critical(this, QStringLiteral("Import Error"),
                              QStringLiteral("Failed to import: ") + QString::fromStdString(import_error));
        return;
    }
    // Entries that were not added count as duplicates: 10 read and 7 added gives 3 skipped.
    const int skipped = static_cast<int>(entries->size()) - added;
    UserDialogs::info(this, QStringLiteral("Import Complete"),
                      QStringLiteral("Imported %1 new codes.\n(%2 duplicates skipped)").arg(added).arg(skipped));
}

void FormSetupDialog::export_codes()
{
    CodeListTab* tab = current_code_tab();
    if (!tab) {
        UserDialogs::info(this, QStringLiteral("Select Tab"),
                          QStringLiteral("Please select a code tab (CPT, HCPCS, or ICD-10) to export."));
        return;
    }
    // The type "ICD10" proposes "custom_icd10_codes.json" in the documents folder.
    const QString proposed =
        UserFolders::in_documents(QStringLiteral("custom_") + tab->type().toLower() + QStringLiteral("_codes.json"));
    const QString path = UserDialogs::instance().save_file_name(this, QStringLiteral("Export Codes"), proposed,
                                                                QStringLiteral("JSON Files (*.json);;All Files (*)"));
    if (path.isEmpty())
        return;
    // An empty list is not held back; it is written like any other and reported as 0 codes.
    const Json entries = m_database->export_custom_codes(tab->type().toStdString());
    const WriteResult written = AtomicFile::replace(path, CodeListFile::serialise(entries));
    if (!written) {
        UserDialogs::critical(this, QStringLiteral("Export Error"),
                              QStringLiteral("Failed to export: ") + QString::fromStdString(written.reason));
        return;
    }
    // Type and path are filled in by one call, so a "%2" inside the path is not taken for a place
    // marker.
    UserDialogs::info(this, QStringLiteral("Export Complete"),
                      QStringLiteral("Exported %1 %2 codes to:\n%3").arg(entries.size()).arg(tab->type(), path));
}

// Loading both tabs again replaces edits that were not saved yet. That happens even if the write
// failed, after the user has been told.
void FormSetupDialog::reset_defaults()
{
    if (!UserDialogs::ask(this, QStringLiteral("Reset Settings"),
                          QStringLiteral("Reset all settings to defaults? (This won't delete custom codes)")))
        return;
    if (!m_settings)
        return;
    tell_if_settings_not_saved(m_settings->reset_to_defaults());
    m_practice->load(*m_settings);
    m_defaults->load(*m_settings);
}

void FormSetupDialog::save_and_close()
{
    if (m_settings) {
        // Both tabs must put their values into Settings before save, so that one write covers them
        // together.
        m_practice->store(*m_settings);
        m_defaults->store(*m_settings);
        tell_if_settings_not_saved(m_settings->save());
    }
    accept();
}

// Silent on success, so callers can pass on each write result without checking it first.
void FormSetupDialog::tell_if_settings_not_saved(const WriteResult& written)
{
    if (!written)
        UserDialogs::critical(this, QStringLiteral("Error"),
                              QStringLiteral("Your settings could not be saved: ") + QString::fromStdString(written.reason));
}
