/*
 * Shows a claim form as a scene, with live inputs over a page picture, and turns what they hold
 * into stored claims. load_form empties the scene, picks a field list, draws the page, then lays
 * and fills the inputs and takes that state as the baseline for unsaved changes. m_field_widgets
 * pairs ids with inputs; filling, reading, saving and the tab order all walk through it. The save
 * methods settle the patient first, then merge the inputs with the open claim and store the
 * result. One event filter on the inputs and the canvas handles Tab, focus and date clicks.
 */
#include "widgets/form/PDFFormView.h"

#include "widgets/form/CodeCompleter.h"
#include "widgets/form/DateCalendarDialog.h"
#include "widgets/form/FormCheckBox.h"
#include "widgets/form/FormLineEdit.h"
#include "widgets/form/FormTabOrder.h"
#include "widgets/common/Styles.h"
#include "widgets/common/UserDialogs.h"
#include "common/JsonText.h"
#include "records/ClaimNames.h"
#include "records/ClaimSaveRule.h"
#include "records/ClaimPatientName.h"
#include "records/NewPatientRecord.h"
#include "form/FormFieldExtractor.h"
#include "form/HeaderCarrierFields.h"
#include "form/MupdfDocument.h"
#include "records/ClaimFormValues.h"
#include "records/DiagnosisCells.h"
#include "records/NewClaimPrefill.h"
#include "form/CalendarDate.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QCompleter>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// Dynamic properties carry what an input is for, so the event filter and the slots can tell from
// the widget alone. FormLineEdit reads "field_id" by the same spelling when it draws split cells,
// so the two must stay equal.
const char* const kFieldIdProperty = "field_id";
const char* const kDateProperty = "is_date_field";
// The code list an input completes from ("CPT" or "ICD10").
const char* const kCompletionTypeProperty = "completion_type";
const char* const kDoubleClickCalendarProperty = "calendar_on_double_click";
const char* const kFieldListCacheSuffix = "_v5";
constexpr int kLoadedZoom = 75;

void print_line(const QString& text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    // Flushed line by line, because output into a pipe or a file is otherwise held back until the
    // buffer fills.
    std::fflush(stdout);
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

bool has(const QString& lower_id, const char* part)
{
    // The comparison is case-sensitive and the fragments are written in lower case, so callers
    // pass an id that is already lower-cased.
    return lower_id.contains(QLatin1String(part));
}

bool has_any(const QString& lower_id, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
        if (has(lower_id, part))
            return true;
    return false;
}

QString text_of(const Json& value)
{
    return qs(JsonText::as_written(value));
}

QString member_text(const Json& record, const char* key)
{
    return qs(JsonText::member_as_written(record, key));
}

// Check boxes are checked by any non-empty text; other stored kinds by their truth.
bool is_checked_value(const Json& value)
{
    // The text "0" therefore checks a box while the number 0 does not; null and an empty array or
    // object leave it unchecked.
    if (value.is_string())
        return !value.get<std::string>().empty();
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_array() || value.is_object())
        return !value.empty();
    return false;
}

bool is_box21_cell(const QString& id)
{
    return has(id, "_21_") && (has(id, "dx") || has_any(id, {"_1a", "_1b", "_2a", "_2b", "_3a", "_3b", "_4a", "_4b"}));
}

bool is_calendar_date(const QString& id)
{
    return (has(id, "_3_") && has(id, "birth"))
        || (has(id, "date") && has_any(id, {"_9b_", "_11a_", "_14_", "_15_", "_16_", "_18_"}));
}

bool is_service_to_date_line_1_or_2(const QString& id)
{
    // The underscore after the line number is part of the match, so "_24a_1_" cannot be found in
    // an id for a line such as 12.
    return has(id, "_24a_") && has(id, "_to_") && has_any(id, {"_24a_1_", "_24a_2_"});
}

Qt::Alignment general_alignment(const QString& id)
{
    // Columns A and F are left out of the pattern: service dates and charge cells get their
    // alignment from their own branches in lay_field.
    static const QRegularExpression box24_column(QStringLiteral("_24[bcdegh]_"));
    // Box 21 first: its form ids also contain "_24e_" ("to_item_24e_by_line").
    if (has(id, "_21_") && has_any(id, {"_1a", "_2a", "_3a", "_4a"}))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (has(id, "_21_") && has_any(id, {"_1b", "_2b", "_3b", "_4b"}))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (has(id, "_10_place") || (has(id, "phone") && has(id, "area") && has_any(id, {"_5_", "_7_", "_33_"}))
        || box24_column.match(id).hasMatch())
        return Qt::AlignCenter;
    if (has(id, "_9b_") && has(id, "date"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter; // QLineEdit's own default
}

// Box 24A service dates laid at fixed scene places (the "to" dates of lines 1 and 2 come from
// the field list).
struct ServiceDateInput {
    // x and y are scene units and go to place() as they are, unlike the positions in a field list,
    // which are multiplied by kScale first. The six lines lie 60 units apart: 1345 + 5 * 60 =
    // 1645.
    const char* id;
    int x, y;
};
const ServiceDateInput kServiceDateInputs[] = {
    {"page1_0_24a_1_dates_of_service_from_mm_dd_yy", 37, 1345},
    {"page1_0_24a_2_dates_of_service_from_mm_dd_yy", 37, 1405},
    {"page1_0_24a_3_dates_of_service_from_mm_dd_yy", 37, 1465},
    {"page1_0_24a_3_dates_of_service_to_mm_dd_yy", 194, 1465},
    {"page1_0_24a_4_dates_of_service_from_mm_dd_yy", 37, 1525},
    {"page1_0_24a_4_dates_of_service_to_mm_dd_yy", 194, 1525},
    {"page1_0_24a_5_dates_of_service_from_mm_dd_yy", 37, 1585},
    {"page1_0_24a_5_dates_of_service_to_mm_dd_yy", 194, 1585},
    {"page1_0_24a_6_dates_of_service_from_mm_dd_yy", 37, 1645},
    {"page1_0_24a_6_dates_of_service_to_mm_dd_yy", 194, 1645},
};
constexpr int kServiceDateWidth = 170;
constexpr int kServiceDateHeight = 29;

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and controls

PDFFormView::PDFFormView(Database* database, Settings* settings, QWidget* parent)
    : QWidget(parent), m_database(database), m_settings(settings)
{
    // The first input gets the focus a moment after a load, not during it. Starting a running
    // timer begins its 100 ms again, so several loads in quick succession end in one focus change,
    // on the inputs of the last one.
    m_first_focus_timer = new QTimer(this);
    m_first_focus_timer->setSingleShot(true);
    m_first_focus_timer->setInterval(100);
    connect(m_first_focus_timer, &QTimer::timeout, this, [this] {
        // The list is read when the timer fires, not when it starts, because a later load may have
        // replaced or emptied it by then.
        if (!m_tab_order_widgets.isEmpty())
            focus_input(m_tab_order_widgets.first(), Qt::OtherFocusReason);
    });
    build_controls();
}

PDFFormView::~PDFFormView() = default;

void PDFFormView::build_controls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(build_patient_bar());
    layout->addWidget(build_tool_bar());

    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("formCanvas"));
    m_view->setMinimumSize(300, 200);
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The whole viewport is repainted on a change, so no strips of the old picture stay behind
    // when inputs change their translucent backgrounds. That makes the cached page item below
    // matter for speed.
    m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_view->setResizeAnchor(QGraphicsView::AnchorViewCenter);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view->setBackgroundBrush(QColor(0xe0, 0xe0, 0xe0));
    m_view->setStyleSheet(Styles::form_canvas());
    layout->addWidget(m_view, 1);
}

