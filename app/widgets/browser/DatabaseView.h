#pragma once

#include "common/Json.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ClaimHistoryView;
class Database;
class QLabel;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;
class PatientRowWidget;
class ClaimsTable;
class QLineEdit;

// The patient and claim browser: one collapsed row per patient, sorted by name, and one open
// patient (accordion style) whose claims fill a wide read-only table with a column per box of
// the form. It reads and writes only through the Database and reports user requests through
// signals; the main window decides what to open.
//
// Signal payloads: records are ordered JSON maps, carried as their compact JSON text (UTF-8 in
// a QString) so key order survives and any connection type works. Turn them back into records
// with DatabaseView::record_from_payload().
class DatabaseView final : public QWidget {
    Q_OBJECT
public:
    explicit DatabaseView(Database* database, QWidget* parent = nullptr);
    ~DatabaseView() override;

    // Rebuilds the whole list from the store.
    void refresh();
    // The chosen claim's history, below the list.
    ClaimHistoryView* history_view() const { return m_history; }

    // View state the main window reads and sets. Empty text means none.
    QString expanded_template_id() const { return m_expanded_template_id; }
    void set_expanded_template_id(const QString& patient_id) { m_expanded_template_id = patient_id; }
    QString active_record_id() const { return m_active_record_id; }
    void set_active_record_id(const QString& record_id) { m_active_record_id = record_id; }
    QString highlighted_record_id() const { return m_highlighted_record_id; }
    void set_highlighted_record_id(const QString& record_id) { m_highlighted_record_id = record_id; }
    // The patient and claim that the next scroll-to-highlighted step seeks.
    void set_scroll_targets(const QString& patient_id, const QString& record_id);
    bool sort_ascending() const { return m_sort_ascending; }
    QLineEdit* search_field() const { return m_search; }
    // The open patient's chosen claims, in the order the clerk chose them.
    QStringList chosen_claim_ids() const;

    // Brings a just-saved claim into view: expands its patient, makes the claim active and
    // highlighted, sets the scroll targets, refreshes and runs the scroll-to-highlighted step
    // 100 ms later. The main window shows the page itself.
    void show_saved_claim(const QString& patient_id, const QString& record_id);
    // The scroll-to-highlighted step: scrolls the target patient's row 20 px below the top and
    // selects the target claim's row in its table. Clears both targets.
    void _do_scroll_to_highlighted();

    // The display-name rule for patient and claim names ("Untitled" when nothing is left).
    static QString _clean_display_name(const QString& name);
    // A signal payload back as a record; an empty object when the text is not a JSON object.
    static Json record_from_payload(const QString& payload);
    static QString payload_from_record(const Json& record);

    // Field list of the blank form for a new patient: extracted from the form PDF with display
    // names, or the fixed catalogue when the PDF cannot be read.
    Json _extract_pdf_fields();

public slots:
    // Runs the "New Patient" dialog; on success stores the patient, highlights its row, emits
    // patient_created and then new_record_requested. True when a patient was created.
    bool create_new_patient();
    // Stores a patient of this name as the dialog does (trimmed; nothing for an empty name) and
    // answers the stored record, or null.
    Json create_patient_named(const QString& name);
    // The "Import/Export Database" chooser (modal).
    void _show_import_export_dialog();
    // Export and import as the chooser runs them; true on success (the chooser then closes).
    bool _do_export();
    bool _do_import();
    // "Backup Data": a dated copy of all patients and claims.
    bool _backup_data();
    // "Print Selected": asks the main window to print the chosen claims, in the order chosen.
    void print_chosen_claims();

signals:
    // "New Claim" in a patient section, and after a new patient was created: the patient's id.
    void new_record_requested(const QString& patient_id);
    // A claim row was double-clicked: the claim's id.
    void record_selected(const QString& claim_id);
    // Emitted by create_new_patient right before its new_record_requested, so the main window
    // can tell a first claim of a new patient (which gets the "Patient Created" notice) from
    // "New Claim" on an existing patient.
    void patient_created(const QString& patient_json);
    // "Print Selected": the chosen claims' ids in the order chosen.
    void print_claims_requested(const QStringList& claim_ids);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_ui();
    void rebuild_list();
    void clear_list();
    void show_empty_notice();
    void show_no_match_notice(const QString& query);
    QWidget* build_patient_section(const Json& patient, const Json& claims);
    QWidget* build_section_header(const QString& patient_id, const QString& display_name, int claim_count);

    void _toggle_template(const QString& patient_id);
    void _toggle_sort();
    void _delete_record(const QString& record_id, const QString& record_name);
    void _delete_template(const QString& patient_id);
    void request_new_claim(const QString& patient_id);

    void settle_layout();
    void scroll_to_table_bottom();
    void scroll_to_end();
    void scroll_to_top();
    void highlight_new_patient(const QString& patient_id);
    PatientRowWidget* row_of(const QString& patient_id) const;
    // The first patient of an import file that the store does not hold yet.
    QString first_new_patient_id(const Json& imported_patients) const;

    Database* m_db;
    QString m_expanded_template_id;
    QString m_active_record_id;
    QString m_highlighted_record_id;
    QString m_scroll_target_patient;
    QString m_scroll_target_record;
    bool m_sort_ascending = true;

    QLabel* m_sort_label = nullptr;
    QScrollArea* m_scroll = nullptr;
    ClaimHistoryView* m_history = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_list_layout = nullptr;
    QPointer<QWidget> m_section;
    QString m_section_patient_id;
    QPointer<ClaimsTable> m_claims_table;
    int m_claim_sort_column = -1; // the clerk's sort of the claims table, none until a header click
    Qt::SortOrder m_claim_sort_order = Qt::AscendingOrder;
    QLineEdit* m_search = nullptr;
};
