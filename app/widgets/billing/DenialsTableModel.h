#pragma once

#include "billing/BillingOverview.h"
#include "widgets/billing/BillingRowsModel.h"

#include <functional>
#include <vector>

// The denials page's table: denial postings, each with the text of its reason code, narrowed
// by the page's status and reason filters (rows keep their list order).
class DenialsTableModel final : public BillingRowsModel {
    Q_OBJECT
public:
    struct Row {
        BillingOverview::DenialRow denial;
        QString reason_text;
    };

    explicit DenialsTableModel(QObject* parent = nullptr);

    void set_rows(std::vector<Row> rows);
    void filter(const std::function<bool(const Row&)>& keep);
    const std::vector<Row>& all_rows() const { return m_all; }
    const Row& shown_row(int row) const { return *m_shown[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

protected:
    Cell cell(int row, int column) const override;

private:
    std::vector<Row> m_all;
    std::vector<const Row*> m_shown;
    std::function<bool(const Row&)> m_keep;
};
