/*
 * Holds the queue's rows and turns one field of a row into a table cell on request; the column
 * numbers in cell must match the order of the headings given to the constructor.
 */
#include "widgets/billing/WorkQueueModel.h"

WorkQueueModel::WorkQueueModel(QObject* parent)
    : BillingRowsModel({QStringLiteral("Claim"), QStringLiteral("Patient"), QStringLiteral("Reason"),
                        QStringLiteral("Age"), QStringLiteral("Follow-up"), QStringLiteral("Note")},
                       parent)
{
}

void WorkQueueModel::set_rows(std::vector<WorkQueue::Row> rows)
{
    // The rows are replaced between these two calls so that views drop their old indexes and
    // selection.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// The rows have no children, so a valid parent gets 0.
int WorkQueueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

BillingRowsModel::Cell WorkQueueModel::cell(int row, int column) const
{
    // The index is used as given, so row must be below rowCount().
    const WorkQueue::Row& r = m_rows[std::size_t(row)];
    Cell c;
    c.flatten_line_breaks = true;
    switch (column) {
    case 0: c.text = QString::fromStdString(r.claim_id); break;
    case 1:
        c.text = QString::fromStdString(r.patient);
        c.cut_above = 14;
        c.keep = 13;
        break;
    case 2:
        c.text = QString::fromStdString(r.reason);
        c.cut_above = 40;
        c.keep = 39;
        break;
    case 3:
        c.text = QString::number(r.age_days);
        // As text "10" sorts before "9", so the number goes in as well.
        c.sort_value = r.age_days;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        break;
    case 4: c.text = QString::fromStdString(r.follow_up); break;
    case 5:
        c.text = QString::fromStdString(r.note);
        c.cut_above = 20;
        c.keep = 19;
        break;
    default: break;
    }
    return c;
}
