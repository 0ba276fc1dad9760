#pragma once

#include "reports/ReportRunner.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Generate Reports": eight categories of four report buttons, and the dates to report on
// ("All claims" unless the user picks a range). The dates are taken as typed; the range is
// checked when a report is chosen, and a From after To (or a date that is no date) is said
// instead of running. Choosing a report emits its key.
class ReportsDialog final : public QDialog {
    Q_OBJECT
public:
    // `offered`: the range to show (the one chosen last); absent offers "All claims".
    explicit ReportsDialog(QWidget* parent = nullptr,
                           const std::optional<ReportRunner::Range>& offered = std::nullopt);

    // Absent while "All claims" is ticked.
    std::optional<ReportRunner::Range> range() const;
    // Why the typed range cannot run ("From 12/20/2026 is after To 01/01/2026."); empty when it can.
    QString range_problem() const;
    QPushButton* button_for(const QString& key) const;
    QCheckBox* all_claims_box() const { return m_all_claims; }
    // MM/DD/YYYY fields: what is typed stays typed.
    QLineEdit* from_edit() const { return m_from; }
    QLineEdit* to_edit() const { return m_to; }
    // A typed date ("12/20/2026", "3/5/2026"); invalid when it is no date.
    static QDate typed_date(const QString& text);

signals:
    void report_chosen(const QString& key);

private:
    QWidget* create_category_widget(const char* category);
    QWidget* create_range_row(const std::optional<ReportRunner::Range>& offered);
    void choose(const QString& key);

    QCheckBox* m_all_claims = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
};
