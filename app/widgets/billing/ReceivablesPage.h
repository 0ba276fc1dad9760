#pragma once

#include <QWidget>

class BillingOverview;
class BillingTableView;
class QComboBox;
class QLabel;
class QPushButton;
class ReceivablesTableModel;

// The A/R page: the open balances by payer and age, with a payer selector and the total.
class ReceivablesPage final : public QWidget {
    Q_OBJECT
public:
    explicit ReceivablesPage(QWidget* parent = nullptr);

    void show_overview(const BillingOverview& overview);

    BillingTableView* table() const { return m_table; }
    QComboBox* payer_selector() const { return m_payers; }
    QString total_text() const;

signals:
    void refresh_requested();

private:
    void show_total();

    ReceivablesTableModel* m_model = nullptr;
    BillingTableView* m_table = nullptr;
    QComboBox* m_payers = nullptr;
    QComboBox* m_providers = nullptr;
    QPushButton* m_refresh = nullptr;
    QLabel* m_total = nullptr;
};
