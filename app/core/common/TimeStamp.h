#pragma once

#include "common/Json.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <string_view>

// The store's time stamps: local wall-clock date-times in ISO 8601 form without zone, with
// microseconds only when they are not zero (2026-03-24T14:05:09.123456, 2026-03-24T14:05:09).
//
// Stamps carry no zone, so they are compared as wall-clock values: every QDateTime this class
// hands out holds the local wall-clock date and time in a Qt::UTC QDateTime. Differences and
// day arithmetic on them therefore ignore daylight-saving shifts, the same way the naive stamps
// on disk do. Compare them only with each other (now(), parse()), never with a QDateTime in
// local time.
class TimeStamp final {
public:
    // The current local time as a stored stamp.
    static std::string now_iso();
    // The current local wall-clock time (held as Qt::UTC, see above).
    static QDateTime now();

    // A stamp as the store writes it; milliseconds become six-digit microseconds.
    static std::string format(const QDateTime& wall_clock);

    // Reads an ISO 8601 date ("2026-03-24", taken as midnight) or date-time: "T" or a blank
    // between date and time, time as HH, HH:MM, HH:MM:SS or HH:MM:SS.fraction; an optional
    // zone ("Z", "+05:00", "-0800") is accepted and dropped, so the time is taken as written.
    // Absent for anything else, including impossible dates and times.
    static std::optional<QDateTime> parse(std::string_view text);
    // The same for a JSON member value: absent unless it is text that parses.
    static std::optional<QDateTime> parse_value(const Json& value);

    // Whole days from `from` to `to`, rounded down (a difference of -1 hour is -1 day).
    static long long days_between(const QDateTime& from, const QDateTime& to);
};
