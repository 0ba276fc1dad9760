#include "widgets/billing/AckLinesModel.h"

AckLinesModel::AckLinesModel(QObject* parent)
    : BillingRowsModel({QStringLiteral("Claim"), QStringLiteral("CLM01"), QStringLiteral("Outcome"),
                        QStringLiteral("Source"), QStringLiteral("Reason")},
                       parent)
{
}

void AckLinesModel::set_lines(std::vector<AckLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

int AckLinesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

BillingRowsModel::Cell AckLinesModel::cell(int row, int column) const
{
    const AckLine& l = m_lines[std::size_t(row)];
    Cell c;
    c.flatten_line_breaks = true;
    switch (column) {
    case 0: c.text = QString::fromStdString(l.claim_id); break;
    case 1: c.text = QString::fromStdString(l.claim_number); break;
    case 2: c.text = QString::fromStdString(l.outcome()); break;
    case 3: c.text = QString::fromStdString(l.source); break;
    case 4:
        c.text = QString::fromStdString(l.reason);
        c.cut_above = 60;
        c.keep = 59;
        break;
    default: break;
    }
    return c;
}
