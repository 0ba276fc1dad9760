#pragma once

#include "common/Json.h"

#include <QMainWindow>
#include <QString>

class BillingPanel;
class Database;
class DatabaseView;
class PDFFormView;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class Settings;

// The application's only top-level window: header, shared navigation bar over the two pages
// (1: claim form, 2: patient browser), the billing panel in a splitter, and the status bar.
// The views never call each other; this window routes their signals.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kFormPage = 1;
    static constexpr int kDatabasePage = 2;
    static constexpr int kHighlightResyncMs = 50;
    static constexpr int kScrollToHighlightedMs = 100;

    MainWindow(Database* database, Settings* settings, const QString& app_name = QStringLiteral("Veradesk Software"),
               QWidget* parent = nullptr);
    ~MainWindow() override;

    PDFFormView* form_view() const { return m_form_view; }
    DatabaseView* database_view() const { return m_database_view; }
    BillingPanel* billing_panel() const { return m_billing_panel; }
    QSplitter* splitter() const { return m_splitter; }

    // While the store reads its claims the window is shown but says so and takes no input, so
    // nothing reaches a half-read store; when loading ends the views read the store.
    void set_store_loading(bool loading);
    bool is_store_loading() const { return m_store_loading != nullptr; }

    // 1 while the form view is shown, 2 while the browser is.
    int current_page() const;
    // The page the navigation bar currently marks as active.
    int highlighted_page() const { return m_highlighted_page; }
    bool form_buttons_shown() const;
    bool database_links_shown() const;
    // The claim last reported saved, consumed by the next switch to the browser (null if none).
    const Json& last_saved_record() const { return m_last_saved_record; }
    int last_panel_width() const { return m_last_panel_width; }

    QPushButton* new_patient_button() const { return m_new_patient_button; }
    QPushButton* back_button() const { return m_back_button; }
    QPushButton* forward_button() const { return m_forward_button; }
    QPushButton* scrub_button() const { return m_scrub_button; }
    QPushButton* edi_button() const { return m_edi_button; }
    QPushButton* form_setup_button() const { return m_form_setup_button; }
    QPushButton* import_export_button() const { return m_import_export_button; }
    QPushButton* backup_button() const { return m_backup_button; }
    QFrame* page_tab(int page) const { return page == kFormPage ? m_form_tab : m_database_tab; }

public slots:
    void show_blank_form();
    // Page 1 for a patient, with a saved claim or (for a new claim) initial field values.
    void show_pdf_form(const Json& patient, const Json& claim = nullptr, const Json& initial_values = nullptr,
                       bool announce_new_patient = false);
    void show_database_view();
    void new_claim(const Json& patient);
    void open_claim(const Json& claim);
    void on_claim_saved(const Json& claim);
    void _nav_to_form();
    void _nav_to_database();
    // On a start without the practice's details: asks for them (Form Setup's Practice Info).
    void ask_for_missing_practice_details();
    // The browser's "Print Selected": asks for the printer, prints the claims as one job.
    void print_claims(const QStringList& claim_ids);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _setup_ui();
    QFrame* _create_header();
    QWidget* _create_header_form_group();
    QWidget* _create_header_database_group();
    QFrame* _create_nav_bar();
    QFrame* _create_page_tab(const QString& number, const QString& label, int width);
    void _setup_status_bar();
    void _connect_signals();

    void _set_page_highlight(int page);
    void _schedule_highlight_resync();
    void _on_new_patient();
    void _on_panel_collapsed(bool collapsed);
    void _relay_field_focus(const QString& field_id, QWidget* widget);
    // A code clicked in the assistant goes into the form field that last had focus.
    void _fill_code_into_form(const QString& field_id, const QString& text);
    void _show_patient_created_notice();
    void _show_form_status();
    // The page-1 tab reads "Edit Record" while a saved claim is open, else "Create New Record".
    void _show_form_step();
    // Before the open claim's edits would be lost: asks "Save changes to the open claim?"
    // (Save / Discard / Cancel) when the form holds any. False when the clerk cancels or the
    // save did not happen; the action that asked then stops.
    bool _settle_unsaved_edits();

    // Buttons whose dialogs live elsewhere.
    void _run_claim_scrubber();
    void _open_837p_dialog();
    void _open_form_setup();
    void _open_print_dialog();

    Database* m_database = nullptr;
    Settings* m_settings = nullptr;
    QString m_app_name;

    Json m_last_saved_record;
    int m_last_panel_width = 500;
    int m_highlighted_page = 0;
    // Set by the browser's patient_created, consumed by the new_claim that follows it.
    bool m_new_patient_pending = false;

    PDFFormView* m_form_view = nullptr;
    DatabaseView* m_database_view = nullptr;
    BillingPanel* m_billing_panel = nullptr;
    QStackedWidget* m_stack = nullptr;
    QSplitter* m_splitter = nullptr;

    QWidget* m_header_form_group = nullptr;
    QWidget* m_header_database_group = nullptr;
    QPushButton* m_edi_button = nullptr;
    QPushButton* m_form_setup_button = nullptr;
    QPushButton* m_import_export_button = nullptr;
    QPushButton* m_backup_button = nullptr;

    QPushButton* m_new_patient_button = nullptr;
    QPushButton* m_back_button = nullptr;
    QPushButton* m_forward_button = nullptr;
    QPushButton* m_scrub_button = nullptr;
    QFrame* m_form_tab = nullptr;
    QFrame* m_database_tab = nullptr;
    QLabel* m_form_tab_number = nullptr;
    QLabel* m_form_tab_label = nullptr;
    QLabel* m_database_tab_number = nullptr;
    QLabel* m_database_tab_label = nullptr;
    QLabel* m_store_loading = nullptr;
};
