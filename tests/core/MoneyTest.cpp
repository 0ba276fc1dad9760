/*
 * Checks that amounts are kept as whole cents, from parsing through sums to formatting. Typed
 * input may carry a dollar sign, separators, blanks, a plus sign or an exponent; parse_x12 refuses
 * all of these and returns no value.
 */
#include "common/Money.h"

#include <gtest/gtest.h>

#include <optional>

TEST(Money, ParsesTypedAmountsAndX12DecimalsIntoCents)
{
    // Half a cent rounds away from zero: "1.005" gives 101 and "-20.005" gives -2001. Going
    // through a double would lose the first, since 1.005 is stored slightly too low.
    const struct {
        const char* text;
        std::optional<long long> typed;
        std::optional<long long> x12;
    } cases[] = {
        {"$1,250.00", 125000, {}}, {"1250", 125000, 125000}, {" 99.99 ", 9999, {}}, {"0.1", 10, 10},
        {"-20.005", -2001, -2001}, {"1.005", 101, 101},      {".5", 50, 50},        {"1,2", 1200, {}},
        {"12a", {}, {}},           {"", {}, {}},             {".", {}, {}},         {"nan", {}, {}},
        {"0x10", {}, {}},          {"1e3", 100000, {}},      {"-", {}, {}},         {"+3", 300, {}},
    };
    for (const auto& c : cases) {
        const auto typed = Money::parse(c.text);
        const auto x12 = Money::parse_x12(c.text);
        EXPECT_EQ(typed ? std::optional<long long>(typed->cents()) : std::nullopt, c.typed) << c.text;
        EXPECT_EQ(x12 ? std::optional<long long>(x12->cents()) : std::nullopt, c.x12) << c.text;
    }
}

TEST(Money, SumsExactlyAndFormatsWithSeparators)
{
    Money sum;
    for (int i = 0; i < 1000; ++i)
        sum += *Money::parse("0.10");
    EXPECT_EQ(sum.cents(), 10000);
    EXPECT_EQ(Money::from_cents(123456789).format(), "1,234,567.89");
    EXPECT_EQ(Money::from_cents(-123450).format_dollars(), "-$1,234.50");
    EXPECT_EQ(Money::from_cents(5).format_dollars(), "$0.05");
    EXPECT_EQ(Money::from_cents(-100005).format_plain(), "-1000.05");
    // The division gives infinity, which has no value in cents.
    EXPECT_FALSE(Money::from_double(1.0 / 0.0).has_value());
}
