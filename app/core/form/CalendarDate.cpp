/*
 * Translates between dates as text and the blank-padded form that fits the printed boxes. Calendar
 * validity is left to DateReader, while parts() only separates the digit groups. The box is
 * recognised from fragments of its field id, compared in lower case.
 */
#include "form/CalendarDate.h"

#include <QRegularExpression>

#include "common/DateReader.h"


QDate CalendarDate::from_text(const QString& text)
{
    const std::string typed = text.toStdString();
    const auto parts = DateReader::split(typed);
    // A two-digit year is refused before reading, so "3/7/26" gives an invalid date while
    // "3/7/2026" is read.
    if (!parts || parts->two_digit_year)
        return QDate();
    return DateReader::read(typed);
}

QString CalendarDate::spaced(const QString& field_id, const QDate& date)
{
    const QString id = field_id.toLower();
    const QString mm = date.toString(QStringLiteral("MM"));
    const QString dd = date.toString(QStringLiteral("dd"));
    // Padding keeps two digits: 2005 gives 5, then "05".
    const QString yy = QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
    // Leading blanks, then the gaps after the month and after the day, per printed box.
    auto spaced = [&](int lead, int after_month, int after_day) {
        return QString(lead, QLatin1Char(' ')) + mm + QString(after_month, QLatin1Char(' ')) + dd
            + QString(after_day, QLatin1Char(' ')) + yy;
    };
    auto has = [&id](const char* part) { return id.contains(QLatin1String(part)); };

    // The first matching test wins, and an id that matches none gets the Box 24A spacing.
    if (has("_3_") && has("birth"))
        return spaced(2, 6, 7);
    if (has("_9b_") && has("date"))
        return spaced(2, 5, 7);
    if (has("_11a_") && has("date"))
        return spaced(2, 5, 8);
    if (has("_14_") || has("_15_"))
        return spaced(0, 6, 7);
    if (has("_16_") || has("_18_"))
        return spaced(1, 5, 8);
    return spaced(3, 5, 5); // Box 24A service dates
}

std::optional<CalendarDate::Parts> CalendarDate::parts(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s/.-]+"));
    static const QRegularExpression digits_only(QStringLiteral("^\\d+$"));
    // Skipping empty parts lets the leading blanks and wide gaps of spaced text count as single
    // separators.
    const QStringList groups = text.trimmed().split(separators, Qt::SkipEmptyParts);
    Parts parts;
    if (groups.size() == 3) {
        parts = {groups[0], groups[1], groups[2]};
    } else if (groups.size() == 1 && (groups[0].size() == 6 || groups[0].size() == 8)) {
        // Everything after the fourth character is the year: "030726" gives 26 and "03072026"
        // gives 2026.
        parts = {groups[0].mid(0, 2), groups[0].mid(2, 2), groups[0].mid(4)};
    } else {
        return std::nullopt;
    }
    // The length test above also lets six or eight letters through; they are rejected here.
    for (const QString& part : {parts.month, parts.day, parts.year})
        if (!digits_only.match(part).hasMatch())
            return std::nullopt;
    if (parts.month.size() > 2 || parts.day.size() > 2 || (parts.year.size() != 2 && parts.year.size() != 4))
        return std::nullopt;
    return parts;
}

QDate CalendarDate::from_typed(const QString& text)
{
    return DateReader::read(text.toStdString());
}

bool CalendarDate::is_service_date(const QString& field_id)
{
    const QString id = field_id.toLower();
    return id.contains(QLatin1String("_24a_")) && id.contains(QLatin1String("dates_of_service"));
}
