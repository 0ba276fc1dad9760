#pragma once

#include "billing/BillingOverview.h"
#include "widgets/billing/BillingRowsModel.h"

#include <vector>

// The A/R page's ageing table: one row per payer with the five buckets and the total, all
// centred; the payer selector narrows it to one payer.
class ReceivablesTableModel final : public BillingRowsModel {
    Q_OBJECT
public:
    explicit ReceivablesTableModel(QObject* parent = nullptr);

    void set_rows(std::vector<BillingOverview::ReceivableRow> rows);
    // Empty: every payer.
    void show_payer(const QString& payer);
    Money shown_total() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    Cell cell(int row, int column) const override;

private:
    void select();

    std::vector<BillingOverview::ReceivableRow> m_all;
    std::vector<const BillingOverview::ReceivableRow*> m_shown;
    QString m_payer;
};
