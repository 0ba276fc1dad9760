#pragma once

#include "common/Json.h"
#include "rules/ExportGate.h"
#include "x12/EDI837PGenerator.h"

#include <QDialog>

#include <string>
#include <vector>

class Database;
class Settings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;

// Exports the claim open in the form view (or, with "Export current claim only" off, the stored
// claims not sent yet, or every stored claim) as an ANSI X12 837P file; claims written to a file
// become "Submitted". Keeps the sender and receiver identities in the settings' "edi" section.
class EDIExportDialog final : public QDialog {
    Q_OBJECT
public:
    // form_values: the form view's current ClaimData; patient: its patient record; patients:
    // every patient (read from the store when empty). Every argument may be absent.
    explicit EDIExportDialog(QWidget* parent = nullptr, const Json& form_values = Json::object(),
                             const Json& patient = Json::object(), Settings* settings = nullptr,
                             Database* database = nullptr, const Json& patients = Json::array());

    Json _build_claim_dict(const Json& form_values) const;
    EDI837PGenerator _get_generator() const;
    // The file the last export wrote; before any, the interchange an export would write now
    // (the claims the gate lets leave, or all of them when it holds every one back). What its
    // claims lack is kept for the validation display.
    std::string _generate_edi();
    void _show_preview(bool readable);
    void _show_validation(const std::string& edi_content);
    void _export();

    // The seven identity fields, in the order of the "edi" section.
    QLineEdit* identity_field(const char* key) const;
    QCheckBox* current_claim_only() const { return m_current_only; }
    QCheckBox* validate_after_export() const { return m_validate_after; }
    QCheckBox* show_readable_preview() const { return m_show_readable; }
    QCheckBox* include_sent_claims() const { return m_include_sent; }
    QCheckBox* test_file() const { return m_test_file; }
    QCheckBox* show_segments() const { return m_show_segments; }
    QLabel* claims_summary() const { return m_claims_summary; }
    QTabWidget* tabs() const { return m_tabs; }
    QTextEdit* preview_area() const { return m_preview; }
    QTextEdit* validation_area() const { return m_validation; }

private:
    void build_ui();
    void _load_settings();
    void _save_settings();
    Json identities() const;
    // The claims of the export: the open claim, or the stored claims of a batch.
    std::vector<ExportGate::Offer> offers() const;
    ExportGate::Decision decide(const std::vector<ExportGate::Offer>& offers, bool force) const;
    // When the gate holds claims back the user exports the others, all or nothing. False:
    // write nothing; else `decision` is what to write.
    bool ask_about_held_back(bool batch, const std::vector<ExportGate::Offer>& offers, ExportGate::Decision& decision);
    bool is_batch() const;
    Json writer_settings(const Json& form_values) const;
    void update_claims_summary();
    // Saves the interchange; a batch's stored claims take their marks first (SubmittedBatch).
    // False (and the user told why) when nothing was exported.
    bool hand_over(const std::vector<std::pair<std::string, Json>>& marks, const QString& path, const std::string& edi);

    Json m_form_values;
    Json m_patient;
    Settings* m_settings;
    Database* m_database;
    Json m_patients;

    QLineEdit* m_sender_id = nullptr;
    QLineEdit* m_sender_name = nullptr;
    QLineEdit* m_sender_tax_id = nullptr;
    QLineEdit* m_sender_npi = nullptr;
    QLineEdit* m_sender_taxonomy = nullptr;
    QLineEdit* m_receiver_id = nullptr;
    QLineEdit* m_receiver_name = nullptr;
    QCheckBox* m_current_only = nullptr;
    QCheckBox* m_validate_after = nullptr;
    QCheckBox* m_show_readable = nullptr;
    QCheckBox* m_include_sent = nullptr;
    QCheckBox* m_test_file = nullptr;
    QCheckBox* m_show_segments = nullptr;
    bool m_readable = false;    // the preview shows the readable view
    std::string m_written_edi;  // the file the last export wrote
    QLabel* m_claims_summary = nullptr;
    std::vector<EDI837PGenerator::ClaimIssues> m_claim_issues; // of the last generation
    QTabWidget* m_tabs = nullptr;
    QTextEdit* m_preview = nullptr;
    QTextEdit* m_validation = nullptr;
};
