#pragma once

#include "common/Json.h"

#include <QAbstractTableModel>

// The rows of one code list: code, description, category, fee ("$" and two decimals when it
// is not zero) and the hidden id.
class CodeTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CodeColumn, DescriptionColumn, CategoryColumn, FeeColumn, IdColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void set_codes(Json codes);
    const Json& code_at(int row) const { return m_codes.at(static_cast<std::size_t>(row)); }
    QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    static QString fee_text(const Json& fee);

private:
    Json m_codes = Json::array();
};
