#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QSpinBox;

// The modal "Select Date" calendar of the claim form's date inputs.
class DateCalendarDialog final : public QDialog {
    Q_OBJECT
public:
    // Pre-selects the date read from the input's text when it holds one (MMDDYYYY after
    // removing blanks, "/" and "-"), today otherwise.
    explicit DateCalendarDialog(const QString& current_text, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QDate selected_date() const;

    // MMDDYYYY read from a typed date; an invalid date when the text does not hold one.
    static QDate date_from_text(const QString& text);
    // The date spaced out for the printed MM DD YY cells of the box the field belongs to.
    static QString spaced_text(const QString& field_id, const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCalendarWidget* m_calendar = nullptr;
    QSpinBox* m_year_edit = nullptr; // the calendar's own year field
};
