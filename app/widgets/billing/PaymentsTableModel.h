#pragma once

#include "billing/BillingOverview.h"
#include "widgets/billing/BillingRowsModel.h"

#include <QDate>

#include <vector>

// The payments page's table: payment postings dated within the page's From/To dates.
class PaymentsTableModel final : public BillingRowsModel {
    Q_OBJECT
public:
    explicit PaymentsTableModel(QObject* parent = nullptr);

    void set_rows(std::vector<BillingOverview::PaymentRow> rows);
    // Both ends included; a posting whose date does not read is shown whatever the dates.
    void show_dates(const QDate& from, const QDate& to);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    Cell cell(int row, int column) const override;

private:
    void select();

    std::vector<BillingOverview::PaymentRow> m_all;
    std::vector<const BillingOverview::PaymentRow*> m_shown;
    QDate m_from;
    QDate m_to;
};
