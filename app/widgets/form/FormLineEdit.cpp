/*
 * Keeps a text input see-through over a picture by painting its own background before QLineEdit
 * draws the text. Focus and hover choose that background; without focus, a value that splits into
 * parts is drawn part by part instead of by QLineEdit. Edits are flattened to one line as they
 * arrive, while text set by code is taken as it is.
 */
#include "widgets/form/FormLineEdit.h"

#include "print/FieldCells.h"
#include "print/PrintFieldMap.h"

#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QPainter>
#include <QRegularExpression>

FormLineEdit::FormLineEdit(Look look, const QFont& font, const QColor& text_colour, QWidget* parent)
    : QLineEdit(parent), m_look(look)
{
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);
    set_look(font, text_colour);
    // Pasting, dropping and typing all arrive as edits; code that sets a value does not.
    connect(this, &QLineEdit::textEdited, this, &FormLineEdit::flatten_edit);
}

void FormLineEdit::set_look(const QFont& font, const QColor& text_colour)
{
    setFont(font);
    QPalette colours = palette();
    // All three groups are set because Qt switches group when the window loses activation or the
    // input is disabled; a group left out would bring back its own background and text colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::transparent);
        colours.setColor(group, QPalette::Window, Qt::transparent);
        colours.setColor(group, QPalette::Text, text_colour.isValid() ? text_colour : QColor(Qt::black));
    }
    setPalette(colours);
}

QString FormLineEdit::one_line(const QString& text)
{
    // CRLF stands first so that it counts as one break: "a", CRLF, "b" becomes "a b" with one
    // space, not two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\t\\x{2028}\\x{2029}]"));
    QString flat = text;
    return flat.replace(breaks, QStringLiteral(" "));
}

void FormLineEdit::flatten_edit()
{
    const QString raw = text();
    const QString flat = one_line(raw);
    if (flat == raw)
        return;
    // The text left of the cursor is flattened by itself, since a CRLF shrinks by one: with the
    // cursor after "12" and a CRLF, position 4 becomes 3.
    const int cursor = one_line(raw.left(cursorPosition())).size();
    // setText raises textChanged but not textEdited, so this slot does not call itself.
    setText(flat);
    setCursorPosition(cursor);
}

void FormLineEdit::show_value(const QString& value)
{
    setText(value);
    setCursorPosition(0);
}

void FormLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the box shows the start of a long value again. A pop-up or another window taking
    // the keyboard for a moment leaves the cursor where the clerk was typing.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
}

QFont FormLineEdit::text_font(const QStringList& font_families, int font_px, bool bold, bool italic)
{
    QFont font(font_families.value(0));
    font.setFamilies(font_families);
    font.setPixelSize(font_px);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QColor FormLineEdit::focus_background(Look look)
{
    switch (look) {
    case Look::General:
        return QColor(255, 255, 255, 220);
    case Look::Money:
        return QColor(255, 255, 255, 200);
    case Look::Date:
        return QColor(255, 255, 200, 200);
    }
    return Qt::transparent;
}

QColor FormLineEdit::current_background() const
{
    if (hasFocus())
        return focus_background(m_look);
    if (m_hover)
        return hover_background();
    return Qt::transparent;
}

void FormLineEdit::paintEvent(QPaintEvent* event)
{
    {
        // This painter has to be gone before QLineEdit::paintEvent opens its own on the same
        // widget, hence the inner block.
        QPainter painter(this);
        const QColor background = current_background();
        if (background.alpha() > 0)
            painter.fillRect(rect(), background);
        if (hasFocus() && m_look == Look::General) {
            painter.setPen(QPen(QColor(0x4a, 0x90, 0xd9), 1));
            // A 1-pixel pen draws one pixel past the rectangle's width and height, so a 100-pixel
            // input needs 99 to keep its right and bottom edges in view.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (paint_cells(painter))
            return;
    }
    QLineEdit::paintEvent(event);
}

bool FormLineEdit::paint_cells(QPainter& painter) const
{
    // While the clerk edits, the text shows as typed; otherwise a date (or an area code) shows
    // each part in its printed cell, as it prints.
    if (hasFocus())
        return false;
    const QGraphicsProxyWidget* proxy = graphicsProxyWidget();
    const QVariant field_id = property("field_id");
    if (!proxy || !field_id.isValid())
        return false;
    const std::vector<FieldCells::Part> parts = FieldCells::parts(field_id.toString().toStdString(), text());
    if (parts.empty())
        return false;
    const double scale = PrintFieldMap::kSceneScale;
    const QPointF origin = proxy->scenePos();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    for (const FieldCells::Part& part : parts) {
        // Cells are in the form's coordinates, the painter in the input's: at a scale of 2, a cell
        // at 30 in an input at scene x 50 starts at 60 - 50 = 10.
        const QRectF cell(part.cell.x() * scale - origin.x(), 0, part.cell.width() * scale, height());
        painter.drawText(cell, Qt::AlignCenter, part.text);
    }
    return true;
}

void FormLineEdit::enterEvent(QEvent* event)
{
    m_hover = true;
    update();
    QLineEdit::enterEvent(event);
}

void FormLineEdit::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QLineEdit::leaveEvent(event);
}
