/*
 * Paints a patient's row by hand instead of using child widgets, and reports a left click with the
 * patient's id. The constructor turns the claim count into text once, so painting only measures
 * and draws. The flash state changes the background and leaves the text alone.
 */
#include "widgets/browser/PatientRowWidget.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHeight = 40;
constexpr int kMarginLeft = 10;
constexpr int kSpacing = 6;

QFont pixel_font(int px, bool bold)
{
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

} // namespace

PatientRowWidget::PatientRowWidget(const QString& patient_id, const QString& display_name, int claim_count,
                                   QWidget* parent)
    : QWidget(parent)
    , m_patient_id(patient_id)
    , m_display_name(display_name)
    , m_count_text(count_text_for(claim_count))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Qt no longer clears the background first, so both branches of paintEvent() must fill the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString PatientRowWidget::count_text_for(int claim_count)
{
    // 1 gives "(1 claim)"; 0 and 2 give "(0 claims)" and "(2 claims)".
    return QStringLiteral("  (%1 %2)").arg(claim_count).arg(claim_count == 1 ? QStringLiteral("claim")
                                                                             : QStringLiteral("claims"));
}

void PatientRowWidget::set_flash(bool on)
{
    if (m_flash == on)
        return;
    m_flash = on;
    update();
}

QSize PatientRowWidget::sizeHint() const
{
    return {200, kHeight};
}

void PatientRowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    if (m_flash) {
        // The rounded shape leaves the corners uncovered, so they are filled here.
        painter.fillRect(area, QColor("#f5f5f5"));
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The 2 px pen is centred on the path; the 1 px inset keeps its outer half inside the
        // widget.
        path.addRoundedRect(QRectF(area).adjusted(1, 1, -1, -1), 4, 4);
        painter.fillPath(path, QColor("#FFF3CD"));
        painter.setPen(QPen(QColor("#FFD700"), 2));
        painter.drawPath(path);
        painter.setRenderHint(QPainter::Antialiasing, false);
    } else {
        painter.fillRect(area, QColor("#ECEFF1"));
        // bottom() is the last pixel row, 39 in a 40 px row.
        painter.fillRect(QRect(0, area.bottom(), area.width(), 1), QColor("#ddd"));
    }

    int x = kMarginLeft;
    const QRect text_band(0, 5, area.width(), area.height() - 10);
    // Each call moves x on, so call order sets the layout: an arrow 11 px wide puts the name at 10
    // + 11 + 6 = 27.
    auto draw = [&](const QString& text, const QFont& font, const QColor& colour, int gap_after) {
        painter.setFont(font);
        painter.setPen(colour);
        const int width = QFontMetrics(font).horizontalAdvance(text);
        painter.drawText(QRect(x, text_band.top(), width + 1, text_band.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text);
        x += width + gap_after;
    };
    draw(QStringLiteral("▶"), pixel_font(11, true), QColor("#6B0000"), kSpacing);
    draw(m_display_name, pixel_font(13, true), Qt::black, kSpacing);
    draw(m_count_text, pixel_font(11, false), QColor("#555"), 0);
}

void PatientRowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release can arrive from outside the row after a press on it, so dragging off cancels the
    // click. The row is still used after the signal, so a directly connected slot must not delete
    // it immediately.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked(m_patient_id);
    QWidget::mouseReleaseEvent(event);
}
