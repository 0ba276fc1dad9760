#pragma once

#include <QFrame>

class QPushButton;

// The bar at the top of the assistant page: "Reports" opens the reports dialog, "Clear"
// clears the assistant chat.
class ReportBar final : public QFrame {
    Q_OBJECT
public:
    explicit ReportBar(QWidget* parent = nullptr);
    QPushButton* reports_button() const { return m_reports; }
    QPushButton* clear_button() const { return m_clear; }

signals:
    void reports_requested();
    void clear_requested();

private:
    QPushButton* m_reports = nullptr;
    QPushButton* m_clear = nullptr;
};
