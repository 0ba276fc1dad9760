// The one reader of a claim's dates: its layouts, its two-digit-year rule, and what is no date.

#include "common/DateReader.h"

#include <gtest/gtest.h>

TEST(DateReader, ReadsEveryLayoutAClaimHolds)
{
    const std::pair<const char*, QDate> cases[] = {
        {"03/07/2026", QDate(2026, 3, 7)},
        {"3/7/26", QDate(2026, 3, 7)},
        {"03-07-2026", QDate(2026, 3, 7)},
        {"03.07.26", QDate(2026, 3, 7)},
        {"  03      07       26", QDate(2026, 3, 7)}, // spaced by the form's calendar
        {"030726", QDate(2026, 3, 7)},
        {"03072026", QDate(2026, 3, 7)},
        {"2026-3-7", QDate(2026, 3, 7)},
        {" 12/31/99 \r\n", QDate(2099, 12, 31)},
        {"02/29/2028", QDate(2028, 2, 29)},
        // No date: a day the calendar lacks, a part too long or missing, other characters.
        {"02/30/2026", QDate()},
        {"13/01/2026", QDate()},
        {"00/10/2026", QDate()},
        {"3/7", QDate()},
        {"3/7/4", QDate()},
        {"3/7/202", QDate()},
        {"03/07/2026/1", QDate()},
        {"0307", QDate()},
        {"0307202", QDate()},
        {"26-3-7", QDate()},
        {"123/7/26", QDate()},
        {"03/07/2026x", QDate()},
        {"ab/cd/26", QDate()},
        {"next tuesday", QDate()},
        {"", QDate()},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(DateReader::read(text, DateKind::Event, 2026), date) << text;
}

TEST(DateReader, TwoDigitYearsAreThisCenturysExceptBirthDatesThatWouldLieAhead)
{
    struct Case {
        const char* text;
        DateKind kind;
        int this_year;
        int year;
    } cases[] = {
        {"04/09/51", DateKind::Event, 2026, 2051}, {"04/09/51", DateKind::Birth, 2026, 1951},
        {"04/09/26", DateKind::Birth, 2026, 2026}, {"04/09/27", DateKind::Birth, 2026, 1927},
        {"04/09/27", DateKind::Birth, 2027, 2027}, {"04/09/69", DateKind::Event, 2026, 2069},
        {"04/09/00", DateKind::Birth, 2026, 2000}, {"04/09/1951", DateKind::Event, 2026, 1951},
        {"04/09/2051", DateKind::Birth, 2026, 2051}, // four digits are taken as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateReader::read(c.text, c.kind, c.this_year).year(), c.year) << c.text << " in " << c.this_year;
    EXPECT_EQ(DateReader::read("040985", DateKind::Birth).year(), 1985);
    EXPECT_EQ(DateReader::this_year(), QDate::currentDate().year());
}
