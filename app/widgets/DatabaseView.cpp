/*
 * Turns claim records into stored text and back, and keeps the ids of the patient and record the
 * view should expand, highlight and scroll to. show_saved_claim() sets those ids and then calls
 * refresh(), passing the scroll pair through set_scroll_targets().
 */
#include "DatabaseView.h"

// Interface first so the main window can be wired against it; the list, the claims table and
// the import/export flow are filled in by the following commits.

DatabaseView::DatabaseView(Database* database, QWidget* parent)
    : QWidget(parent)
    , m_db(database)
{
}

DatabaseView::~DatabaseView() = default;

void DatabaseView::refresh() {}
void DatabaseView::set_scroll_targets(const QString& patient_id, const QString& record_id)
{
    m_scroll_target_patient = patient_id;
    m_scroll_target_record = record_id;
}
// The ids are all stored before refresh() is called, so it never runs with a mix of old and new
// ones.
void DatabaseView::show_saved_claim(const QString& patient_id, const QString& record_id)
{
    m_expanded_template_id = patient_id;
    m_active_record_id = record_id;
    m_highlighted_record_id = record_id;
    set_scroll_targets(patient_id, record_id);
    refresh();
}
void DatabaseView::_do_scroll_to_highlighted() { set_scroll_targets(QString(), QString()); }
QString DatabaseView::_clean_display_name(const QString& name) { return name.isEmpty() ? QStringLiteral("Untitled") : name; }
Json DatabaseView::record_from_payload(const QString& payload)
{
    // With exceptions turned off, bad text gives a discarded value, which is not an object. Broken
    // text, an empty string and valid non-objects such as [1,2] therefore all come back as {}.
    Json value = Json::parse(payload.toStdString(), nullptr, false);
    return value.is_object() ? value : Json::object();
}
QString DatabaseView::payload_from_record(const Json& record)
{
    // Indent -1 writes one compact line, and non-ASCII text stays as UTF-8. The replace handler
    // puts U+FFFD in place of invalid bytes, where the default handler would throw.
    return QString::fromStdString(record.dump(-1, ' ', false, Json::error_handler_t::replace));
}
Json DatabaseView::_extract_pdf_fields() { return Json::array(); }
bool DatabaseView::create_new_patient() { return false; }
Json DatabaseView::create_patient_named(const QString&) { return nullptr; }
void DatabaseView::_show_import_export_dialog() {}
bool DatabaseView::_do_export() { return false; }
bool DatabaseView::_do_import() { return false; }
bool DatabaseView::_backup_data() { return false; }
void DatabaseView::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
bool DatabaseView::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
