#pragma once

#include "billing/AckLine.h"
#include "widgets/billing/BillingRowsModel.h"

#include <vector>

// The acknowledgement import dialog's table: what the file says about each claim, before it is
// applied.
class AckLinesModel final : public BillingRowsModel {
    Q_OBJECT
public:
    explicit AckLinesModel(QObject* parent = nullptr);

    void set_lines(std::vector<AckLine> lines);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    Cell cell(int row, int column) const override;

private:
    std::vector<AckLine> m_lines;
};
