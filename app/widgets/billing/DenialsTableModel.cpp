/*
 * Holds the full list of denials in m_all and shows a filtered selection of it through m_shown, a
 * list of pointers into m_all. Both set_rows() and filter() end in a model reset that rebuilds the
 * pointers, and cell() reads through them.
 */
#include "widgets/billing/DenialsTableModel.h"

DenialsTableModel::DenialsTableModel(QObject* parent)
    : BillingRowsModel({QStringLiteral("Claim #"), QStringLiteral("Patient"), QStringLiteral("DOS"),
                        QStringLiteral("Payer"), QStringLiteral("Code"), QStringLiteral("Reason"),
                        QStringLiteral("Amount"), QStringLiteral("Status")},
                       parent)
{
}

void DenialsTableModel::set_rows(std::vector<Row> rows)
{
    m_all = std::move(rows);
    // The old pointers do not fit the new rows, so the selection is rebuilt; the last filter stays
    // in force.
    filter(m_keep);
}

void DenialsTableModel::filter(const std::function<bool(const Row&)>& keep)
{
    beginResetModel();
    m_keep = keep;
    m_shown.clear();
    // An empty function keeps every row.
    for (const Row& row : m_all)
        if (!m_keep || m_keep(row))
            m_shown.push_back(&row);
    endResetModel();
}

int DenialsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

BillingRowsModel::Cell DenialsTableModel::cell(int row, int column) const
{
    // The row must be below rowCount(), which data() checks before it calls.
    const Row& r = *m_shown[std::size_t(row)];
    const auto& d = r.denial;
    Cell c;
    c.flatten_line_breaks = true;
    switch (column) {
    case 0: c.text = QString::fromStdString(d.claim_number); break;
    case 1:
        c.text = QString::fromStdString(d.patient);
        c.cut_above = 10;
        c.keep = 9;
        break;
    case 2: c.text = QString::fromStdString(d.service_date); break;
    case 3:
        c.text = QString::fromStdString(d.payer);
        c.cut_above = 8;
        c.keep = 7;
        break;
    case 4: c.text = QString::fromStdString(d.code); break;
    case 5:
        c.text = r.reason_text;
        c.cut_above = 12;
        c.keep = 11;
        break;
    case 6:
        c.text = QString::fromStdString(d.amount.format_dollars());
        // Cents sort as a number; as text, $1,000.00 would come before $200.00.
        c.sort_value = d.amount.cents();
        break;
    default: c.text = QString::fromStdString(d.status); break;
    }
    return c;
}