QWidget* PDFFormView::build_patient_bar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("patientBar"));
    bar->setFixedHeight(32);
    bar->setStyleSheet(Styles::patient_bar());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(0);

    m_form_patient_label = new QLabel(bar);
    QFont label_font(QStringLiteral("Segoe UI"), 10);
    label_font.setBold(true);
    m_form_patient_label->setFont(label_font);
    m_form_patient_label->setStyleSheet(Styles::patient_label());
    m_form_patient_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_form_patient_label);
    row->addStretch(1);

    auto* zoom_label = new QLabel(QStringLiteral("Zoom:"), bar);
    zoom_label->setStyleSheet(Styles::zoom_label());
    row->addWidget(zoom_label);
    row->addSpacing(4);
    auto make_zoom_button = [bar](const QString& text, const QString& tip) {
        auto* button = new QPushButton(text, bar);
        button->setObjectName(QStringLiteral("zoomButton"));
        button->setFixedSize(24, 24);
        button->setToolTip(tip);
        button->setStyleSheet(Styles::zoom_button());
        return button;
    };
    QPushButton* zoom_out = make_zoom_button(QString(QChar(0x2212)), QStringLiteral("Zoom Out"));
    QPushButton* zoom_in = make_zoom_button(QStringLiteral("+"), QStringLiteral("Zoom In"));
    row->addWidget(zoom_out);
    row->addSpacing(4);
    row->addWidget(zoom_in);
    connect(zoom_out, &QPushButton::clicked, this, &PDFFormView::_zoom_out);
    connect(zoom_in, &QPushButton::clicked, this, &PDFFormView::_zoom_in);
    return bar;
}

QWidget* PDFFormView::build_tool_bar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("formToolBar"));
    bar->setFixedHeight(44);
    bar->setStyleSheet(Styles::white_frame());
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(15, 8, 15, 8);
    row->setSpacing(6);
    row->addStretch(1);
    // Each call appends its button to the row, so the order of the calls below is the order on
    // screen.
    auto add_button = [bar, row](const QString& text) {
        auto* button = new QPushButton(text, bar);
        button->setStyleSheet(Styles::red_gradient_button());
        button->setCursor(Qt::PointingHandCursor);
        Styles::add_shadow(button, 10, 3, 3, 160);
        row->addWidget(button);
        return button;
    };
    connect(add_button(QStringLiteral("Save as New Record")), &QPushButton::clicked, this,
            &PDFFormView::_save_as_new);
    connect(add_button(QStringLiteral("Update/Save Record")), &QPushButton::clicked, this,
            &PDFFormView::_update_record);
    connect(add_button(QStringLiteral("Save as Template")), &QPushButton::clicked, this,
            &PDFFormView::_save_as_template);
    m_print_button = add_button(QStringLiteral("Print"));
    // The click is passed straight on as a signal: printing is left to whoever listens to this
    // view.
    connect(m_print_button, &QPushButton::clicked, this, &PDFFormView::print_requested);
    row->addStretch(1);
    return bar;
}

// ---------------------------------------------------------------------------------------------
// Page rendering and the field list

void PDFFormView::add_page_item(const CachedPage& page)
{
    QGraphicsPixmapItem* item = m_scene->addPixmap(page.pixmap);
    item->setPos(0, 0);
    // Stacking in the scene, from the bottom: page -1, page frame 0, table rectangles 1, table
    // text 2, inputs 10. An item added between these needs a value that keeps the inputs on top,
    // or it would take their clicks.
    item->setZValue(-1);
    item->setTransformationMode(Qt::SmoothTransformation);
    // The page is scaled once per zoom level and then blitted, so repainting stays cheap.
    item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // The scene is as large as the rendered picture in pixels, which makes one scene unit one
    // pixel of the page at kScale.
    m_scene->setSceneRect(0, 0, page.width, page.height);
    QGraphicsRectItem* frame = m_scene->addRect(0, 0, page.width, page.height, QPen(QColor(0xAA, 0xAA, 0xAA), 1),
                                                Qt::NoBrush);
    frame->setZValue(0);
}

void PDFFormView::_render_pdf(const QString& pdf_path)
{
    // Whatever fails here, the clerk still gets a usable form: a missing file, a file that does
    // not open and a page that does not render each print a line and fall back to a white page.
    if (!QFileInfo::exists(pdf_path)) {
        print_line(QStringLiteral("PDF file not found: ") + pdf_path);
        _render_white_background();
        return;
    }
    // Pages are kept by path, so going back to a form costs no second render. A failed attempt is
    // not entered, which means that the next load tries again.
    const auto cached = m_page_cache.constFind(pdf_path);
    if (cached != m_page_cache.constEnd()) {
        add_page_item(*cached);
        return;
    }
    std::string error;
    std::unique_ptr<MupdfDocument> document = MupdfDocument::open(pdf_path, &error);
    if (!document) {
        print_line(QStringLiteral("Error rendering PDF: ") + qs(error));
        _render_white_background();
        return;
    }
    if (document->page_count() < 1)
        return; // a document without pages leaves the scene without a page
    // Only the first page is drawn. It is rendered at kScale, the same factor lay_field applies to
    // positions in points, and this is what makes the inputs meet their boxes in the picture.
    const QImage image = document->render_page(0, static_cast<float>(kScale), &error);
    if (image.isNull()) {
        print_line(QStringLiteral("Error rendering PDF: ") + qs(error));
        _render_white_background();
        return;
    }
    CachedPage page{QPixmap::fromImage(image), image.width(), image.height()};
    m_page_cache.insert(pdf_path, page);
    add_page_item(page);
}

void PDFFormView::_render_white_background()
{
    QGraphicsRectItem* page = m_scene->addRect(0, 0, kPageWidth, kPageHeight, Qt::NoPen, QColor(0xFF, 0xFF, 0xFF));
    page->setZValue(-1);
    // kPageWidth and kPageHeight stand in for the picture's size here, so inputs laid at the usual
    // places still fall within the scene.
    m_scene->setSceneRect(0, 0, kPageWidth, kPageHeight);
    QGraphicsRectItem* frame =
        m_scene->addRect(0, 0, kPageWidth, kPageHeight, QPen(QColor(0xCC, 0xCC, 0xCC), 1), Qt::NoBrush);
    frame->setZValue(0);
}

std::vector<FieldDefinition> PDFFormView::_extract_fields_from_pdf(const QString& pdf_name)
{
    if (pdf_name.isEmpty() || !m_database)
        return {};
    const QString path = m_database->get_pdf_path(pdf_name);
    if (!QFileInfo::exists(path)) {
        print_line(QStringLiteral("PDF not found for field extraction: ") + path);
        return {};
    }
    std::string error;
    std::vector<FieldDefinition> extracted = FormFieldExtractor::extract(path, &error);
    // An error is printed but does not throw away fields that were returned along with it; the
    // caller judges by whether the list is empty.
    if (!error.empty())
        print_line(QStringLiteral("Error extracting fields from PDF: ") + qs(error));
    std::vector<FieldDefinition> fields;
    fields.reserve(extracted.size());
    for (FieldDefinition& field : extracted) {
        // Header inputs come from add_header_carrier_inputs at fixed places. Keeping the extracted
        // ones as well would lay two inputs over the same box.
        const QString id = qs(field.id).toLower();
        if (has(id, "carrier") || has(id, "mailing_address"))
            continue;
        fields.push_back(std::move(field));
    }
    return fields;
}

// Tries the cache, then the PDF itself, then the list stored with the patient, and ends with an
// empty list. The PDF wins over the stored list whenever it yields at least one field.
std::vector<FieldDefinition> PDFFormView::choose_field_list(const Json& patient)
{
    const QString pdf_name = member_text(patient, "pdfPath");
    const QString key = pdf_name + QLatin1String(kFieldListCacheSuffix);
    if (!pdf_name.isEmpty()) {
        const auto cached = m_field_list_cache.find(key);
        if (cached != m_field_list_cache.end())
            return cached->second;
    }
    std::vector<FieldDefinition> fields = _extract_fields_from_pdf(pdf_name);
    if (!fields.empty()) {
        // Only a list that came from the PDF is cached. The stored list belongs to one patient,
        // while the key names a PDF that many patients can share.
        m_field_list_cache[key] = fields;
        return fields;
    }
    if (patient.is_object() && patient.contains("fields"))
        return FieldDefinition::list_from_json(patient["fields"]);
    return {};
}

void PDFFormView::draw_table_field(const FieldDefinition& field)
{
    // The conditional yields a temporary, and binding it to a const reference keeps it alive to
    // the end of the function; the lambdas below that capture s rely on that.
    const Json& s = field.settings.is_object() ? field.settings : Json::object();
    auto number = [&s](const char* key, double fallback) {
        const auto it = s.find(key);
        return it != s.end() && it->is_number() ? it->get<double>() : fallback;
    };
    auto text = [&s](const char* key, const QString& fallback) {
        const auto it = s.find(key);
        return it != s.end() && it->is_string() ? qs(it->get<std::string>()) : fallback;
    };
    auto split = [](const QString& list) {
        QStringList parts;
        // Empty parts are dropped before trimming: "A,,B" gives two entries, so B heads the second
        // column, while "A, ,B" gives three with a blank one in the middle.
        for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            parts << part.trimmed();
        return parts;
    };
    // At least one row and one column, since both counts divide the table's size further down.
    const int rows = std::max(1, static_cast<int>(number("rows", 3)));
    const int columns = std::max(1, static_cast<int>(number("columns", 3)));
    const QStringList headers = split(text("headers", QString()));
    const QStringList row_labels = split(text("row_labels", QString()));
    // Without headers or row labels their band has size 0, and that zero is also what the drawing
    // loops test to leave the band out.
    const double header_height = headers.isEmpty() ? 0.0 : number("header_height", 25);
    const double label_width = row_labels.isEmpty() ? 0.0 : number("row_label_width", 60);
    const QColor border(text("border_color", QStringLiteral("#000000")));
    const QColor header_bg(text("header_bg_color", QStringLiteral("#E0E0E0")));
    const QColor cell_bg(text("background", QStringLiteral("#FFFFFF")));
    QFont bold(QStringLiteral("Arial"), 10);
    bold.setBold(true);

    // Table geometry is stored in scene units.
    const double x0 = field.x, y0 = field.y, w = field.width > 0 ? field.width : 100,
                 h = field.height > 0 ? field.height : 20;
    // What the label column and the header leave over is shared out evenly: a table 360 wide with
    // labels of 60 and 3 columns gets cells of (360 - 60) / 3 = 100.
    const double cell_w = (w - label_width) / columns;
    const double cell_h = (h - header_height) / rows;
    auto add_rect = [this, &border](double x, double y, double rw, double rh, const QColor& fill, qreal pen) {
        QGraphicsRectItem* item = m_scene->addRect(x, y, rw, rh, QPen(border, pen), fill);
        item->setZValue(1);
    };
    auto add_text = [this, &bold](const QString& value, double x, double y, double rw, double rh) {
        QGraphicsSimpleTextItem* item = m_scene->addSimpleText(value, bold);
        const QRectF bounds = item->boundingRect();
        // Simple text items have no alignment, so the text is centred by hand from its measured
        // size; text larger than its cell sticks out equally on both sides.
        item->setPos(x + (rw - bounds.width()) / 2, y + (rh - bounds.height()) / 2);
        item->setZValue(2);
    };
    // The corner belongs to neither a column nor a row, so neither loop draws it. It is needed
    // only when there are both headers and row labels.
    if (header_height > 0 && label_width > 0)
        add_rect(x0, y0, label_width, header_height, header_bg.darker(110), 1);
    for (int c = 0; c < columns; ++c) {
        const double cx = x0 + label_width + c * cell_w;
        if (header_height > 0) {
            add_rect(cx, y0, cell_w, header_height, header_bg, 1);
            // There may be fewer headers than columns; the cells left over are drawn without text,
            // and surplus headers are ignored.
            if (c < headers.size())
                add_text(headers[c], cx, y0, cell_w, header_height);
        }
        for (int r = 0; r < rows; ++r)
            add_rect(cx, y0 + header_height + r * cell_h, cell_w, cell_h, cell_bg, 1);
    }
    for (int r = 0; r < rows && label_width > 0; ++r) {
        const double ry = y0 + header_height + r * cell_h;
        add_rect(x0, ry, label_width, cell_h, header_bg, 1);
        if (r < row_labels.size())
            add_text(row_labels[r], x0, ry, label_width, cell_h);
    }
    // Drawn last because items of equal z-value stack in the order they were added: the thicker
    // outline then covers the thin outer borders of the cells.
    add_rect(x0, y0, w, h, Qt::transparent, 2);
}

// ---------------------------------------------------------------------------------------------
// Loading the form

Json PDFFormView::blank_patient()
{
    // The id marks a form that belongs to no stored patient. is_blank_form recognises it, and the
    // save methods then create a patient before they store a claim.
    return Json{{"id", kBlankPatientId}, {"name", ""}, {"pdfPath", kFormPdfName}, {"fields", Json::array()}};
}

QString PDFFormView::form_pdf_path() const
{
    const QString pdf_name = member_text(m_current_template, "pdfPath");
    if (pdf_name.isEmpty() || !m_database)
        return QString();
    return m_database->get_pdf_path(pdf_name);
}

bool PDFFormView::is_blank_form() const
{
    return !m_current_template.is_object() || member_text(m_current_template, "id") == QLatin1String(kBlankPatientId);
}

// Replaces the whole form. Patient and claim are set first because the field list, the page and
// later the save methods read them from the members; a value that is not an object counts as none.
void PDFFormView::load_form(const Json& patient, const Json& record)
{
    m_current_template = patient.is_object() ? patient : Json();
    m_current_record = record.is_object() ? record : Json();
    // The scene owns the embedded inputs and deletes them in clear(). The lists of plain pointers
    // are emptied first, so nothing that runs during the deletion can reach an input that is
    // already gone.
    m_field_widgets.clear();
    m_tab_order_widgets.clear();
    m_current_tab_index = 0;
    m_scene->clear();

    const std::vector<FieldDefinition> fields = choose_field_list(m_current_template);

    const QString pdf_name = member_text(m_current_template, "pdfPath");
    if (!pdf_name.isEmpty() && m_database)
        _render_pdf(m_database->get_pdf_path(pdf_name));
    else
        _render_white_background();

    Json data = Json::object();
    if (m_current_record.is_object()) {
        const auto it = m_current_record.find("data");
        if (it != m_current_record.end() && it->is_object())
            data = *it;
    }

    // Has to come before the inputs are laid, because lay_field builds their completers from these
    // codes.
    load_completion_codes();

    const TextMetrics metrics = text_metrics();
    // The order of laying is the order of m_field_widgets, and it decides which input wins in
    // searches that stop at the first match.
    for (const FieldDefinition& field : fields)
        lay_field(field, metrics);
    add_header_carrier_inputs(metrics);
    add_service_date_inputs(metrics);
    fill_inputs(data);
    // The baseline is read back from the inputs rather than taken from data, so a value that looks
    // different once it is in an input, or a stored key without an input, does not count as a
    // change.
    m_unchanged_data = _get_form_data();
    m_edited = false;

    // Runs once for each set of fresh inputs, after they are filled. A second run on the same
    // inputs would connect their edit signals twice.
    _install_focus_tracking();

    m_zoom_level = kLoadedZoom;
    _apply_zoom();
    const QRectF rect = m_scene->sceneRect();
    if (!rect.isEmpty())
        m_view->centerOn(rect.width() / 2, 0);
}

PDFFormView::TextMetrics PDFFormView::text_metrics() const
{
    TextMetrics metrics;
    // Without settings the look keeps the defaults of FormFieldLook.
    if (m_settings)
        metrics.look = FormFieldLook::from_settings(m_settings->get_field_settings("text_field"),
                                                    m_settings->get_field_settings("checkbox"));
    metrics.font_families =
        QStringList{metrics.look.font_family, QStringLiteral("Courier"), QStringLiteral("monospace")};
    metrics.font_px = metrics.look.font_px(kScale);
    metrics.text_font =
        FormLineEdit::text_font(metrics.font_families, metrics.font_px, metrics.look.bold, metrics.look.italic);
    metrics.text_colour = QColor(metrics.look.font_color);
    return metrics;
}

void PDFFormView::apply_field_look()
{
    const TextMetrics metrics = text_metrics();
    for (const auto& [field_id, widget] : m_field_widgets) {
        if (auto* box = qobject_cast<FormCheckBox*>(widget)) {
            // A check box takes over the family alone: its pixel size was worked out from the
            // height of its own box when it was laid, and the text size of the inputs would not
            // fit it.
            QFont font = box->font();
            font.setFamily(metrics.font_families.value(0));
            box->setFont(font);
            box->set_mark(metrics.look.check_mark);
        } else if (auto* input = qobject_cast<FormLineEdit*>(widget)) {
            input->set_look(metrics.text_font, metrics.text_colour);
        }
    }
}

QLineEdit* PDFFormView::make_text_input(FormLineEdit::Look look, const TextMetrics& metrics, int left_padding,
                                        int right_padding)
{
    // Created without a parent, because a scene can only embed a top-level widget; from place()
    // on, the proxy owns the input. One that is never placed would have no owner.
    auto* input = new FormLineEdit(look, metrics.text_font, metrics.text_colour);
    input->setTextMargins(left_padding, 0, right_padding, 0);
    return input;
}

// Marks an input as a date for the event filter. The id is set here as well, since laying out a
// typed date asks for it to choose the spacing.
void PDFFormView::make_date_input(QLineEdit* input, const QString& field_id, bool calendar_on_double_click)
{
    input->setProperty(kFieldIdProperty, field_id);
    input->setProperty(kDateProperty, true);
    input->setProperty(kDoubleClickCalendarProperty, calendar_on_double_click);
    input->setCursor(Qt::PointingHandCursor);
}

void PDFFormView::place(QWidget* input, const QString& field_id, double x, double y)
{
    // Returns with the input owned by the scene. Its position is in scene units, so callers
    // convert from points beforehand, and its id is kept in its original case because stored data
    // is keyed by it.
    QGraphicsProxyWidget* proxy = m_scene->addWidget(input);
    proxy->setZValue(10);
    proxy->setPos(x, y);
    m_field_widgets.emplace_back(field_id, input);
}

// Turns one field into an input. The branches go from special to general and each returns, so
// their order decides what a field becomes when its id fits more than one of them.
void PDFFormView::lay_field(const FieldDefinition& field, const TextMetrics& metrics)
{
    const QString field_id = qs(field.id);
    const QString id = field_id.toLower();
    // Fields from the PDF have been filtered for this already; a list stored with the patient
    // arrives unfiltered.
    if (has(id, "carrier") || has(id, "mailing_address"))
        return;
    if (field.type == "table") {
        draw_table_field(field);
        return;
    }
    if (has(id, "_24a_") && (has(id, "_from_") || (has(id, "_to_") && !has_any(id, {"_24a_1_", "_24a_2_"}))))
        return; // replaced by the fixed service-date inputs

    const double x = kScale * field.x;
    double y = kScale * field.y;
    // Stored field lists may lack a size: 100 by 20 points then.
    const int w = static_cast<int>(kScale * (field.width > 0 ? field.width : 100));
    const int h = static_cast<int>(kScale * (field.height > 0 ? field.height : 20));

    if (field.type == "checkbox") {
        // The mark takes 70 percent of the box height but at least 8 pixels: a box 25 high gives
        // 17, one 10 high gives 8.
        auto* box = new FormCheckBox(metrics.font_families.value(0), std::max(8, static_cast<int>(0.7 * h)));
        box->set_mark(metrics.look.check_mark);
        box->setFixedSize(w, h);
        place(box, field_id, x, y);
        return;
    }

    if (has(id, "dollar") || has(id, "_charges_d")) {
        // The padding is on the side where the two halves of an amount meet. Dollars are pushed
        // right and cents left, so they read as one number across the printed divider.
        QLineEdit* input = make_text_input(FormLineEdit::Look::Money, metrics, 0, 2);
        input->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        input->setFixedSize(w, h);
        place(input, field_id, x, y);
        return;
    }

    if (has(id, "cent") || has(id, "_charges_c")) {
        QLineEdit* input = make_text_input(FormLineEdit::Look::Money, metrics, 2, 0);
        input->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        input->setFixedSize(w, h);
        place(input, field_id, x, y);
        return;
    }

    if (is_service_to_date_line_1_or_2(id)) {
        QLineEdit* input = make_text_input(FormLineEdit::Look::Date, metrics);
        input->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // 20 wider and moved 10 to the left, which keeps the centre in place: a field 150 wide at
        // x 200 becomes 170 wide at x 190, and both have their middle at 275.
        input->setFixedSize(w + 20, h);
        make_date_input(input, field_id, false);
        // editingFinished comes with Return and when the focus leaves, so the date is spaced out
        // once it is complete and not while it is being typed.
        connect(input, &QLineEdit::editingFinished, this, [this, input] { lay_out_typed_service_date(input); });
        place(input, field_id, x - 10, y);
        return;
    }

    QLineEdit* input = make_text_input(FormLineEdit::Look::General, metrics);
    int width = w;
    // Dates in these two boxes get extra width on the right only; their left edge stays where the
    // field list puts it.
    if (has(id, "_18_") && has(id, "date"))
        width = w + 25;
    else if (has(id, "_16_") && has(id, "date"))
        width = w + 15;
    input->setFixedSize(width, h);
    input->setAlignment(general_alignment(id));
    if (has(id, "_24d_") && has(id, "cpt_hcpcs")) {
        // The fee lookup needs this input's field id, which _install_focus_tracking sets later in
        // the same load, before a code can be chosen.
        _add_code_completer(input, QStringLiteral("CPT"));
    } else if (is_box21_cell(id)) {
        // A whole code ("E11.9", typed or chosen) goes into the row's two cells.
        input->setProperty(kFieldIdProperty, field_id);
        _add_code_completer(input, QStringLiteral("ICD10"));
        connect(input, &QLineEdit::editingFinished, this, [this, input] { split_diagnosis(input); });
    }
    // Comes after the general alignment is set and leaves it alone; the call only adds the date
    // properties and the cursor shape.
    if (is_calendar_date(id))
        make_date_input(input, field_id, true);
    if (has(id, "_3_") && has(id, "birth"))
        y += 2;
    place(input, field_id, x, y);
}

void PDFFormView::add_header_carrier_inputs(const TextMetrics& metrics)
{
    for (const HeaderCarrierField& carrier : HeaderCarrierFields::all()) {
        // These ids come from the fixed table, not from the PDF, so header values load and save
        // under the same keys whatever names the PDF uses.
        const QString field_id = QLatin1String(carrier.form_id);
        QLineEdit* input = make_text_input(FormLineEdit::Look::General, metrics);
        input->setFixedSize(static_cast<int>(kScale * carrier.width), static_cast<int>(kScale * carrier.height));
        place(input, field_id, kScale * carrier.x, kScale * carrier.y);
    }
}

void PDFFormView::add_service_date_inputs(const TextMetrics& metrics)
{
    for (const ServiceDateInput& date : kServiceDateInputs) {
        const QString field_id = QLatin1String(date.id);
        QLineEdit* input = make_text_input(FormLineEdit::Look::Date, metrics);
        input->setFixedSize(kServiceDateWidth, kServiceDateHeight);
        make_date_input(input, field_id, true);
        connect(input, &QLineEdit::editingFinished, this, [this, input] { lay_out_typed_service_date(input); });
        place(input, field_id, date.x, date.y);
    }
}

// Fills m_completion_codes from the store. The completers are built from it and fill_default_fee
// looks prices up in it, so a change to its keys affects both.
void PDFFormView::load_completion_codes()
{
    try {
        m_completion_codes = Json::object();
        if (m_database) {
            Json procedures = m_database->get_custom_codes("CPT");
            // HCPCS codes are joined to the CPT list because both are entered in the same column;
            // an input of type "CPT" therefore offers both kinds.
            for (const Json& code : m_database->get_custom_codes("HCPCS"))
                procedures.push_back(code);
            m_completion_codes["CPT"] = procedures;
            m_completion_codes["ICD10"] = m_database->get_custom_codes("ICD10");
        }
    } catch (const std::exception& e) {
        print_line(QStringLiteral("Error setting up code completer: ") + QString::fromUtf8(e.what()));
        // Back to an empty object, so that a failure halfway leaves no partial lists. The form
        // still opens, with inputs that offer no completion.
        m_completion_codes = Json::object();
    }
}

void PDFFormView::refresh_code_completion()
{
    load_completion_codes();
    for (const auto& [field_id, widget] : m_field_widgets) {
        auto* input = qobject_cast<QLineEdit*>(widget);
        // The property is set even when there was nothing to offer, so an input that had no
        // completer because its list was empty gets one here once codes exist.
        if (!input || !input->property(kCompletionTypeProperty).isValid())
            continue;
        if (QCompleter* old = input->completer()) {
            // QLineEdit deletes a completer it owns when another one is set; delete only one it
            // does not, so no deletion is posted for a completer that is already gone.
            const QPointer<QCompleter> guard(old);
            input->setCompleter(nullptr);
            if (guard)
                guard->deleteLater();
        }
        _add_code_completer(input, input->property(kCompletionTypeProperty).toString());
    }
}

void PDFFormView::fill_inputs(const Json& data)
{
    std::vector<std::string> ids;
    ids.reserve(m_field_widgets.size());
    for (const auto& pair : m_field_widgets)
        ids.push_back(pair.first.toStdString());
    // Every box the claim holds a value for, under whichever key scheme it was stored.
    const Json values = ClaimFormValues::values_for_inputs(data, ids);
    for (const auto& [field_id, widget] : m_field_widgets) {
        const auto it = values.find(field_id.toStdString());
        // An input without a stored value stays as it was built, which is empty or unchecked. This
        // relies on fill_inputs being called on freshly laid inputs.
        if (it == values.end())
            continue;
        if (auto* box = qobject_cast<FormCheckBox*>(widget))
            box->setChecked(is_checked_value(*it));
        else if (auto* input = qobject_cast<FormLineEdit*>(widget))
            input->show_value(text_of(*it));
    }
}

QLineEdit* PDFFormView::input_of(const QString& field_id) const
{
    // Compares ids exactly, case included, and gives null for an unknown id as well as for a
    // widget that is not a line edit.
    for (const auto& [id, widget] : m_field_widgets)
        if (id == field_id)
            return qobject_cast<QLineEdit*>(widget);
    return nullptr;
}

void PDFFormView::fill_default_fee(QLineEdit* code_input, const QString& code)
{
    // page1_0_24d_{n}_procedures... -> the charge cells of line n, filled only when both are empty.
    static const QRegularExpression line_of(QStringLiteral("_24d_(\\d)_"));
    const QRegularExpressionMatch line = line_of.match(code_input->property(kFieldIdProperty).toString());
    if (!line.hasMatch())
        return;
    const auto it = m_completion_codes.find("CPT");
    if (it == m_completion_codes.end())
        return;
    // Looked up in the joined CPT and HCPCS list. No fee means that the charge cells are left as
    // they are.
    const std::optional<Money> fee = NewClaimPrefill::default_fee(*it, code);
    const QString prefix = QStringLiteral("page1_0_24f_%1_charges_").arg(line.captured(1));
    QLineEdit* dollars = input_of(prefix + QStringLiteral("dollars"));
    QLineEdit* cents = input_of(prefix + QStringLiteral("cents"));
    // Both cells have to exist and be blank before either is written; filling one beside an amount
    // the clerk typed would mix two prices.
    if (!fee || !dollars || !cents || !dollars->text().trimmed().isEmpty() || !cents->text().trimmed().isEmpty())
        return;
    // Whole dollars and the remainder, with the cents padded to two digits: 12505 gives "125" and
    // "05".
    dollars->setText(QString::number(fee->cents() / 100));
    cents->setText(QString::number(fee->cents() % 100).rightJustified(2, QLatin1Char('0')));
}

// Puts in suggested values without overwriting: an input with text and a box that is already
// checked are left alone, and empty suggestions are skipped. For a check box any text that is not
// empty means checked.
void PDFFormView::prefill(const Json& values)
{
    if (!values.is_object())
        return;
    for (const auto& [field_id, widget] : m_field_widgets) {
        const auto it = values.find(field_id.toStdString());
        if (it == values.end() || !it->is_string() || it->get<std::string>().empty())
            continue;
        if (auto* box = qobject_cast<FormCheckBox*>(widget)) {
            if (!box->isChecked())
                box->setChecked(true);
        } else if (auto* input = qobject_cast<FormLineEdit*>(widget); input && input->text().trimmed().isEmpty()) {
            input->show_value(qs(it->get<std::string>()));
        }
    }
    // Filled in, not typed: the claim starts out unchanged unless the clerk had typed already.
    if (!m_edited)
        m_unchanged_data = _get_form_data();
}

void PDFFormView::split_diagnosis(QLineEdit* cell)
{
    const QString cell_id = cell->property(kFieldIdProperty).toString();
    // Takes the row's two cell ids from the cell's own id and the two halves from its text. The
    // text stays as typed when the id belongs to no row or the text does not split.
    const auto row = DiagnosisCells::row_of(cell_id.toStdString());
    const auto split = DiagnosisCells::split(cell->text().toStdString());
    if (!row || !split)
        return;
    QLineEdit* left = nullptr;
    QLineEdit* right = nullptr;
    for (const auto& [id, widget] : m_field_widgets) {
        if (id.toStdString() == row->left)
            left = qobject_cast<QLineEdit*>(widget);
        else if (id.toStdString() == row->right)
            right = qobject_cast<QLineEdit*>(widget);
    }
    // Both cells are found before either is written, because writing the first half alone would
    // lose the rest of the code.
    if (!left || !right)
        return;
    // One of the two is the cell the code was typed into, so its text shrinks to its own half.
    // setText does not count as an edit, which keeps a stored code that is split on leaving from
    // marking the claim as changed.
    left->setText(qs(split->left));
    right->setText(qs(split->right));
}

void PDFFormView::lay_out_typed_service_date(QLineEdit* input)
{
    const QString field_id = input->property(kFieldIdProperty).toString();
    const QDate date = CalendarDate::from_typed(input->text());
    // Text that is no date is left as typed; nothing is cleared or corrected.
    if (!date.isValid())
        return;
    const QString spaced = CalendarDate::spaced(field_id, date);
    // Set only when it differs, since setText moves the cursor to the end and drops the undo
    // history.
    if (spaced != input->text())
        input->setText(spaced);
}

