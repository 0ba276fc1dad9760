#include "widgets/form/DateCalendarDialog.h"

#include "form/CalendarDate.h"
#include "widgets/common/Styles.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The month arrows drawn in the form's dark red, instead of the platform's icons.
QIcon arrow_icon(bool pointing_left)
{
    const int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8B, 0x00, 0x00));
    QPolygonF arrow;
    if (pointing_left)
        arrow << QPointF(11, 2) << QPointF(4, 8) << QPointF(11, 14);
    else
        arrow << QPointF(5, 2) << QPointF(12, 8) << QPointF(5, 14);
    painter.drawPolygon(arrow);
    return QIcon(pixmap);
}

} // namespace

DateCalendarDialog::DateCalendarDialog(const QString& current_text, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Date"));
    setModal(true);
    setMinimumSize(350, 320);
    setStyleSheet(Styles::calendar_dialog());

    m_calendar = new QCalendarWidget(this);
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setStyleSheet(Styles::calendar());
    if (auto* previous = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setIcon(arrow_icon(true));
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(arrow_icon(false));
    const QDate typed = date_from_text(current_text);
    m_calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
    // The arrows, the month menu and the year field turn the page and mark the same day on it,
    // but the calendar would still answer the day of the old page: keep the two together.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        const QDate page(year, month, 1);
        const int day = std::min(m_calendar->selectedDate().day(), page.daysInMonth());
        m_calendar->setSelectedDate(page.addDays(day - 1));
    });

    // Enter typed into the calendar's year field only finishes the year; the clerk goes on to
    // pick the day.
    m_year_edit = m_calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (m_year_edit)
        m_year_edit->installEventFilter(this);

    Styles::RedButton look;
    look.bold = true;
    look.padding = QStringLiteral("8px 20px");
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* select = new QPushButton(QStringLiteral("Select"), this);
    for (QPushButton* button : {cancel, select}) {
        button->setStyleSheet(Styles::red_gradient_button(look));
        Styles::add_shadow(button, 10, 2, 2, 160);
    }
    // Enter elsewhere in the dialog takes the date (Qt would otherwise make the first button,
    // "Cancel", the default).
    select->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(select, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(select);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);
}

bool DateCalendarDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_year_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Leaving the field turns the page to the typed year; the day grid takes the focus.
            if (auto* days = m_calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview")))
                days->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QDate DateCalendarDialog::selected_date() const
{
    return m_calendar->selectedDate();
}

QDate DateCalendarDialog::date_from_text(const QString& text)
{
    return CalendarDate::from_text(text);
}

QString DateCalendarDialog::spaced_text(const QString& field_id, const QDate& date)
{
    return CalendarDate::spaced(field_id, date);
}
