/*
 * Lets the user set up, preview, write and validate an 837P claim file, either for the claim on
 * the form or for a selection of stored claims. Preview and export share one path: offers() picks
 * the claims, and decide() puts them through ExportGate with the identities typed in the fields,
 * which yields the EDI text and the claims held back. The preview asks nothing and forces the text
 * when the gate lets nothing through, while _export() asks about held-back claims, then for a
 * path, and only then hands the text over for writing. The settings and the database are optional
 * pointers, tested before each use. m_written_edi, while not empty, is what the preview shows
 * instead of newly generated text, and update_claims_summary() empties it.
 */
#include "widgets/edi/EDIExportDialog.h"

#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"
#include "widgets/common/UserFolders.h"
#include "common/JsonText.h"
#include "common/TextFile.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiIdentities.h"
#include "x12/EdiClaimTranslator.h"
#include "x12/EdiReadableView.h"
#include "form/ClaimFieldReader.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "billing/SubmittedBatch.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

#include <exception>

namespace {

// Anything that is not a string, such as null or a number, gives an empty text, since
// get<std::string>() would throw on it.
QString json_text(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

QString rule()
{
    return QString(60, QLatin1Char('='));
}

// The failure text comes first and the advice about the form last. Both exceptions caught in
// _export() and failed hand-overs are worded through here.
QString export_failure(const QString& error)
{
    return QStringLiteral("Failed to export 837P file:\n\n") + error +
           QStringLiteral("\n\nPlease verify all required fields are filled in on the CMS-1500 form.");
}

// The stored ids of the claims in an interchange, in their order, for the submission log.
std::vector<std::string> stored_ids(const Json& claims)
{
    std::vector<std::string> ids;
    for (const auto& claim : claims)
        ids.push_back(json_text(claim.value("id", Json())).toStdString());
    return ids;
}

} // namespace

// The JSON arguments are replaced by an empty object or array when they have another type, so
// later code can index or iterate them without checking. The settings and database pointers are
// only stored; either may be null, which leaves the identities unsaved or the batch empty.
EDIExportDialog::EDIExportDialog(QWidget* parent, const Json& form_values, const Json& patient, Settings* settings,
                                 Database* database, const Json& patients)
    : QDialog(parent)
    , m_form_values(form_values.is_object() ? form_values : Json::object())
    , m_patient(patient.is_object() ? patient : Json::object())
    , m_settings(settings)
    , m_database(database)
    , m_patients(patients.is_array() ? patients : Json::array())
{
    setWindowTitle(QStringLiteral("Export 837P EDI File"));
    setMinimumSize(650, 550);
    // The order matters: _load_settings() writes into the line edits and update_claims_summary()
    // reads the check boxes and sets the label, all of which build_ui() creates.
    build_ui();
    _load_settings();
    update_claims_summary();
}

// Builds the three tabs and the button row. The check boxes get their defaults before their
// signals are connected, so setting them up does not trigger update_claims_summary(); the
// constructor calls it once afterwards.
void EDIExportDialog::build_ui()
{
    // Widgets below are created without a parent; the layouts and the tab widget they are added to
    // give them one, and with it an owner that deletes them.
    auto* layout = new QVBoxLayout(this);

    auto* banner = new QLabel(QStringLiteral("ANSI X12 837P Professional Claim Export"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(Styles::edi_banner());
    layout->addWidget(banner);
    layout->addSpacing(8);

    m_tabs = new QTabWidget;
    m_tabs->setStyleSheet(Styles::edi_tabs());
    // The stretch factor of 1 gives the tabs the spare height when the dialog grows; the banner
    // and the buttons have none.
    layout->addWidget(m_tabs, 1);

    // Export Settings
    auto* settings_page = new QWidget;
    auto* settings_layout = new QVBoxLayout(settings_page);
    auto line = [](const char* hint) {
        auto* edit = new QLineEdit;
        edit->setPlaceholderText(QString::fromUtf8(hint));
        return edit;
    };
    auto* sender_group = new QGroupBox(QStringLiteral("Sender Information (Your Practice)"));
    auto* sender_form = new QFormLayout(sender_group);
    // Each row assigns the member and passes the same pointer to the form. The members must all be
    // set here, because identity_field() hands them out without a check.
    sender_form->addRow(QStringLiteral("Sender ID:"), m_sender_id = line("ISA Sender ID (assigned by clearinghouse)"));
    sender_form->addRow(QStringLiteral("Practice Name:"), m_sender_name = line("Practice Name"));
    sender_form->addRow(QStringLiteral("Tax ID (EIN):"), m_sender_tax_id = line("12-3456789"));
    sender_form->addRow(QStringLiteral("Billing NPI:"), m_sender_npi = line("10-digit NPI"));
    sender_form->addRow(QStringLiteral("Taxonomy:"), m_sender_taxonomy = line("207Q00000X"));
    settings_layout->addWidget(sender_group);

    auto* receiver_group = new QGroupBox(QStringLiteral("Receiver Information (Clearinghouse / Payer)"));
    auto* receiver_form = new QFormLayout(receiver_group);
    receiver_form->addRow(QStringLiteral("Receiver ID:"), m_receiver_id = line("ISA Receiver ID"));
    receiver_form->addRow(QStringLiteral("Receiver Name:"), m_receiver_name = line("Clearinghouse or Payer Name"));
    settings_layout->addWidget(receiver_group);

    auto* options_group = new QGroupBox(QStringLiteral("Export Options"));
    auto* options = new QVBoxLayout(options_group);
    options->addWidget(m_current_only = new QCheckBox(QStringLiteral("Export current claim only")));
    options->addWidget(m_validate_after = new QCheckBox(QStringLiteral("Validate after export")));
    options->addWidget(m_show_readable = new QCheckBox(QStringLiteral("Show human-readable preview")));
    options->addWidget(m_include_sent = new QCheckBox(QStringLiteral("Include claims sent before")));
    options->addWidget(m_test_file = new QCheckBox(QStringLiteral("Test file (ISA15 T)")));
    options->addWidget(m_claims_summary = new QLabel);
    m_current_only->setChecked(true);
    m_validate_after->setChecked(true);
    m_show_readable->setChecked(false);
    m_include_sent->setChecked(false);
    m_test_file->setChecked(false);
    // Only these two boxes change which claims are selected, so only they refresh the summary.
    connect(m_current_only, &QCheckBox::toggled, this, &EDIExportDialog::update_claims_summary);
    connect(m_include_sent, &QCheckBox::toggled, this, &EDIExportDialog::update_claims_summary);
    settings_layout->addWidget(options_group);
    settings_layout->addStretch();
    m_tabs->addTab(settings_page, QStringLiteral("Export Settings"));

    // Preview
    auto* preview_page = new QWidget;
    auto* preview_layout = new QVBoxLayout(preview_page);
    m_preview = new QTextEdit;
    m_preview->setReadOnly(true);
    m_preview->setFont(QFont(QStringLiteral("Courier New"), 9));
    m_preview->setStyleSheet(Styles::edi_preview());
    m_preview->setPlaceholderText(QStringLiteral("Click 'Preview' to see the generated 837P content..."));
    preview_layout->addWidget(m_preview);
    auto* preview_buttons = new QHBoxLayout;
    auto* raw_button = new QPushButton(QStringLiteral("Raw EDI"));
    auto* readable_button = new QPushButton(QStringLiteral("Human Readable"));
    m_show_segments = new QCheckBox(QStringLiteral("Show segments"));
    preview_buttons->addWidget(raw_button);
    preview_buttons->addWidget(readable_button);
    preview_buttons->addWidget(m_show_segments);
    preview_layout->addLayout(preview_buttons);
    m_tabs->addTab(preview_page, QStringLiteral("Preview"));
    connect(raw_button, &QPushButton::clicked, this, [this] { _show_preview(false); });
    connect(readable_button, &QPushButton::clicked, this, [this] { _show_preview(true); });
    // Segments appear only in the readable view, so the toggle redraws only when that view was the
    // last one asked for; m_readable remembers it.
    connect(m_show_segments, &QCheckBox::toggled, this, [this] {
        if (m_readable)
            _show_preview(true);
    });

    // Validation
    m_validation = new QTextEdit;
    m_validation->setReadOnly(true);
    m_validation->setFont(QFont(QStringLiteral("Courier New"), 10));
    m_validation->setPlaceholderText(QStringLiteral("Export a file to see validation results..."));
    // Third tab, index 2. _show_preview() and _show_validation() select their tabs by the fixed
    // indices 1 and 2, so adding or moving a tab means changing those numbers too.
    m_tabs->addTab(m_validation, QStringLiteral("Validation"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* export_button = new QPushButton(QStringLiteral("  Export 837P  "));
    export_button->setStyleSheet(Styles::edi_export_button());
    buttons->addWidget(cancel);
    buttons->addSpacing(10);
    buttons->addWidget(export_button);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(export_button, &QPushButton::clicked, this, &EDIExportDialog::_export);
}

// Finds the line edit for an identity key by comparing the key's text, not its address. An unknown
// key gives nullptr, which callers do not test: they pass only keys taken from
// EdiIdentities::keys().
QLineEdit* EDIExportDialog::identity_field(const char* key) const
{
    // Matched to EdiIdentities::keys() by position alone, so both must keep the same order. A key
    // added there needs its field added here, or the loop would read past these seven entries.
    QLineEdit* const fields[] = {m_sender_id,       m_sender_name, m_sender_tax_id, m_sender_npi,
                                 m_sender_taxonomy, m_receiver_id, m_receiver_name};
    const auto& keys = EdiIdentities::keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (qstrcmp(keys[i], key) == 0)
            return fields[i];
    return nullptr;
}

void EDIExportDialog::_load_settings()
{
    // Stays null without settings or when reading them throws; EdiIdentities::initial() then gets
    // no saved values and has just the form to work from.
    Json saved;
    if (m_settings) {
        try {
            saved = m_settings->get("edi");
        } catch (const std::exception&) {
            // A damaged settings file counts as no saved identities.
        }
    }
    // Fields not saved come from the claim on the form.
    const Json initial = EdiIdentities::initial(saved, m_form_values);
    // Indexing a const JSON object does not insert a missing key, so initial has to hold an entry
    // for each key.
    for (const char* key : EdiIdentities::keys())
        identity_field(key)->setText(json_text(initial[key]));
}

void EDIExportDialog::_save_settings()
{
    if (!m_settings)
        return;
    try {
        // The values are set one by one and stored by a single save() at the end. An exception
        // from either is swallowed, so a settings problem cannot stop the export.
        for (const char* key : EdiIdentities::keys())
            m_settings->set("edi", key, identity_field(key)->text().toStdString());
        m_settings->save();
    } catch (const std::exception&) {
        // The export goes on without the saved identities.
    }
}

// Reads the fields as they stand now, so identities just typed count for a preview even though
// only _export() saves them.
Json EDIExportDialog::identities() const
{
    Json saved = Json::object();
    for (const char* key : EdiIdentities::keys())
        saved[key] = identity_field(key)->text().toStdString();
    return saved;
}

Json EDIExportDialog::_build_claim_dict(const Json& form_values) const
{
    return EdiClaimTranslator::build_claim_dict(form_values);
}

Json EDIExportDialog::writer_settings(const Json& form_values) const
{
    Json settings = EdiClaimTranslator::sender_settings(identities(), form_values);
    // Set after sender_settings() has built the object, so the check box decides this value
    // whatever was there before.
    settings["usage_indicator"] = m_test_file->isChecked() ? "T" : "P";
    return settings;
}

EDI837PGenerator EDIExportDialog::_get_generator() const
{
    return EDI837PGenerator(writer_settings(m_form_values));
}

bool EDIExportDialog::is_batch() const
{
    return !m_current_only->isChecked();
}

// For a single export the form's values are wrapped as {"data": ...} and carry no stored id. A
// batch without a database gives an empty list, which _export() reports rather than writing a
// file.
std::vector<ExportGate::Offer> EDIExportDialog::offers() const
{
    if (!is_batch())
        return {ExportGate::Offer{Json{{"data", m_form_values}}, "The open claim"}};
    if (!m_database)
        return {};
    // A patient list passed to the constructor wins; the database's templates stand in only when
    // that list is empty. update_claims_summary() makes the same choice and must stay in step.
    const Json patients = m_patients.empty() ? m_database->get_templates() : m_patients;
    return ExportGate::offers_of(
        EdiBatchSelection::claims_for_batch(patients, m_database->get_records(), m_include_sent->isChecked()));
}

// Each call reads the records, the identity fields and the test box afresh, so a second call with
// force set works on the same offers but on current settings. Without a database the gate sees an
// empty record list.
ExportGate::Decision EDIExportDialog::decide(const std::vector<ExportGate::Offer>& offers, bool force) const
{
    ExportGate::Options options;
    options.force = force;
    options.test_file = m_test_file->isChecked();
    return ExportGate::decide(offers, m_database ? m_database->get_records() : Json::array(), identities(), options);
}

// Gives the preview its text without asking the user anything. As a side effect it replaces
// m_claim_issues with the issues of the decision it used, except when it returns early with
// m_written_edi.
std::string EDIExportDialog::_generate_edi()
{
    if (!m_written_edi.empty())
        return m_written_edi;
    const auto offered = offers();
    ExportGate::Decision decision = decide(offered, false);
    // An unforced decision has no text when no claim may leave. Forcing it then still gives the
    // user something to look at: with one faulty claim on the form, the first call yields nothing
    // and the second yields that claim.
    if (decision.edi.empty())
        decision = decide(offered, true);
    m_claim_issues = decision.issues;
    return decision.edi;
}

void EDIExportDialog::update_claims_summary()
{
    m_written_edi.clear(); // another export is being set up: the preview follows it
    // Whether a claim was sent before matters only when selecting stored claims, so the box is
    // greyed for a single export. It keeps its tick and counts again when batch mode returns.
    m_include_sent->setEnabled(is_batch());
    if (!is_batch()) {
        m_claims_summary->setText(QStringLiteral("1 claim will be exported: the claim on the form."));
        return;
    }
    // Uses the same selection as offers(), so the number announced equals the number offered.
    // Claims with errors are still included, because the gate has not run yet; without a database
    // the count is 0.
    int count = 0;
    if (m_database) {
        const Json patients = m_patients.empty() ? m_database->get_templates() : m_patients;
        count = int(EdiBatchSelection::claims_for_batch(patients, m_database->get_records(), m_include_sent->isChecked())
                        .size());
    }
    // The second placeholder is the plural ending: 1 gives "1 claim", while 0 and 2 give "0
    // claims" and "2 claims".
    m_claims_summary->setText(QStringLiteral("%1 claim%2 will be exported%3.")
                                  .arg(count)
                                  .arg(count == 1 ? "" : "s")
                                  .arg(m_include_sent->isChecked() ? QString() : QStringLiteral(" (not sent before)")));
}

// Writes the interchange and returns false after showing the error itself, so the caller just
// stops. With a database SubmittedBatch takes the marks, the path and the text together; without
// one the text is saved directly and the marks are not used.
bool EDIExportDialog::hand_over(const std::vector<std::pair<std::string, Json>>& marks, const QString& path,
                                const std::string& edi)
{
    SubmittedBatch::Outcome outcome;
    if (m_database) {
        outcome = SubmittedBatch::hand_over(*m_database, marks, path, edi);
        m_written_edi = outcome.interchange;
    } else {
        m_written_edi = edi;
        QString error;
        // The failure is put into the same outcome that the database branch fills, so one check
        // below serves both.
        if (!TextFile::save(path, edi, &error))
            outcome.file = WriteResult::failure(error.toStdString());
    }
    if (!outcome.ok()) {
        UserDialogs::critical(this, QStringLiteral("Export Error"), export_failure(outcome.failure()));
        return false;
    }
    if (!marks.empty())
        update_claims_summary();
    return true;
}

// Returns true when the export may go on, having replaced the decision if the user chose to send
// faulty claims too. False means stop: either the user cancelled or no claim is left to write.
bool EDIExportDialog::ask_about_held_back(bool batch, const std::vector<ExportGate::Offer>& offered,
                                          ExportGate::Decision& decision)
{
    if (decision.held_back.empty())
        return true;
    QString text = QString::fromStdString(ExportGate::summary(decision.held_back, offered.size()));
    text += batch ? QStringLiteral("\nExport the claims without errors, export all of them, or cancel?")
                  : QStringLiteral("\nExport it anyway, or cancel?");
    const QStringList options = batch ? QStringList{QStringLiteral("Export Others"), QStringLiteral("Export All")}
                                      : QStringList{QStringLiteral("Export Anyway")};
    const std::optional<int> choice =
        UserDialogs::instance().choose(this, QStringLiteral("Claims with Errors"), text, options);
    if (!choice)
        return false;
    // The choice is an index into options, whose meaning depends on the mode. In a batch, 0 keeps
    // the unforced decision and 1 forces all claims; for a single claim the one option, 0, already
    // means force.
    if (!batch || *choice == 1) {
        decision = decide(offered, true);
        return true;
    }
    // "Export Others" with no others: if 3 claims are offered and all 3 are held back, the
    // unforced text is empty, and going on would write an empty file.
    if (decision.edi.empty()) {
        UserDialogs::warning(this, QStringLiteral("Export Error"),
                             QStringLiteral("Failed to export 837P file:\n\nEvery claim of the export has errors; "
                                            "nothing was written."));
        return false;
    }
    return true;
}

void EDIExportDialog::_show_preview(bool readable)
{
    // Stored before generating, so the segments box follows the requested view even when this
    // attempt fails.
    m_readable = readable;
    try {
        const std::string edi = _generate_edi();
        m_preview->setPlainText(
            QString::fromStdString(readable ? EdiReadableView::render(edi, m_show_segments->isChecked()) : edi));
    } catch (const std::exception& e) {
        m_preview->setPlainText(QStringLiteral("Error generating preview:\n\n") + QString::fromUtf8(e.what()));
    }
    // Outside the try block, so the tab comes forward for an error text as well as for a preview.
    m_tabs->setCurrentIndex(1);
}

// The report combines what validate() finds in the text with m_claim_issues, so that member must
// already hold the issues belonging to edi_content when this is called.
void EDIExportDialog::_show_validation(const std::string& edi_content)
{
    QStringList lines;
    try {
        const auto result = EDI837PGenerator::validate(edi_content, m_claim_issues);
        lines << rule() << QStringLiteral("  837P VALIDATION RESULTS") << rule() << QString();
        lines << (result.valid ? QStringLiteral("  STATUS: ✓ VALID") : QStringLiteral("  STATUS: ✗ INVALID"));
        lines << QString();
        lines << QStringLiteral("  Segments:      %1").arg(result.segment_count);
        lines << QStringLiteral("  Claims:        %1").arg(result.claim_count);
        lines << QStringLiteral("  Service Lines: %1").arg(result.service_line_count);
        if (!result.issues.empty()) {
            lines << QString() << QStringLiteral("  ISSUES:");
            for (const auto& issue : result.issues)
                lines << QStringLiteral("    ✗ ") + QString::fromStdString(issue);
        }
        if (!result.warnings.empty()) {
            lines << QString() << QStringLiteral("  WARNINGS:");
            for (const auto& warning : result.warnings)
                lines << QStringLiteral("    ⚠ ") + QString::fromStdString(warning);
        }
        if (result.issues.empty() && result.warnings.empty())
            lines << QString() << QStringLiteral("  No issues or warnings found.");
        lines << QString() << rule();
        // The pane is filled only once the whole report is built; an exception on the way leaves
        // no half report, just the error text.
        m_validation->setPlainText(lines.join(QLatin1Char('\n')));
    } catch (const std::exception& e) {
        m_validation->setPlainText(QStringLiteral("Validation error:\n\n") + QString::fromUtf8(e.what()));
    }
    if (m_validate_after->isChecked())
        m_tabs->setCurrentIndex(2);
}

// Runs the export from saving the identities to the final message. Each early return leaves the
// dialog open for another try, and nothing is written before hand_over().
void EDIExportDialog::_export()
{
    // Done first, so the typed identities are kept even when the user cancels later or the export
    // fails.
    _save_settings();

    const bool batch = is_batch();
    std::vector<ExportGate::Offer> offered;
    ExportGate::Decision decision;
    try {
        offered = offers();
        // Only a batch can be empty, since a single export always offers the form's claim. The
        // message depends on the box: with sent claims included there is nothing stored, otherwise
        // ticking it may bring claims back.
        if (batch && offered.empty()) {
            UserDialogs::warning(this, QStringLiteral("Export Error"),
                                 m_include_sent->isChecked()
                                     ? QStringLiteral("Failed to export 837P file:\n\nThere are no stored claims to export.")
                                     : QStringLiteral("Failed to export 837P file:\n\nEvery stored claim has been sent "
                                                      "before. Tick \"Include claims sent before\" to send them again."));
            return;
        }
        decision = decide(offered, false);
    } catch (const std::exception& e) {
        UserDialogs::critical(this, QStringLiteral("Export Error"), export_failure(QString::fromUtf8(e.what())));
        return;
    }
    if (!ask_about_held_back(batch, offered, decision))
        return;
    // Taken after the question, because forcing may have changed the decision. With 5 claims
    // offered and 3 leaving it is 2. Both sizes are unsigned, so this relies on no more claims
    // leaving than were offered.
    const size_t skipped = offered.size() - decision.leaving.size();

    // The time down to the second keeps proposed names of successive exports apart.
    const QString proposed = UserFolders::in_documents(
        QStringLiteral("837P_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + ".edi");
    const QString path = UserDialogs::instance().save_file_name(
        this, QStringLiteral("Export 837P File"), proposed,
        QStringLiteral("EDI Files (*.edi);;837 Files (*.837);;All Files (*.*)"));
    // An empty path means the chooser was cancelled; no file has been written and no claim marked
    // at this point.
    if (path.isEmpty())
        return;

    try {
        // Marks are passed for a batch only; the claim on the form goes out with an empty list. A
        // failed hand-over has already shown its message, so the return is silent.
        if (!hand_over(batch ? decision.marks : std::vector<std::pair<std::string, Json>>{}, path, decision.edi))
            return;
        // The preview and the validation show the file that was written.
        const std::string& edi = m_written_edi;
        m_claim_issues = decision.issues;
        if (m_show_readable->isChecked())
            m_preview->setPlainText(QString::fromStdString(EdiReadableView::render(edi, m_show_segments->isChecked())));
        if (m_validate_after->isChecked())
            _show_validation(edi);

        QStringList message;
        message << QStringLiteral("837P file exported successfully!") << QString();
        message << QStringLiteral("File: ") + path;
        message << QStringLiteral("Segments: %1").arg(std::count(edi.begin(), edi.end(), '~'));
        if (batch)
            message << QStringLiteral("Claims: %1").arg(decision.leaving.size());
        if (skipped > 0)
            message << QStringLiteral("Left out (errors): %1").arg(skipped);
        message << QStringLiteral("Standard: HIPAA 5010 (005010X222A1)");
        // The dialog is not closed on success, so the user can look at the other tabs or set up
        // another export.
        UserDialogs::info(this, QStringLiteral("Export Complete"), message.join(QLatin1Char('\n')));
    } catch (const std::exception& e) {
        UserDialogs::critical(this, QStringLiteral("Export Error"), export_failure(QString::fromUtf8(e.what())));
    }
}
