#pragma once

#include <QDialog>
#include <QList>

class CodeListTab;
class Database;
class FieldDefaultsTab;
class PracticeInfoTab;
class QTabWidget;
class Settings;
struct WriteResult;

// "Form Setup": practice information, the practice's code lists and the default look of the
// form's fields. Code-list changes are stored at once; practice information and field
// defaults only by Save & Close.
class FormSetupDialog final : public QDialog {
    Q_OBJECT
public:
    FormSetupDialog(Database* database, Settings* settings, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    PracticeInfoTab* practice_tab() const { return m_practice; }
    FieldDefaultsTab* defaults_tab() const { return m_defaults; }
    // CPT, HCPCS and ICD10, in tab order.
    const QList<CodeListTab*>& code_tabs() const { return m_code_tabs; }

    void import_codes();
    void export_codes();
    void reset_defaults();
    void save_and_close();

private:
    void build_buttons();
    CodeListTab* current_code_tab() const;
    void reload_code_tables();
    void tell_if_settings_not_saved(const WriteResult& written);

    Database* m_database;
    Settings* m_settings;
    QTabWidget* m_tabs = nullptr;
    PracticeInfoTab* m_practice = nullptr;
    FieldDefaultsTab* m_defaults = nullptr;
    QList<CodeListTab*> m_code_tabs;
};
