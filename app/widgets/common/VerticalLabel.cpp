#include "widgets/common/VerticalLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kMinimumWidth = 52;
// The text's baseline origin before rotation: near the top edge, a little left of centre so
// that the glyphs (which extend to the right after the quarter turn) sit in the middle.
constexpr int kOriginX = 22;
constexpr int kOriginY = 10;
} // namespace

VerticalLabel::VerticalLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setMinimumWidth(kMinimumWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

void VerticalLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

QFont VerticalLabel::caption_font() const
{
    QFont font = this->font();
    font.setPointSize(12);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    return font;
}

QSize VerticalLabel::sizeHint() const
{
    const QFontMetrics metrics(caption_font());
    return QSize(kMinimumWidth, metrics.horizontalAdvance(m_text) + 2 * kOriginY);
}

QSize VerticalLabel::minimumSizeHint() const { return QSize(kMinimumWidth, 0); }

void VerticalLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(45, 45, 45));
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    painter.setFont(caption_font());
    painter.translate(kOriginX, kOriginY);
    painter.rotate(90);
    painter.drawText(0, 0, m_text);
}
