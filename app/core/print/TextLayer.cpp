/*
 * Turns a claim's values into text items at page positions and draws them. The constructor does
 * all the layout once: it looks up each value's field, shifts it by the offset and stores
 * baselines in page points. paint() then replays those items on a painter, and render() calls
 * paint() on a white image scaled from points to pixels. Values without text or without a known
 * field position leave no item.
 */
#include "print/TextLayer.h"

#include "print/FieldCells.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>

namespace {

constexpr double kDefaultHeight = 12;
constexpr int kTextPoints = 8;

QString text_of(const Json& value)
{
    // Only strings print; numbers, booleans and null give empty text, which the constructor skips.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString();
}

QFont layer_font(int points)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setStyleHint(QFont::Helvetica);
    // Painted in page points: a pixel of the painter's user space is one point.
    font.setPixelSize(points);
    return font;
}

} // namespace

TextLayer::TextLayer(const Json& values, const PrintLookup& lookup, QPointF offset)
{
    if (!values.is_object())
        return;
    for (const auto& [id, value] : values.items()) {
        const QString text = text_of(value);
        if (text.isEmpty())
            continue;
        const auto found = lookup.find(id);
        if (found == lookup.end())
            continue;
        const PrintFieldPosition& at = found->second;
        const double x = at.x + offset.x();
        const double y = at.y + offset.y();
        // A position without a height gets 12 points, so with y = 100 the text baseline lies at
        // 100 + 12 - 2 = 110.
        const double h = at.height > 0 ? at.height : kDefaultHeight;
        if (at.is_checkbox()) {
            // Only an exact capital "X" ticks the box; other text draws nothing and is not
            // counted.
            if (text == QLatin1String("X")) {
                m_items.push_back({QStringLiteral("X"), QPointF(x + 2, y + h - 2), 10});
                ++m_field_count;
            }
            continue;
        }
        const std::vector<FieldCells::Part> parts = FieldCells::parts(id, text);
        if (!parts.empty()) {
            // Measured with the font paint() sets for these items, so widths are in page points
            // too.
            const QFontMetricsF metrics(layer_font(kTextPoints));
            for (const FieldCells::Part& part : parts) {
                const QRectF cell = part.cell.translated(offset);
                // A part 10 points wide in a cell centred at x = 50 starts at 45.
                const double left = cell.center().x() - metrics.horizontalAdvance(part.text) / 2;
                m_items.push_back({part.text, QPointF(left, cell.bottom() - 2), kTextPoints});
            }
            ++m_field_count;
            continue;
        }
        const QString shown = printed_text(text);
        if (!shown.isEmpty()) {
            m_items.push_back({shown, QPointF(x + 1, y + h - 2), kTextPoints});
            ++m_field_count;
        }
    }
}

QString TextLayer::printed_text(const QString& value)
{
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n\\x{2028}\\x{2029}]"));
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QString text = value;
    // Breaks must become blanks before runs are collapsed: "A\r\nB" turns into "A", two blanks,
    // "B", and then into "A B".
    text.replace(breaks, QStringLiteral(" "));
    text.replace(blanks, QStringLiteral(" "));
    return text.trimmed();
}

void TextLayer::paint(QPainter& painter) const
{
    painter.save();
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Item& item : m_items) {
        painter.setFont(layer_font(item.font_points));
        painter.drawText(item.baseline, item.text);
    }
    painter.restore();
}

QImage TextLayer::render(double scale) const
{
    // At the default scale of 4 this is 2448 by 3168 pixels; a fractional size is cut down to
    // whole pixels.
    QImage page(int(kPageWidth * scale), int(kPageHeight * scale), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    return page;
}
