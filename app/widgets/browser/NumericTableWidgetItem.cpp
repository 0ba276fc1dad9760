/*
 * Gives table cells an order that can differ from their displayed text. A comparison first picks a
 * key for each cell, then tries to read both keys as numbers.
 */
#include "widgets/browser/NumericTableWidgetItem.h"

namespace {

QString sort_key_of(const QTableWidgetItem& item)
{
    // Sorting hands over base-class references, so the cast finds out whether the cell can carry a
    // sort value; a plain item offers its text.
    if (auto numeric = dynamic_cast<const NumericTableWidgetItem*>(&item); numeric && numeric->sort_value())
        return *numeric->sort_value();
    return item.text();
}

std::optional<double> as_number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || text.trimmed().isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

NumericTableWidgetItem::NumericTableWidgetItem(const QString& text, std::optional<QString> sort_value)
    : QTableWidgetItem(text)
    , m_sort_value(std::move(sort_value))
{
    setFlags(flags() & ~Qt::ItemIsEditable);
}

QString NumericTableWidgetItem::sort_key() const
{
    return sort_key_of(*this);
}

bool NumericTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    const QString mine = sort_key();
    const QString theirs = sort_key_of(other);
    const auto a = as_number(mine);
    const auto b = as_number(theirs);
    if (a && b)
        return *a < *b;
    return mine < theirs;
}

std::optional<double> NumericTableWidgetItem::number_in(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    return as_number(cleaned);
}
