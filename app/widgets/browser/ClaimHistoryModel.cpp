/*
 * Feeds a table view the history entries of one claim, one row per entry and three text columns,
 * in the order they were handed in. set_entries swaps the whole list, after which a view reads the
 * cells through data.
 */
#include "widgets/browser/ClaimHistoryModel.h"

ClaimHistoryModel::ClaimHistoryModel(QObject* parent) : QAbstractTableModel(parent) {}

void ClaimHistoryModel::set_entries(std::vector<ClaimHistory::Entry> entries)
{
    // The reset pair makes attached views drop their old indexes; without it they could ask for
    // rows that are gone.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

int ClaimHistoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

int ClaimHistoryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant ClaimHistoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const ClaimHistory::Entry& e = m_entries[std::size_t(index.row())];
    switch (index.column()) {
    // Cuts the stamp to the minute: "2026-03-22T21:02:11" shows as "2026-03-22 21:02". A shorter
    // stamp is shown whole.
    case 0: return QString::fromStdString(e.at.substr(0, 16)).replace(QLatin1Char('T'), QLatin1Char(' '));
    case 1: return QString::fromStdString(e.kind);
    case 2: return QString::fromStdString(e.detail);
    default: return {};
    }
}

QVariant ClaimHistoryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* headers[] = {"Date", "Event", "Detail"};
    return section >= 0 && section < 3 ? QString::fromLatin1(headers[section]) : QVariant();
}
