#include "common/DateReader.h"

#include <QDateTime>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_separator(char c)
{
    return c == ' ' || c == '\t' || c == '/' || c == '-' || c == '.';
}

int number_of(std::string_view digits)
{
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

std::optional<DateText> DateReader::split(std::string_view text)
{
    // Runs of digits between separators; any other character, or a fourth run, makes it no date.
    std::string_view groups[3];
    size_t count = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (is_digit(c))
            continue;
        if (!is_separator(c) && c != '\r' && c != '\n')
            return std::nullopt;
        if (i > start) {
            if (count == 3)
                return std::nullopt;
            groups[count++] = text.substr(start, i - start);
        }
        start = i + 1;
    }

    std::string_view month, day, year;
    if (count == 3 && groups[0].size() == 4) {
        year = groups[0];
        month = groups[1];
        day = groups[2];
    } else if (count == 3) {
        month = groups[0];
        day = groups[1];
        year = groups[2];
    } else if (count == 1 && (groups[0].size() == 6 || groups[0].size() == 8)) {
        month = groups[0].substr(0, 2);
        day = groups[0].substr(2, 2);
        year = groups[0].substr(4);
    } else {
        return std::nullopt;
    }
    if (month.size() > 2 || day.size() > 2 || (year.size() != 2 && year.size() != 4))
        return std::nullopt;
    DateText date;
    date.month = number_of(month);
    date.day = number_of(day);
    date.year = number_of(year);
    date.two_digit_year = year.size() == 2;
    return date;
}

int DateReader::full_year(const DateText& date, DateKind kind, int this_year)
{
    if (!date.two_digit_year)
        return date.year;
    if (kind == DateKind::Birth && 2000 + date.year > this_year)
        return 1900 + date.year;
    return 2000 + date.year;
}

QDate DateReader::read(std::string_view text, DateKind kind, int this_year)
{
    const auto date = split(text);
    if (!date)
        return QDate();
    return QDate(full_year(*date, kind, this_year), date->month, date->day); // invalid when no such day
}

QDate DateReader::read(std::string_view text, DateKind kind)
{
    const auto date = split(text);
    if (!date)
        return QDate();
    // Only a two-digit birth year asks for this year.
    const int year = date->two_digit_year && kind == DateKind::Birth ? this_year() : 0;
    return QDate(full_year(*date, kind, year), date->month, date->day);
}

// Asking Qt for the local date looks up the time zone each time, and every birth date of every
// claim of a year's batch asks, so the year is kept until the next local midnight.
int DateReader::this_year()
{
    thread_local int year = 0;
    thread_local qint64 computed_at = 0;
    thread_local qint64 valid_until = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now >= valid_until || now < computed_at) { // a clock set back also asks again
        const QDate today = QDate::currentDate();
        year = today.year();
        computed_at = now;
        valid_until = QDateTime(today.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    }
    return year;
}
