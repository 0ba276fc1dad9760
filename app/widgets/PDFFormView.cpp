/*
 * Lays out the claim form page, with a patient label and a print button above the graphics view,
 * and holds the patient and record being shown. load_form() stores both, and is_blank_form() then
 * judges by the stored patient alone.
 */
#include "PDFFormView.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Interface first so the main window can build against it; the bodies land next.

PDFFormView::PDFFormView(Database* database, Settings* settings, QWidget* parent)
    : QWidget(parent), m_database(database), m_settings(settings)
{
    // A view does not own its scene, so the scene is made a child of this widget, which deletes
    // it.
    m_scene = new QGraphicsScene(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_form_patient_label = new QLabel(this);
    m_view = new QGraphicsView(m_scene, this);
    m_print_button = new QPushButton(QStringLiteral("Print"), this);
    layout->addWidget(m_form_patient_label);
    layout->addWidget(m_print_button);
    // Stretch 1 gives the view all the spare height.
    layout->addWidget(m_view, 1);
}

PDFFormView::~PDFFormView() = default;

void PDFFormView::load_form(const Json& patient, const Json& record)
{
    m_current_template = patient;
    m_current_record = record;
}

bool PDFFormView::is_blank_form() const
{
    // The type is tested first because value() throws on anything but an object. A null patient
    // therefore counts as blank, while an object without an id yields null for the comparison.
    return !m_current_template.is_object() || m_current_template.value("id", Json()) == kBlankPatientId;
}

Json PDFFormView::blank_patient()
{
    // Carries the id that is_blank_form() looks for, so loading this patient makes that method
    // return true.
    return Json{{"id", kBlankPatientId}, {"name", ""}, {"pdfPath", kFormPdfName}, {"fields", Json::array()}};
}

void PDFFormView::set_field_value(const QString&, const QString&) {}
Json PDFFormView::_get_form_data() const { return Json::object(); }
QString PDFFormView::_get_patient_name_from_form() const { return QString(); }
QString PDFFormView::_get_next_record_name(const QString& base_name) { return base_name; }
void PDFFormView::_create_patient(const QString&) {}
void PDFFormView::_save_as_new() {}
void PDFFormView::_update_record() {}
void PDFFormView::_save_as_template() {}
void PDFFormView::_zoom_in() {}
void PDFFormView::_zoom_out() {}
void PDFFormView::_apply_zoom() {}
void PDFFormView::_tab_to_next() {}
void PDFFormView::_tab_to_prev() {}
void PDFFormView::_scroll_to_widget(QWidget*) {}
void PDFFormView::_show_simple_calendar(QLineEdit*) {}
bool PDFFormView::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }
