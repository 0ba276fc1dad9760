/*
 * Builds the print dialog and carries out its two outputs, a text-only print and a PDF. The
 * constructor reads the values and their positions once, so preview, print and PDF work from that
 * snapshot and not from later typing on the form. Preview and print share text_layer(), which adds
 * the offsets now in the X and Y boxes, while the PDF is written without them. A PDF can be saved
 * only after set_blank_form() has been given a path. A finished output closes the dialog with
 * accept(); a failure or a cancelled file choice leaves it open for another try.
 */
#include "widgets/form/PrintDialog.h"

#include "print/FormPdfWriter.h"
#include "print/PrinterOffsets.h"
#include "print/TextLayer.h"
#include "printing/TextLayerPrinter.h"
#include "store/Settings.h"
#include "widgets/common/UserDialogs.h"
#include "widgets/common/UserFolders.h"
#include "widgets/common/Styles.h"
#include "widgets/form/FormWidgetValues.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Used twice: for a claim that has no name, and for a PDF whose name field is left empty.
constexpr const char* kDefaultName = "CMS1500_Claim";

// The form page picture of the scene: its largest pixmap item.
QPixmap form_page_of(QGraphicsScene* scene)
{
    QPixmap best;
    if (!scene)
        return best;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item)) {
            const QPixmap candidate = pixmap->pixmap();
            // A null pixmap has area 0, so the first real picture beats the empty start value. The
            // comparison is strict, so on equal areas the one met first stays. For example, a 100
            // x 50 picture (5000) is kept when a 60 x 80 one (4800) follows.
            if (candidate.width() * candidate.height() > best.width() * best.height())
                best = candidate;
        }
    }
    return best;
}

// The button is created without a parent; adding it to a widget's layout gives it to that widget,
// which then deletes it.
QPushButton* make_button(const QString& text, const QString& style)
{
    auto* button = new QPushButton(text);
    button->setStyleSheet(style);
    return button;
}

// The range clamps whatever setValue() receives, so a stored offset beyond kLimit is shown, and
// then used, as the limit itself.
QSpinBox* make_offset_box()
{
    auto* box = new QSpinBox;
    box->setFixedWidth(90);
    box->setRange(-PrinterOffsets::kLimit, PrinterOffsets::kLimit);
    box->setValue(0);
    box->setSuffix(QStringLiteral(" pts"));
    return box;
}

QHBoxLayout* offset_row(const QString& caption, QSpinBox* box)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(caption);
    label->setFixedWidth(60);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(Styles::print_offset_label());
    row->addWidget(label);
    row->addWidget(box);
    row->addStretch();
    return row;
}

} // namespace

PrintDialog::PrintDialog(QWidget* parent, const Json& form_data, const FieldWidgets& widgets, QGraphicsScene* scene,
                         Settings* settings, const QString& claim_name)
    : QDialog(parent), m_scene(scene), m_settings(settings),
      m_claim_name(claim_name.isEmpty() ? QString::fromLatin1(kDefaultName) : claim_name),
      m_form_page(form_page_of(scene)),
      m_open_file([](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    // The inputs come first because they hold what is on screen now. form_data is taken only when
    // they yield no values, and one that is not an object is replaced by an empty object.
    m_values = FormWidgetValues::print_values(widgets);
    if (m_values.empty())
        m_values = form_data.is_object() ? form_data : Json::object();
    // The positions follow the inputs whenever there are any, even if the values fell back to
    // form_data above. Without inputs they are looked up from the values alone, so m_values must
    // be settled before this line.
    m_lookup = widgets.empty() ? PrintFieldMap::saved_lookup(m_values)
                               : PrintFieldMap::build_lookup(FormWidgetValues::placed_fields(widgets));

    setWindowTitle(QStringLiteral("Print / Save CMS-1500"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(14);
    layout->addWidget(build_controls());
    m_preview = new QLabel;
    m_preview->setStyleSheet(Styles::print_preview_frame());
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setToolTip(QStringLiteral("Live Preview: the text layer over the form at the current offsets"));
    layout->addWidget(m_preview, 1);
    resize(360 + int(TextLayer::kPageWidth * kPreviewScale) + 30, 460);

    // Connected only now, because build_controls() already selects a printer: that signal would
    // reach load_offsets_for() before the offset boxes exist, and update_preview() before the
    // preview label does.
    connect(m_printers, &QComboBox::currentTextChanged, this, &PrintDialog::load_offsets_for);
    connect(m_x, QOverload<int>::of(&QSpinBox::valueChanged), this, &PrintDialog::update_preview);
    connect(m_y, QOverload<int>::of(&QSpinBox::valueChanged), this, &PrintDialog::update_preview);
    // The printer was selected before the connection was made, so its offsets are loaded by hand
    // this once.
    load_offsets_for(m_printers->currentText());
    // The boxes signal only a changed value. For a printer whose offsets are 0 and 0 nothing has
    // been drawn yet, so the first preview needs this call.
    update_preview();
}

// Creates the input members that the constructor connects afterwards, so it has to run before
// those connections. The returned column gets its parent when the caller adds it to the dialog's
// layout.
QWidget* PrintDialog::build_controls()
{
    auto* column = new QWidget;
    // The 360 counted for this side in the dialog's width, less its left and right margins of 14
    // each: 332 pixels.
    column->setFixedWidth(360 - 28);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* select = new QLabel(QStringLiteral("Select Printer:"));
    select->setStyleSheet(Styles::print_select_printer_label());
    layout->addWidget(select);
    m_printers = new QComboBox;
    const QStringList names = TextLayerPrinter::printer_names();
    m_printers->addItems(names);
    // indexOf() gives -1 when the default printer is not in the list; the box then stays on its
    // first entry. With no printers at all its text is empty, a case load_offsets_for() and
    // _save_offsets() test for.
    const int preselected = names.indexOf(TextLayerPrinter::default_printer());
    if (preselected >= 0)
        m_printers->setCurrentIndex(preselected);
    layout->addWidget(m_printers);

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setStyleSheet(Styles::print_separator_line());
    layout->addWidget(line);

    auto* text_group = new QGroupBox(QStringLiteral("Text-Only Print  (pre-printed forms)"));
    auto* text_layout = new QVBoxLayout(text_group);
    text_layout->addWidget(new QLabel(
        QStringLiteral("Prints ONLY data on a blank CMS-1500.\nAdjust until text lines up with your form fields.")));
    m_x = make_offset_box();
    m_y = make_offset_box();
    text_layout->addLayout(offset_row(QStringLiteral(u"→  X:"), m_x));
    text_layout->addLayout(offset_row(QStringLiteral(u"↑  Y:"), m_y));
    m_save_settings = make_button(QStringLiteral(u"💾  Save Settings"), Styles::print_grey_button());
    connect(m_save_settings, &QPushButton::clicked, this, &PrintDialog::_save_offsets);
    text_layout->addWidget(m_save_settings);
    m_print = make_button(QStringLiteral(u"🖨  Print Text Only"), Styles::print_red_button());
    connect(m_print, &QPushButton::clicked, this, &PrintDialog::_do_print_text);
    text_layout->addWidget(m_print);
    layout->addWidget(text_group);

    auto* pdf_group = new QGroupBox(QStringLiteral("Save as PDF"));
    auto* pdf_layout = new QVBoxLayout(pdf_group);
    pdf_layout->addWidget(new QLabel(QStringLiteral("Saves filled form as PDF.\nOpens it so you can print\nusing Ctrl+P.")));
    auto* name_row = new QHBoxLayout;
    name_row->addWidget(new QLabel(QStringLiteral("Name:")));
    m_name = new QLineEdit(m_claim_name);
    name_row->addWidget(m_name);
    pdf_layout->addLayout(name_row);
    m_save_pdf = make_button(QStringLiteral(u"💾  Save as PDF"), Styles::print_red_button());
    connect(m_save_pdf, &QPushButton::clicked, this, &PrintDialog::_do_save_pdf);
    pdf_layout->addWidget(m_save_pdf);
    layout->addWidget(pdf_group);

    layout->addStretch();
    auto* close = make_button(QStringLiteral("Close"), Styles::print_grey_button());
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    return column;
}

QPointF PrintDialog::offsets() const
{
    return QPointF(m_x->value(), m_y->value());
}

// Built afresh on each call, so a layer taken earlier does not follow later changes of the offset
// boxes.
TextLayer PrintDialog::text_layer() const
{
    return TextLayer(m_values, m_lookup, offsets());
}

void PrintDialog::load_offsets_for(const QString& printer)
{
    // Starts as 0, 0 and stays so without settings or without a printer, which also clears the
    // offsets of the printer chosen before.
    QPointF saved;
    if (m_settings && !printer.isEmpty())
        saved = PrinterOffsets::read(m_settings->get(PrinterOffsets::kCategory, PrinterOffsets::kMember),
                                     printer.toStdString());
    // int() cuts towards zero, so a stored 2.7 becomes 2 and -2.7 becomes -2. Each box that
    // changes redraws the preview, so a new printer can cause two passes, the first with the new X
    // and the old Y.
    m_x->setValue(int(saved.x()));
    m_y->setValue(int(saved.y()));
}

void PrintDialog::update_preview()
{
    QImage image(int(TextLayer::kPageWidth * kPreviewScale), int(TextLayer::kPageHeight * kPreviewScale),
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill also serves as the paper when there is no form
    // picture.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_form_page.isNull())
        painter.drawPixmap(image.rect(), m_form_page);
    // Scaled only after the form page is drawn, since image.rect() is already in preview pixels.
    // The text layer then paints in points: at 0.75, a text at point 200 lands on pixel 150.
    painter.scale(kPreviewScale, kPreviewScale);
    text_layer().paint(painter);
    // The painter has to let go of the image before it is copied and turned into a pixmap.
    painter.end();
    m_preview_image = image;
    m_preview->setPixmap(QPixmap::fromImage(image));
}

void PrintDialog::_save_offsets()
{
    const QString printer = m_printers->currentText();
    if (printer.isEmpty()) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("No printer is chosen; offsets are kept per printer."));
        return;
    }
    if (!m_settings) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Could not save the print settings."));
        return;
    }
    // set() replaces the whole member, so the stored one is read first and passed through
    // PrinterOffsets::with() along with this printer's pair. set() has already run when save()
    // fails below, and nothing here takes it back.
    const Json member = m_settings->get(PrinterOffsets::kCategory, PrinterOffsets::kMember);
    m_settings->set(PrinterOffsets::kCategory, PrinterOffsets::kMember,
                    PrinterOffsets::with(member, printer.toStdString(), offsets()));
    if (!m_settings->save()) {
        UserDialogs::warning(this, QStringLiteral("Error"),
                             QStringLiteral("Could not save the print settings to ") + m_settings->file_path());
        return;
    }
    UserDialogs::info(this, QStringLiteral("Settings Saved"),
                      QStringLiteral("Offsets for \"%1\" saved: X %2 pts, Y %3 pts.")
                          .arg(printer)
                          .arg(m_x->value())
                          .arg(m_y->value()));
}

void PrintDialog::_do_print_text()
{
    // One layer serves both the print and the field count in the message, so the two agree.
    const TextLayer layer = text_layer();
    const auto outcome = TextLayerPrinter::print(layer, m_printers->currentText(), m_claim_name);
    if (outcome.status == TextLayerPrinter::Status::NotStarted) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Could not start print job."));
        return;
    }
    if (outcome.status == TextLayerPrinter::Status::Failed) {
        UserDialogs::critical(this, QStringLiteral("Print Error"), QStringLiteral("Could not print:\n") + outcome.error);
        return;
    }
    UserDialogs::info(this, QStringLiteral("Printed"),
                      QStringLiteral(u"Sent %1 fields to printer as a single text layer.\n\nUse the Live Preview to "
                                     u"adjust X/Y offset — \nthe entire text layer shifts together.")
                          .arg(layer.field_count()));
    // Reached only after neither failure status was reported. MainWindow::_open_print_dialog()
    // takes the accepted result as the sign to add a line to the claim's history.
    accept();
}

void PrintDialog::_do_save_pdf()
{
    QString name = m_name->text().trimmed();
    if (name.isEmpty())
        name = QString::fromLatin1(kDefaultName);
    static const QRegularExpression extension(QStringLiteral("\\.pdf$"), QRegularExpression::CaseInsensitiveOption);
    // Drops one typed ending in any letter case before the ending is added again, so both "Claim"
    // and "Claim.PDF" are offered as "Claim.pdf".
    name.remove(extension);
    const QString path = UserDialogs::instance().save_file_name(
        this, QStringLiteral("Save PDF"), UserFolders::in_documents(name + ".pdf"), QStringLiteral("PDF Files (*.pdf)"));
    // An empty path means no file was chosen; the dialog stays open and nothing is written.
    if (path.isEmpty())
        return;
    QString error;
    if (!_render_scene_to_pdf(path, &error)) {
        UserDialogs::warning(this, QStringLiteral("Error"), QStringLiteral("Could not save PDF:\n") + error);
        return;
    }
    // The file is written at this point: a missing viewer must not be reported as a failed save.
    if (!m_open_file(path))
        UserDialogs::warning(this, QStringLiteral("PDF Saved"),
                             QStringLiteral("The PDF was saved to:\n%1\n\nNo PDF viewer could open it; open the file "
                                            "from that folder to print it.")
                                 .arg(QDir::toNativeSeparators(path)));
    accept();
}

// error must not be null, as it is written to without a test. The scene is only checked for being
// there; what is written comes from the blank form's path, the values and their positions.
bool PrintDialog::_render_scene_to_pdf(const QString& path, QString* error) const
{
    // The page the form shows, written as a document: the blank form in vectors and the
    // values as text where the inputs show them, not a picture of the scene.
    if (!m_scene || m_blank_form.isEmpty()) {
        *error = QStringLiteral("There is no form to save.");
        return false;
    }
    // Keeps its built-in defaults when there are no settings.
    FormFieldLook look;
    if (m_settings)
        look = FormFieldLook::from_settings(m_settings->get_field_settings("text_field"),
                                            m_settings->get_field_settings("checkbox"));
    std::string reason;
    if (!FormPdfWriter::write(path, m_blank_form, {{m_values, m_lookup}}, look, &reason)) {
        *error = QStringLiteral("%1 could not be written: %2").arg(path, QString::fromStdString(reason));
        return false;
    }
    return true;
}
