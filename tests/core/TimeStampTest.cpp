/*
 * Checks ISO time stamps: how they are written, which shorter forms are read, and how days between
 * them are counted. Expected values are built in UTC, where no clock change can shift the
 * arithmetic.
 */
#include "common/TimeStamp.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

TEST(TimeStamp, NowIsLocalIsoWithoutZone)
{
    const std::string stamp = TimeStamp::now_iso();
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?)"))) << stamp;
    // The stamp up to the seconds has 19 characters; the dot is at index 19, so the fraction
    // starts at 20.
    if (stamp.size() > 19)
        EXPECT_NE(stamp.substr(20), "000000") << "zero microseconds are left out";
    const auto parsed = TimeStamp::parse(stamp);
    ASSERT_TRUE(parsed);
    // The 5 seconds allow for a slow machine, while a mix-up of zones would show as a far larger
    // gap.
    EXPECT_LE(std::llabs(parsed->msecsTo(TimeStamp::now())), 5000);
}

TEST(TimeStamp, FormatWritesMicrosecondsOnlyWhenNotZero)
{
    EXPECT_EQ(TimeStamp::format(at(2026, 3, 24, 14, 5, 9)), "2026-03-24T14:05:09");
    // 123 milliseconds are padded to six digits.
    EXPECT_EQ(TimeStamp::format(at(2026, 3, 24, 14, 5, 9, 123)), "2026-03-24T14:05:09.123000");
}

TEST(TimeStamp, ParsesTheStoredFormsAndDropsAnyZone)
{
    // A fraction is cut to milliseconds: .123456 gives 123, .5 gives 500. A zone is dropped
    // without converting, so 14:05:09.5+05:30 stays 14:05:09.500.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2026-03-24T14:05:09.123456", at(2026, 3, 24, 14, 5, 9, 123)},
        {"2026-03-24T14:05:09", at(2026, 3, 24, 14, 5, 9)},
        {"2026-03-24 14:05", at(2026, 3, 24, 14, 5)},
        {"2026-03-24T14", at(2026, 3, 24, 14)},
        {"2026-03-24", at(2026, 3, 24)},
        {"2026-03-24T14:05:09Z", at(2026, 3, 24, 14, 5, 9)},
        {"2026-03-24T14:05:09.5+05:30", at(2026, 3, 24, 14, 5, 9, 500)},
        {"2026-03-24T23:59:59-0800", at(2026, 3, 24, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        const auto parsed = TimeStamp::parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(TimeStamp, RejectsWhatIsNotAnIsoStamp)
{
    // The right shape is not enough, as February 30 shows, and the whole text must match: one
    // trailing space refuses it.
    for (const char* text : {"", "yesterday", "03/24/2026", "2026-02-30", "2026-3-24", "2026-03-24T25:00",
                             "2026-03-24T14:05:09 ", "2026-03-24T14:05:09.", "2026-03-24T14:05:09+5",
                             "2026-03-24X14:05", "2026-03-24T14:05:09ZZ"})
        EXPECT_FALSE(TimeStamp::parse(text)) << '"' << text << '"';
    // A number is refused even when its digits would read as a date.
    EXPECT_FALSE(TimeStamp::parse_value(Json(20260324)));
    EXPECT_FALSE(TimeStamp::parse_value(Json()));
    EXPECT_TRUE(TimeStamp::parse_value(Json("2026-03-24")));
}

TEST(TimeStamp, DaysBetweenRoundsDown)
{
    const QDateTime noon = at(2026, 3, 24, 12);
    EXPECT_EQ(TimeStamp::days_between(noon, at(2026, 4, 23, 12)), 30);
    EXPECT_EQ(TimeStamp::days_between(noon, at(2026, 4, 23, 11, 59, 59)), 29);
    // One hour back is -1 and not 0: the result is rounded down, not towards zero.
    EXPECT_EQ(TimeStamp::days_between(noon, at(2026, 3, 24, 11)), -1);
    // A stamp is wall-clock time: the night clocks change in the US is still a whole day.
    EXPECT_EQ(TimeStamp::days_between(at(2026, 3, 7, 12), at(2026, 3, 8, 12)), 1);
}
