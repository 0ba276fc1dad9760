/*
 * Reads amounts into whole cents and writes them back as text. Both readers try exact integer
 * arithmetic first; only the user-input reader falls back to floating point, for spellings such as
 * an exponent. Every value they answer has passed a range check, and the three formatters differ
 * only in the dollar sign and the thousands separators.
 */
#include "common/Money.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// [+-]digits[.digits] read exactly into cents; absent for anything else or on overflow.
std::optional<long long> exact_decimal_cents(std::string_view s, bool allow_plus)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || (allow_plus && s.front() == '+'))) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Without a dot the position is npos, so the whole text becomes the integer part. "5." and
    // ".5" both pass, as only one side needs digits.
    const auto dot = s.find('.');
    const std::string_view whole = s.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (char c : whole)
        if (!is_digit(c))
            return std::nullopt;
    for (char c : fraction)
        if (!is_digit(c))
            return std::nullopt;
    // Dividing by 1000 leaves room for the later multiplication by 100 and the added cents.
    // Checking after each digit also keeps the next multiplication by 10 from overflowing.
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 1000;
    long long cents = 0;
    for (char c : whole) {
        cents = cents * 10 + (c - '0');
        if (cents > kLimit)
            return std::nullopt;
    }
    cents *= 100;
    if (!fraction.empty())
        cents += (fraction[0] - '0') * 10;
    if (fraction.size() > 1)
        cents += fraction[1] - '0';
    // The third decimal alone decides the rounding: "1.005" gives 100 + 1 = 101 cents, and
    // "1.00499" stays at 100.
    if (fraction.size() > 2 && fraction[2] >= '5')
        cents += 1; // halves away from zero, as the sign is applied afterwards
    return negative ? -cents : cents;
}

std::string with_separators(long long value)
{
    std::string digits = std::to_string(value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // the 2 and one before the 5. The value must not be negative, since a sign would count as
        // a digit.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string two_digits(long long value)
{
    // Holds for 0 to 99 only; callers pass a remainder of 100.
    return std::string(1, char('0' + value / 10)) + char('0' + value % 10);
}

} // namespace

std::optional<Money> Money::within_range(long long cents)
{
    if (cents > kLargestCents || cents < -kLargestCents)
        return std::nullopt;
    return Money(cents);
}

std::optional<Money> Money::from_double(double amount)
{
    // Beyond ten trillion dollars is no practice's money but a damaged file; refusing it keeps the
    // cents and their sums far inside 64 bits.
    if (!std::isfinite(amount) || std::fabs(amount) > 1.0e13)
        return std::nullopt;
    return Money(std::llround(amount * 100.0));
}

std::optional<Money> Money::parse(std::string_view text)
{
    std::string cleaned;
    cleaned.reserve(text.size());
    for (char c : text)
        if (c != '$' && c != ',')
            cleaned += c;
    // Trimming comes after the removal, so the blank in "$ 5" is at the edge by now and is dropped
    // too.
    const std::string_view value = trimmed(cleaned);
    // A number too long for the exact reader also goes on below, where from_double refuses it for
    // its size.
    if (const auto exact = exact_decimal_cents(value, true))
        return within_range(*exact);
    // Other spellings of a number ("1e3") read as a floating-point value, as before.
    if (value.empty() || value.find_first_not_of("+-.0123456789eE") != std::string_view::npos)
        return std::nullopt;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(value);
    char* end = nullptr;
    const double amount = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1-2" ends early and is refused.
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return from_double(amount);
}

std::optional<Money> Money::parse_x12(std::string_view element)
{
    if (const auto exact = exact_decimal_cents(element, false))
        return within_range(*exact);
    return std::nullopt;
}

std::string Money::format() const
{
    // The sign is written separately because -50 / 100 is 0, which would lose the minus of -0.50.
    const long long magnitude = m_cents < 0 ? -m_cents : m_cents;
    return (m_cents < 0 ? "-" : "") + with_separators(magnitude / 100) + "." + two_digits(magnitude % 100);
}

std::string Money::format_dollars() const
{
    const long long magnitude = m_cents < 0 ? -m_cents : m_cents;
    return (m_cents < 0 ? "-$" : "$") + with_separators(magnitude / 100) + "." + two_digits(magnitude % 100);
}

std::string Money::format_plain() const
{
    const long long magnitude = m_cents < 0 ? -m_cents : m_cents;
    return (m_cents < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + two_digits(magnitude % 100);
}
