#pragma once

#include "billing/RemittanceMatch.h"
#include "widgets/billing/BillingRowsModel.h"
#include "x12/EraClaimPayment.h"

#include <vector>

// The 835 import dialog's review table: one row per claim payment and, in the last column,
// what importing it will do.
class RemittanceReviewModel final : public BillingRowsModel {
    Q_OBJECT
public:
    explicit RemittanceReviewModel(QObject* parent = nullptr);

    void set_rows(const std::vector<EraClaimPayment>& payments, const std::vector<RemittanceMatch>& matches);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    Cell cell(int row, int column) const override;

private:
    struct Row {
        EraClaimPayment payment;
        QString match;
        QString match_tip;
    };
    std::vector<Row> m_rows;
};
