#include "widgets/form/FormLineEdit.h"

#include <QPainter>

FormLineEdit::FormLineEdit(Look look, const QStringList& font_families, int font_px, QWidget* parent)
    : QLineEdit(parent), m_look(look)
{
    setFrame(false);
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);

    QFont font(font_families.value(0));
    font.setFamilies(font_families);
    font.setPixelSize(font_px);
    setFont(font);

    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::transparent);
        colours.setColor(group, QPalette::Window, Qt::transparent);
        colours.setColor(group, QPalette::Text, Qt::black);
    }
    setPalette(colours);
}

void FormLineEdit::set_text_style(const QColor& colour, bool bold, bool italic)
{
    QFont styled = font();
    styled.setBold(bold);
    styled.setItalic(italic);
    setFont(styled);
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Text, colour.isValid() ? colour : QColor(Qt::black));
    setPalette(colours);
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
        QPainter painter(this);
        const QColor background = current_background();
        if (background.alpha() > 0)
            painter.fillRect(rect(), background);
        if (hasFocus() && m_look == Look::General) {
            painter.setPen(QPen(QColor(0x4a, 0x90, 0xd9), 1));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    QLineEdit::paintEvent(event);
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
