/*
 * Turns a subclass's Cell into the answers a Qt view asks for: each data() call builds the cell
 * afresh, flattens its text if asked to, then picks the part that fits the role. The header list
 * alone fixes the number of columns, so cell() is asked only for columns that have a header.
 */
#include "widgets/billing/BillingRowsModel.h"

#include <QBrush>
#include <QColor>

BillingRowsModel::BillingRowsModel(QStringList headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers))
{
}

int BillingRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant BillingRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers[section];
    return {};
}

QString BillingRowsModel::cut(const QString& text, int above, int keep)
{
    // With above 10 and keep 9, a text of 10 characters stays whole and one of 11 becomes 9 plus
    // the ellipsis; above 0 turns cutting off.
    if (above <= 0 || text.size() <= above)
        return text;
    return text.left(keep) + QStringLiteral("\u2026");
}

QVariant BillingRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= m_headers.size())
        return {};
    Cell c = cell(index.row(), index.column());
    // The pair goes first, so a Windows line break becomes one space, not two characters. The sort
    // text is flattened too.
    if (c.flatten_line_breaks)
        c.text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    switch (role) {
    case Qt::DisplayRole: return cut(c.text, c.cut_above, c.keep);
    case Qt::ToolTipRole: return c.tool_tip.isEmpty() ? c.text : c.tool_tip;
    case Qt::TextAlignmentRole: return int(c.alignment);
    case Qt::ForegroundRole: return QBrush(QColor(QStringLiteral("#E0E0E0")));
    case SortRole: return c.sort_value.isNull() ? QVariant(c.text) : c.sort_value;
    default: return {};
    }
}

Qt::ItemFlags BillingRowsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
