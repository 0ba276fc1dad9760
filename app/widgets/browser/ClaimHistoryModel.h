/*
 * Read-only table model over a list of history entries, filled by set_entries and read by a view
 * through the overridden Qt methods.
 */
#pragma once

#include "billing/ClaimHistory.h"

#include <QAbstractTableModel>

#include <vector>

// One claim's history as a table: date, kind, detail, oldest first.
class ClaimHistoryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ClaimHistoryModel(QObject* parent = nullptr);

    void set_entries(std::vector<ClaimHistory::Entry> entries);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Row i of the table is element i; replaced only inside a model reset.
    std::vector<ClaimHistory::Entry> m_entries;
};
