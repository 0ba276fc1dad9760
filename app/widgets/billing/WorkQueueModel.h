#pragma once

#include "billing/WorkQueue.h"
#include "widgets/billing/BillingRowsModel.h"

#include <vector>

// The work queue page's table: one row per claim that needs work, in the queue's order.
class WorkQueueModel final : public BillingRowsModel {
    Q_OBJECT
public:
    explicit WorkQueueModel(QObject* parent = nullptr);

    void set_rows(std::vector<WorkQueue::Row> rows);
    const std::vector<WorkQueue::Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    Cell cell(int row, int column) const override;

private:
    std::vector<WorkQueue::Row> m_rows;
};
