/*
 * Keeps the full set of receivable rows in one vector and the visible ones as pointers into it.
 * Both setters store their input and rebuild the pointers inside a model reset, so a view never
 * sees old and new rows mixed. Row count, cells and the total read only the pointers, so they
 * agree on what is shown.
 */
#include "widgets/billing/ReceivablesTableModel.h"

ReceivablesTableModel::ReceivablesTableModel(QObject* parent)
    : BillingRowsModel({QStringLiteral("Payer"), QStringLiteral("Current"), QStringLiteral("31-60"),
                        QStringLiteral("61-90"), QStringLiteral("91-120"), QStringLiteral("120+"),
                        QStringLiteral("Total")},
                       parent)
{
}

void ReceivablesTableModel::set_rows(std::vector<BillingOverview::ReceivableRow> rows)
{
    beginResetModel();
    m_all = std::move(rows);
    // Must follow the move at once: the old pointers refer to the rows just replaced.
    select();
    endResetModel();
}

void ReceivablesTableModel::show_payer(const QString& payer)
{
    beginResetModel();
    m_payer = payer;
    select();
    endResetModel();
}

void ReceivablesTableModel::select()
{
    m_shown.clear();
    for (const auto& row : m_all)
        if (m_payer.isEmpty() || QString::fromStdString(row.payer) == m_payer)
            m_shown.push_back(&row);
}

Money ReceivablesTableModel::shown_total() const
{
    Money total;
    for (const auto* row : m_shown)
        total += row->total;
    return total;
}

int ReceivablesTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

BillingRowsModel::Cell ReceivablesTableModel::cell(int row, int column) const
{
    const auto& r = *m_shown[std::size_t(row)];
    Cell c;
    c.alignment = Qt::AlignCenter;
    if (column == 0) {
        c.text = QString::fromStdString(r.payer);
        c.cut_above = 10;
        c.keep = 9;
        return c;
    }
    // Columns 1 to 5 map to buckets 0 to 4: "61-90", column 3, reads bucket 2.
    const Money amount = column == 6 ? r.total : r.buckets[std::size_t(column - 1)];
    c.text = QString::fromStdString(amount.format_dollars());
    c.sort_value = amount.cents();
    return c;
}
