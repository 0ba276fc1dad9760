#pragma once

#include "reports/ReportRunner.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QDateEdit;
class QPushButton;

// "Generate Reports": eight categories of four report buttons, and the dates of service to
// report on ("All claims" unless the user picks a range). Choosing a report emits its key.
class ReportsDialog final : public QDialog {
    Q_OBJECT
public:
    explicit ReportsDialog(QWidget* parent = nullptr);

    // Absent while "All claims" is ticked.
    std::optional<ReportRunner::Range> range() const;
    QPushButton* button_for(const QString& key) const;
    QCheckBox* all_claims_box() const { return m_all_claims; }
    QDateEdit* from_edit() const { return m_from; }
    QDateEdit* to_edit() const { return m_to; }

signals:
    void report_chosen(const QString& key);

private:
    QWidget* create_category_widget(const char* category);
    QWidget* create_range_row();

    QCheckBox* m_all_claims = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};
