/*
 * Draws a see-through checkable button over the form picture without calling the base class to
 * paint. The checked state decides whether the mark is drawn, while keyboard focus and then hover
 * choose the tint behind it. The mark exists on screen only, so changing it leaves the stored
 * value alone.
 */
#include "widgets/form/FormCheckBox.h"

#include "widgets/form/FormLineEdit.h"

#include <QPainter>

FormCheckBox::FormCheckBox(const QString& font_family, int font_px, QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setFlat(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    QFont font(font_family);
    font.setPixelSize(font_px);
    font.setBold(true);
    setFont(font);
    connect(this, &QPushButton::toggled, this,
            [this](bool checked) { setText(checked ? QStringLiteral("X") : QString()); });
}

void FormCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (hasFocus()) {
        painter.fillRect(rect(), QColor(100, 149, 237, 150));
        painter.setPen(QPen(QColor(0x41, 0x69, 0xE1), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    } else if (m_hover) {
        painter.fillRect(rect(), FormLineEdit::hover_background());
    }
    painter.setPen(Qt::black);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, isChecked() ? m_mark : QString());
}

void FormCheckBox::set_mark(const QString& mark)
{
    // An empty mark falls back to "X", since a checked box would otherwise look just like an
    // unchecked one.
    m_mark = mark.isEmpty() ? QStringLiteral("X") : mark;
    update();
}

void FormCheckBox::enterEvent(QEvent* event)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void FormCheckBox::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}
