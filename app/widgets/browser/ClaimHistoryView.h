#pragma once

#include <QString>
#include <QWidget>

class ClaimHistoryModel;
class Database;
class QLabel;
class QTableView;

// Below the browser's list: the chosen claim's history, headed by its money status and its
// latest acknowledged state side by side.
class ClaimHistoryView final : public QWidget {
    Q_OBJECT
public:
    explicit ClaimHistoryView(QWidget* parent = nullptr);

    void show_claim(Database* database, const QString& claim_id);

    QLabel* heading() const { return m_heading; }
    ClaimHistoryModel* model() const { return m_model; }

private:
    QLabel* m_heading = nullptr;
    ClaimHistoryModel* m_model = nullptr;
    QTableView* m_table = nullptr;
};
