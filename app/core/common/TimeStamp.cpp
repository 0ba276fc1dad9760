/*
 * Converts wall-clock times to the stored text form and back, and counts the days between them.
 * Parsing moves one position through the text: the digit reader advances it only on success, the
 * punctuation test only looks, and the zone check has to finish exactly at the end. The date-times
 * handed out are all built by one helper that labels local values as UTC, which keeps their
 * differences free of clock changes.
 */
#include "common/TimeStamp.h"

#include <chrono>
#include <cstdio>

namespace {

constexpr long long kMsecsPerDay = 24LL * 60 * 60 * 1000;

QDateTime wall_clock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

// Reads exactly `count` decimal digits at `pos`, advancing it.
bool read_digits(std::string_view text, size_t& pos, int count, int& out)
{
    // Checked before any character is read, so a short text fails without reading past its end.
    if (pos + count > text.size())
        return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool at(std::string_view text, size_t pos, char c)
{
    return pos < text.size() && text[pos] == c;
}

// "Z", or "+HH", "+HH:MM", "+HHMM", "+HH:MM:SS" (and with "-"); must end the text.
bool read_zone(std::string_view text, size_t pos)
{
    // A missing zone is fine. The zone's numbers are checked for range but handed to nobody, which
    // is how it gets dropped.
    if (pos == text.size())
        return true;
    if (text[pos] == 'Z' || text[pos] == 'z')
        return pos + 1 == text.size();
    if (text[pos] != '+' && text[pos] != '-')
        return false;
    ++pos;
    int hours = 0;
    if (!read_digits(text, pos, 2, hours) || hours > 23)
        return false;
    if (pos == text.size())
        return true;
    const bool colon = at(text, pos, ':');
    if (colon)
        ++pos;
    int minutes = 0;
    if (!read_digits(text, pos, 2, minutes) || minutes > 59)
        return false;
    if (pos == text.size())
        return true;
    // Seconds are accepted only in the form with colons: "+05:00:30" passes, "+0500:30" does not.
    if (!colon || !at(text, pos, ':'))
        return false;
    ++pos;
    int seconds = 0;
    return read_digits(text, pos, 2, seconds) && seconds <= 59 && pos == text.size();
}

} // namespace

std::string TimeStamp::now_iso()
{
    using namespace std::chrono;
    // Taken from the system clock because QDateTime keeps only milliseconds. One reading supplies
    // both the seconds and the fraction, so they belong to the same instant.
    const auto since_epoch = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const qint64 seconds = since_epoch / 1000000;
    const int micros = static_cast<int>(since_epoch % 1000000);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    std::string text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
    if (micros != 0) {
        // Room for the dot, six digits and the terminating zero.
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%06d", micros);
        text += fraction;
    }
    return text;
}

QDateTime TimeStamp::now()
{
    // Date and time come from one reading; two could fall on either side of midnight.
    const QDateTime local = QDateTime::currentDateTime();
    return wall_clock(local.date(), local.time());
}

std::string TimeStamp::format(const QDateTime& stamp)
{
    std::string text = stamp.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
    const int msec = stamp.time().msec();
    if (msec != 0) {
        char fraction[8];
        // The milliseconds are padded to three digits and followed by zeros: 45 becomes ".045000".
        std::snprintf(fraction, sizeof fraction, ".%03d000", msec);
        text += fraction;
    }
    return text;
}

std::optional<QDateTime> TimeStamp::parse(std::string_view text)
{
    size_t pos = 0;
    int year = 0, month = 0, day = 0;
    if (!read_digits(text, pos, 4, year) || !at(text, pos, '-'))
        return std::nullopt;
    ++pos;
    if (!read_digits(text, pos, 2, month) || !at(text, pos, '-'))
        return std::nullopt;
    ++pos;
    if (!read_digits(text, pos, 2, day))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        return std::nullopt;
    if (pos == text.size())
        return wall_clock(date, QTime(0, 0));

    // After a date only a time may follow, so a zone directly behind it, as in "2026-03-24Z", is
    // refused.
    if (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')
        return std::nullopt;
    ++pos;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!read_digits(text, pos, 2, hour))
        return std::nullopt;
    // Minutes and seconds are each optional and stay 0 when left out. The zone check then sees
    // whatever follows, so "T14+05:00" reads as 14:00.
    if (at(text, pos, ':')) {
        ++pos;
        if (!read_digits(text, pos, 2, minute))
            return std::nullopt;
        if (at(text, pos, ':')) {
            ++pos;
            if (!read_digits(text, pos, 2, second))
                return std::nullopt;
            if (at(text, pos, '.') || at(text, pos, ',')) {
                ++pos;
                // Any number of fraction digits; the first three give the milliseconds.
                int digits = 0;
                // Digits past the third are skipped, not rounded: ".1239" gives 123.
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    if (digits < 3)
                        msec = msec * 10 + (text[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0)
                    return std::nullopt;
                // Short fractions are scaled up: ".5" reads as 5 and becomes 500 milliseconds.
                for (int i = digits; i < 3; ++i)
                    msec *= 10;
            }
        }
    }
    // QTime refuses hour 24 and second 60, so neither "24:00" nor a leap second parses.
    const QTime time(hour, minute, second, msec);
    if (!time.isValid() || !read_zone(text, pos))
        return std::nullopt;
    return wall_clock(date, time);
}

std::optional<QDateTime> TimeStamp::parse_value(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return parse(value.get_ref<const std::string&>());
}

long long TimeStamp::days_between(const QDateTime& from, const QDateTime& to)
{
    const long long msecs = from.msecsTo(to);
    long long days = msecs / kMsecsPerDay;
    // Division truncates toward zero, so -1 hour gives 0 days with a negative remainder and is
    // moved to -1. Exactly -24 hours leaves no remainder and stays at -1.
    if (msecs % kMsecsPerDay < 0)
        --days;
    return days;
}
