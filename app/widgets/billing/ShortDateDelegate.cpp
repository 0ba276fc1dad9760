/*
 * Drops the century digits from a date as it is displayed, turning 03/07/2024 into 03/07/24, and
 * leaves other text to the base class.
 */
#include "widgets/billing/ShortDateDelegate.h"

#include <QRegularExpression>

QString ShortDateDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Static, so the pattern is built once and not for each cell.
    static const QRegularExpression full_year(QStringLiteral("^(\\d{2}/\\d{2}/)\\d{2}(\\d{2})$"));
    const QString text = value.toString();
    const QRegularExpressionMatch match = full_year.match(text);
    if (!match.hasMatch())
        return QStyledItemDelegate::displayText(value, locale);
    return match.captured(1) + match.captured(2);
}
