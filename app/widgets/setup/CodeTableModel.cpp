/*
 * Serves a JSON array of code records to Qt views as a table of text. set_codes swaps the whole
 * array inside a model reset, and data passes display requests to text, which finds the record by
 * row and formats one member per column. Nothing is cached, so each request reads the JSON again.
 */
#include "widgets/setup/CodeTableModel.h"

namespace {

// Numbers come back as their JSON text, so an id of 7 gives "7"; a missing member, null or boolean
// gives an empty string.
QString member_text(const Json& record, const char* key)
{
    const auto found = record.find(key);
    if (found == record.end())
        return QString();
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    if (found->is_number())
        return QString::fromStdString(found->dump());
    return QString();
}

} // namespace

void CodeTableModel::set_codes(Json codes)
{
    beginResetModel();
    // rowCount is the JSON size, and the size of an object would count its members, so anything
    // but an array becomes an empty list.
    m_codes = codes.is_array() ? std::move(codes) : Json::array();
    endResetModel();
}

QString CodeTableModel::fee_text(const Json& fee)
{
    double amount = 0;
    if (fee.is_number())
        amount = fee.get<double>();
    else if (fee.is_string())
        amount = QString::fromStdString(fee.get<std::string>()).toDouble();
    // Text that does not parse also ends up as 0 and shows blank, while "12.5" gives "$12.50".
    if (amount == 0)
        return QString();
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

QString CodeTableModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return QString();
    const Json& code = code_at(row);
    // value() below throws on anything but an object, so other entries show as blank rows.
    if (!code.is_object())
        return QString();
    switch (column) {
    case CodeColumn:
        return member_text(code, "code");
    case DescriptionColumn:
        return member_text(code, "description");
    case CategoryColumn:
        return member_text(code, "category");
    case FeeColumn:
        return fee_text(code.value("fee", Json()));
    case IdColumn:
        return member_text(code, "id");
    default:
        return QString();
    }
}

int CodeTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_codes.size());
}

int CodeTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CodeTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    return text(index.row(), index.column());
}

QVariant CodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    // The order must follow the Column enum, with one entry for each value before ColumnCount.
    static const char* const headers[] = {"Code", "Description", "Category", "Fee", "ID"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(headers[section]) : QVariant();
}