CodeCompleter* PDFFormView::_add_code_completer(QLineEdit* input, const QString& code_type)
{
    // Set before anything can return early, so that refresh_code_completion finds this input later
    // even if no completer is made now.
    input->setProperty(kCompletionTypeProperty, code_type);
    try {
        const auto it = m_completion_codes.find(code_type.toStdString());
        if (it == m_completion_codes.end())
            return nullptr;
        const QStringList entries = CodeCompleter::entries(*it);
        if (entries.isEmpty())
            return nullptr;
        auto* completer = new CodeCompleter(entries, input);
        // Text put in by code raises no textEdited, so the choice itself has to be reported as an
        // edit. This goes for the fee and the split below too, which both use setText.
        connect(completer, &CodeCompleter::code_chosen, this, &PDFFormView::note_edit);
        if (code_type == QLatin1String("CPT"))
            connect(completer, &CodeCompleter::code_chosen, this,
                    [this, input](const QString& code) { fill_default_fee(input, code); });
        // A whole diagnosis code ("E11.9") chosen goes into the row's two cells.
        if (code_type == QLatin1String("ICD10"))
            connect(completer, &CodeCompleter::code_chosen, this, [this, input] { split_diagnosis(input); });
        return completer;
    } catch (const std::exception& e) {
        print_line(QStringLiteral("Error setting up code completer: ") + QString::fromUtf8(e.what()));
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Zoom

void PDFFormView::_zoom_in()
{
    // The limit is tested before the step. Starting from 75 the levels run 85, 95 and so on to
    // 195, which is still below 200, so the last step leads to 205.
    if (m_zoom_level < 200) {
        m_zoom_level += 10;
        _apply_zoom();
    }
}

void PDFFormView::_zoom_out()
{
    // Tested before the step as well: from 75 the levels go 65, 55 and then 45, where the test
    // stops any further step.
    if (m_zoom_level > 50) {
        m_zoom_level -= 10;
        _apply_zoom();
    }
}

void PDFFormView::_apply_zoom()
{
    // Qt 5.15 folds high-quality antialiasing into Antialiasing (the old hint is a no-op).
    m_view->resetTransform();
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const double factor = m_zoom_level / 100.0;
    // scale() multiplies onto the current transform. Because that was reset above, the factor is
    // absolute: level 75 gives 0.75 however often this runs.
    m_view->scale(factor, factor);
    m_view->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Form data

Json PDFFormView::_get_form_data() const
{
    // Gives every laid input a key, with empty text for an empty input or an unknown kind of
    // widget. Two snapshots of the same form thus have the same keys, and comparing them shows
    // changes of value alone.
    Json data = Json::object();
    for (const auto& [field_id, widget] : m_field_widgets) {
        QString value;
        if (auto* box = qobject_cast<FormCheckBox*>(widget))
            value = box->value();
        else if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isCheckable())
            value = button->isChecked() ? QStringLiteral("X") : QString();
        else if (auto* input = qobject_cast<QLineEdit*>(widget))
            value = input->text();
        data[field_id.toStdString()] = value.toStdString();
    }
    return data;
}

PDFFormView::FieldFill PDFFormView::fill_field(const QString& field_id, const QString& text)
{
    for (const auto& [id, widget] : m_field_widgets) {
        // Case is ignored here, unlike in input_of, and the first match ends the search.
        if (id.compare(field_id, Qt::CaseInsensitive) != 0)
            continue;
        if (auto* input = qobject_cast<QLineEdit*>(widget))
            input->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->setCurrentText(text);
        else
            return FieldFill::NotText;
        // Setting the text from code raises no edit signal, so it is reported by hand and the
        // claim counts as changed.
        note_edit();
        QPointer<QWidget> filled(widget);
        // The focus moves after 50 ms, once the current event is over. The form may have been
        // reloaded by then, so the input is held by a QPointer, which turns null when the input is
        // deleted.
        QTimer::singleShot(50, this, [this, filled] {
            if (!filled)
                return;
            filled->setFocus();
            // Kept in step with the focus, so that the next Tab goes on from the filled input.
            const int position = m_tab_order_widgets.indexOf(filled.data());
            if (position >= 0)
                m_current_tab_index = position;
        });
        return FieldFill::Filled;
    }
    return FieldFill::NoSuchField;
}

// Looks for the exact id first and only then for a similar one, so a loose match cannot take a
// value meant for an existing id. Unlike fill_field it does not report an edit, so a change made
// here alone does not count as unsaved.
void PDFFormView::set_field_value(const QString& field_id, const QString& value)
{
    auto put = [&value](QWidget* widget) {
        if (auto* input = qobject_cast<QLineEdit*>(widget))
            input->setText(value);
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setText(value);
    };
    for (const auto& [id, widget] : m_field_widgets) {
        if (id == field_id) {
            put(widget);
            return;
        }
    }
    auto normalised = [](const QString& id) {
        QString text = id.toLower();
        int start = 0;
        while (start < text.size() && text[start] == QLatin1Char('_'))
            ++start;
        return text.mid(start);
    };
    // Both ids are lower-cased and lose their leading underscores: "__Box_2" becomes "box_2" and
    // is found inside "page1_box_2_name". The first input laid that contains it wins, so a short
    // fragment can fit several.
    const QString wanted = normalised(field_id);
    for (const auto& [id, widget] : m_field_widgets) {
        if (normalised(id).contains(wanted)) {
            put(widget);
            return;
        }
    }
}

void PDFFormView::show_patient_name(const QString& display_name)
{
    if (display_name.isEmpty())
        m_form_patient_label->clear();
    else
        m_form_patient_label->setText(QStringLiteral("Patient: ") + display_name);
}

QString PDFFormView::_get_patient_name_from_form() const
{
    return ClaimPatientName::from_form_data(_get_form_data());
}

QString PDFFormView::_get_next_record_name(const QString& base_name)
{
    return ClaimNames::next_free(base_name, taken_claim_names());
}

QSet<QString> PDFFormView::taken_claim_names()
{
    // Read from the store at each call, so names taken since the form was opened are counted as
    // well.
    return m_database ? ClaimSaveRule::names_of(m_database->get_records()) : QSet<QString>();
}

// ---------------------------------------------------------------------------------------------
// Saving

QString PDFFormView::to_json_text(const Json& value)
{
    // Writes compact text on one line. Bytes that are not valid UTF-8 are replaced, where the
    // default handler would throw in the middle of a save.
    return qs(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string PDFFormView::current_patient_id() const
{
    return member_text(m_current_template, "id").toStdString();
}

void PDFFormView::report_save_failure(const QString& what, const std::string& reason)
{
    UserDialogs::critical(this, QStringLiteral("Error"),
                          QStringLiteral("Failed to save %1: %2").arg(what, QString::fromStdString(reason)));
}

bool PDFFormView::_create_patient(const QString& name)
{
    Json patient = NewPatientRecord::for_form(name);
    if (m_database) {
        Saved<Json> stored = m_database->add_template(patient);
        if (!stored.written) {
            report_save_failure(QStringLiteral("patient"), stored.written.reason);
            return false;
        }
        // The view goes on with the copy the store returned, since current_patient_id and the
        // claims filed next take the patient's id from it.
        patient = std::move(stored.value);
    }
    m_current_template = patient;
    // A new patient has no claim yet, so the open one is dropped. A caller that wants to keep it
    // has to copy it beforehand, as recreate_missing_patient does.
    m_current_record = Json();
    emit template_saved(to_json_text(patient));
    return true;
}

// The gate before an update or a template: false means that nothing may be stored. A blank form
// asks for a name and creates the patient; any other form checks that its patient still exists.
bool PDFFormView::ensure_patient_for_save()
{
    if (!is_blank_form())
        return recreate_missing_patient();
    const std::optional<QString> answer = UserDialogs::instance().text_input(
        this, QStringLiteral("Create Patient"), QStringLiteral("Patient Name (Last, First MI):"), QString());
    if (!answer || answer->trimmed().isEmpty())
        return false;
    return _create_patient(answer->trimmed());
}

// A claim is never filed under a patient that is no longer stored (deleted in the browser while
// the claim was open): the clerk recreates the patient from Box 2, or nothing is saved.
bool PDFFormView::recreate_missing_patient()
{
    const std::string patient_id = current_patient_id();
    // Without a database or an id there is nothing to look up, and the save goes on.
    if (!m_database || patient_id.empty() || m_database->get_template(patient_id))
        return true;
    // The name comes from the form first, because that is what the clerk sees, then from the
    // loaded patient, and last from a fixed word, so the question below always shows a name.
    QString name = _get_patient_name_from_form();
    if (name.isEmpty())
        name = member_text(m_current_template, "name").trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    const std::optional<int> answer = UserDialogs::instance().choose(
        this, QStringLiteral("Patient Not Found"),
        QStringLiteral("The patient of this claim no longer exists.\n\nRecreate the patient '%1' from Box 2 "
                       "and file the claim there?")
            .arg(name),
        {QStringLiteral("Recreate Patient")});
    // Index 0 is the one choice offered. An empty optional also compares unequal to 0, so closing
    // the dialog counts as a refusal.
    if (answer != 0)
        return false;
    // A copy, not a reference, because _create_patient empties m_current_record.
    const Json open_claim = m_current_record;
    _create_patient(name);
    // The open claim stays open: an update files it under the recreated patient.
    m_current_record = open_claim;
    return true;
}

// Passes the open claim's stored data along with the inputs, so the merge can take account of
// stored keys for which this form has no input.
Json PDFFormView::data_to_store() const
{
    static const Json none = Json::object();
    // Points either to the shared empty object or into m_current_record, which avoids copying the
    // stored data. The pointer is good as long as the record is not replaced.
    const Json* stored = &none;
    if (m_current_record.is_object()) {
        const auto it = m_current_record.find("data");
        if (it != m_current_record.end() && it->is_object())
            stored = &*it;
    }
    return ClaimFormValues::merged_for_save(*stored, _get_form_data());
}

void PDFFormView::remember_saved_claim(const Json& claim)
{
    m_current_record = claim;
    // The baseline moves to what the inputs show at this moment, so this has to run before
    // anything else changes them.
    m_unchanged_data = _get_form_data();
    m_edited = false;
    emit record_saved(to_json_text(claim));
}

bool PDFFormView::has_unsaved_changes() const
{
    // The flag and the comparison catch different cases. A date that is only laid out anew changes
    // the text but sets no flag; an edit that was typed and taken back sets the flag but leaves
    // the text equal. Neither counts as unsaved.
    return m_edited && !m_field_widgets.empty() && _get_form_data() != m_unchanged_data;
}

void PDFFormView::mark_unchanged()
{
    m_unchanged_data = _get_form_data();
    m_edited = false;
}

void PDFFormView::note_edit()
{
    m_edited = true;
}

bool PDFFormView::add_claim_and_announce(Json claim, const QString& what, const QString& title, const QString& text)
{
    if (m_database) {
        // The claim is moved into the store and must not be read again until the stored copy
        // replaces it below. On failure the function returns first, with the open claim and the
        // baseline untouched.
        Saved<Json> stored = m_database->add_record(std::move(claim));
        if (!stored.written) {
            report_save_failure(what, stored.written.reason);
            return false;
        }
        claim = std::move(stored.value);
    }
    remember_saved_claim(claim);
    // Shown after the claim is remembered: the message box runs its own event loop, and whatever
    // happens there already finds the saved state.
    UserDialogs::info(this, title, text);
    return true;
}

void PDFFormView::_save_as_new()
{
    // Read before the patient is settled, since a blank form needs this name to create one.
    QString name = _get_patient_name_from_form();
    if (is_blank_form()) {
        if (name.isEmpty()) {
            UserDialogs::warning(this, QStringLiteral("Patient Name Required"),
                                 QStringLiteral("Please fill in the patient name in Box 2 before saving."));
            return;
        }
        if (!_create_patient(name))
            return;
    } else if (!recreate_missing_patient()) {
        return;
    }
    // Built after the patient is settled, because the claim takes over the patient's details. On a
    // form that was blank, creating the patient has also dropped the open record, so the inputs
    // are merged with nothing.
    const Json claim =
        ClaimSaveRule::new_claim(name, m_current_record, m_current_template, data_to_store(), taken_claim_names());
    add_claim_and_announce(claim, QStringLiteral("claim"), QStringLiteral("Saved"),
                           QStringLiteral("Claim '%1' saved successfully!").arg(member_text(claim, "name")));
}

// Has three outcomes: no claim open stores a numbered one, an open claim found in the store is
// updated, and an open claim not found is stored as a new one. True means that the work was kept
// in one of these ways.
bool PDFFormView::_update_record()
{
    if (!ensure_patient_for_save())
        return false;
    const Json data = data_to_store();
    const std::string patient_id = current_patient_id();
    if (!m_current_record.is_object()) {
        // The count of the patient's stored claims goes into the new claim's number; without a
        // database it is 0.
        const int count = m_database ? m_database->get_record_count(patient_id) : 0;
        return add_claim_and_announce(ClaimSaveRule::numbered_claim(count, patient_id, data), QStringLiteral("claim"),
                                      QStringLiteral("Saved"), QStringLiteral("Claim saved successfully!"));
    }

    const std::string claim_id = member_text(m_current_record, "id").toStdString();
    std::optional<Json> updated;
    if (m_database && !claim_id.empty()) {
        // There are two answers in one result: "written" tells whether the store worked, the
        // optional inside whether the claim was there. A failure stops here with the form
        // unchanged, while a missing claim goes on to the branch below.
        Saved<std::optional<Json>> stored =
            m_database->update_record(claim_id, ClaimSaveRule::update_changes(m_current_record, patient_id, data));
        if (!stored.written) {
            report_save_failure(QStringLiteral("claim"), stored.written.reason);
            return false;
        }
        updated = std::move(stored.value);
    }
    if (!updated) {
        // The open claim was deleted meanwhile (or never stored): the work is kept as a new claim
        // rather than reporting an update that wrote nothing.
        const Json claim =
            ClaimSaveRule::replacement_for_missing(m_current_record, patient_id, data, taken_claim_names());
        return add_claim_and_announce(
            claim, QStringLiteral("claim"), QStringLiteral("Saved"),
            QStringLiteral("The open claim no longer exists in the store.\nClaim '%1' saved as a new claim.")
                .arg(member_text(claim, "name")));
    }
    remember_saved_claim(
        ClaimSaveRule::after_update(m_current_record, data, *updated, is_blank_form() ? std::string() : patient_id));
    UserDialogs::info(this, QStringLiteral("Updated"), QStringLiteral("Claim updated successfully!"));
    return true;
}

void PDFFormView::_save_as_template()
{
    // The patient is settled before the name is asked for, so the clerk does not type a name for a
    // template that then cannot be filed.
    if (!ensure_patient_for_save())
        return;
    const std::optional<QString> answer = UserDialogs::instance().text_input(
        this, QStringLiteral("Save as Template"), QStringLiteral("Template Name:"),
        ClaimSaveRule::suggested_template_name(m_current_record, m_current_template));
    if (!answer || answer->isEmpty())
        return;
    const Json claim = ClaimSaveRule::template_claim(*answer, current_patient_id(), data_to_store());
    add_claim_and_announce(claim, QStringLiteral("template"), QStringLiteral("Saved"),
                           QStringLiteral("Template '%1' saved successfully!").arg(*answer));
}

// ---------------------------------------------------------------------------------------------
// Focus tracking, tab cycle and dates

void PDFFormView::_install_focus_tracking()
{
    for (const auto& [field_id, widget] : m_field_widgets) {
        // An id set while the input was laid is kept; the others get theirs here. Without it the
        // event filter would report no focus for an input.
        if (!widget->property(kFieldIdProperty).isValid())
            widget->setProperty(kFieldIdProperty, field_id);
        widget->installEventFilter(this);
        // Only the clerk's own edits change the claim: laying a stored date out in its cells
        // or splitting a stored code when an input loses the focus is no edit.
        if (auto* input = qobject_cast<QLineEdit*>(widget))
            connect(input, &QLineEdit::textEdited, this, &PDFFormView::note_edit);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            connect(button, &QAbstractButton::clicked, this, &PDFFormView::note_edit);
    }
    // The canvas outlives a load, so this runs again for the same object. Qt keeps one entry per
    // filter object, and events are not handled twice.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    _setup_tab_order();
}

void PDFFormView::_setup_tab_order()
{
    std::vector<QString> ids;
    ids.reserve(m_field_widgets.size());
    for (const auto& pair : m_field_widgets)
        ids.push_back(pair.first);
    // The order follows from the ids alone, and every load of a field list lays the same ids:
    // matching them against the order's fragments again took 18 % of load_form's instructions
    // (bench/form_load under callgrind).
    if (ids != m_tab_order_ids) {
        m_tab_order_indices = FormTabOrder::order(ids);
        m_tab_order_ids = std::move(ids);
    }
    // The indices may be reused, but the pointers never are: each load creates new inputs, and the
    // old ones are deleted.
    m_tab_order_widgets.clear();
    for (int index : m_tab_order_indices)
        m_tab_order_widgets.append(m_field_widgets[static_cast<size_t>(index)].second);
    m_current_tab_index = 0;
    if (!m_tab_order_widgets.isEmpty())
        m_first_focus_timer->start();
}

void PDFFormView::focus_tab_index(int index)
{
    const int count = m_tab_order_widgets.size();
    if (count == 0)
        return;
    // Wraps round at both ends. The remainder of a negative number is negative in C++, hence the
    // added count: with 5 inputs, -1 gives -1 + 5 = 4, the last one, and 5 gives 0.
    m_current_tab_index = ((index % count) + count) % count;
    QWidget* widget = m_tab_order_widgets[m_current_tab_index];
    focus_input(widget, Qt::TabFocusReason);
    _scroll_to_widget(widget);
}

void PDFFormView::focus_input(QWidget* widget, Qt::FocusReason reason)
{
    // An input inside the scene only receives keys while the canvas holds the keyboard focus.
    if (!m_view->hasFocus())
        m_view->setFocus(reason);
    widget->setFocus(reason);
}

void PDFFormView::_tab_to_next()
{
    focus_tab_index(m_current_tab_index + 1);
}

void PDFFormView::_tab_to_prev()
{
    focus_tab_index(m_current_tab_index - 1);
}

void PDFFormView::_scroll_to_widget(QWidget* widget)
{
    if (!widget)
        return;
    // Keeps a margin of 50 around the input, so it does not end up right at the edge. A widget
    // outside the scene has no proxy and is left alone.
    if (QGraphicsProxyWidget* proxy = widget->graphicsProxyWidget())
        m_view->ensureVisible(proxy, 50, 50);
}

// Sees events before the watched widget does. Returning true ends an event here; the other cases
// only take note and let the widget handle it as usual.
bool PDFFormView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            // Tab moves on from the input it was pressed in, whatever input last reported focus.
            const int index = m_tab_order_widgets.indexOf(qobject_cast<QWidget*>(watched));
            // The canvas and its viewport are watched too but are not in the list; a Tab pressed
            // there moves on from the current index.
            if (index >= 0)
                m_current_tab_index = index;
            if (key == Qt::Key_Backtab)
                _tab_to_prev();
            else
                _tab_to_next();
            // Swallowed, because Qt would otherwise move the focus a second time, in its own order
            // instead of the paper form's.
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        // A pop-up (the completion list, a context menu) takes the keyboard from the canvas;
        // passed on, the canvas would take the focus from the input the pop-up belongs to, and
        // the completion list would close at the next key.
        if (watched == m_view && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return true;
        break;
    case QEvent::FocusIn: {
        const QVariant field_id = watched->property(kFieldIdProperty);
        auto* widget = qobject_cast<QWidget*>(watched);
        // The canvas and its viewport carry no field id, so their focus events are not reported as
        // a field.
        if (field_id.isValid() && widget) {
            emit field_focused(field_id.toString(), widget);
            const int index = m_tab_order_widgets.indexOf(widget);
            if (index >= 0)
                m_current_tab_index = index;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* input = qobject_cast<QLineEdit*>(watched);
        if (const int index = m_tab_order_widgets.indexOf(qobject_cast<QWidget*>(watched)); index >= 0)
            m_current_tab_index = index;
        if (input && input->property(kDateProperty).toBool()) {
            // A single press opens the calendar for an empty date only, so a filled one can be
            // clicked to correct it by hand. A double click opens it over a filled date too, where
            // the input was made for that.
            if (event->type() == QEvent::MouseButtonPress)
                _handle_date_click(static_cast<QMouseEvent*>(event), input);
            else if (input->property(kDoubleClickCalendarProperty).toBool())
                QTimer::singleShot(0, this, [this, guard = QPointer<QLineEdit>(input)] {
                    if (guard)
                        _show_simple_calendar(guard);
                });
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PDFFormView::_handle_date_click(QMouseEvent*, QLineEdit* input)
{
    // The input handles the press itself first (placing the cursor); an empty date then opens
    // the calendar once the press is over.
    QTimer::singleShot(0, this, [this, guard = QPointer<QLineEdit>(input)] {
        // Tested when the timer fires, not at the press: the input may be gone or filled by then.
        if (guard && guard->text().trimmed().isEmpty())
            _show_simple_calendar(guard);
    });
}

void PDFFormView::_show_simple_calendar(QLineEdit* input)
{
    if (!input)
        return;
    // exec() runs its own event loop, in which the form can be reloaded and this input deleted.
    // The guard is therefore checked again before the input is used.
    QPointer<QLineEdit> guard(input);
    DateCalendarDialog dialog(input->text(), this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (!guard)
        return;
    if (accepted) {
        const QString field_id = guard->property(kFieldIdProperty).toString();
        // Spaced for this field, just as a typed date is by lay_out_typed_service_date. setText
        // raises no edit signal, so the edit is reported on the next line.
        guard->setText(DateCalendarDialog::spaced_text(field_id, dialog.selected_date()));
        note_edit();
    }
    // Done after a cancelled dialog as well, so the clerk can type on in the same input either
    // way.
    take_keyboard_back(guard);
}

void PDFFormView::take_keyboard_back(QLineEdit* input)
{
    // Closing a modal dialog gives the keyboard back to its parent window only where a window
    // manager does so. Without one (and on the offscreen platform) the window stays inactive:
    // the next click focuses no input, no focus report arrives, and Tab moved on from the input
    // that had the focus before the calendar, so the clerk's next Tab stayed in the date box.
    if (QWidget* top = window())
        top->activateWindow();
    const int index = m_tab_order_widgets.indexOf(input);
    if (index >= 0)
        m_current_tab_index = index;
    // Goes through focus_input because the canvas has to hold the keyboard before an input inside
    // the scene can receive keys.
    focus_input(input, Qt::OtherFocusReason);
}
