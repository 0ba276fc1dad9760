#pragma once

#include <QDate>

#include <optional>
#include <string_view>

// What a date is of: a birth date never lies after this year, any other date of a claim (service,
// illness, signature, hospital stay) is read in this century.
enum class DateKind {
    Event,
    Birth,
};

// The month, day and year a date's text names, before the year has a century or the date has
// been checked against the calendar.
struct DateText {
    int month = 0;
    int day = 0;
    int year = 0;         // as written
    bool two_digit_year = false;
};

// The one reader of the dates a claim holds, whoever reads them (the claim-field bridge, the
// form's typed dates, the claim checks, the 837P writer). It reads
//   month day year   with blanks, "/", "-" or "." between ("3/7/26", "03-07-2026",
//                    "  03      07       26" as the form's calendar spaces it),
//   year month day   when the first group has four digits ("2026-03-07"),
//   MMDDYY, MMDDYYYY digits only;
// months and days of one or two digits, years of two or four. A two-digit year is in the 2000s,
// except a birth date's when that would be after this year: then it is in the 1900s ("85" is
// 1985, "21" is 2021). Only dates of the calendar are dates ("02/30/2026" is not).
class DateReader final {
public:
    // The date, or an invalid QDate when the text is no date.
    static QDate read(std::string_view text, DateKind kind = DateKind::Event);
    static QDate read(std::string_view text, DateKind kind, int this_year);
    // The layout alone: which numbers stand for month, day and year.
    static std::optional<DateText> split(std::string_view text);
    // The full year of a date's year as written, by the two-digit-year rule above.
    static int full_year(const DateText& date, DateKind kind, int this_year);
    // This year in local time.
    static int this_year();
};
