#pragma once

#include <optional>
#include <string>
#include <string_view>

// An amount of money in whole cents. Amounts are summed as integers and formatted at the edge,
// so no rounding error builds up over a year of postings.
class Money final {
public:
    constexpr Money() = default;
    static constexpr Money from_cents(long long cents) { return Money(cents); }
    // Rounded to the nearest cent, halves away from zero; non-finite values give nothing.
    static std::optional<Money> from_double(double amount);

    // An amount as the user types it: "$" and "," removed, blanks around it ignored
    // ("$1,250.00" -> 1250.00). Absent when what is left is not a number.
    static std::optional<Money> parse(std::string_view text);
    // An X12 decimal element: an optional "-", digits and at most one ".", nothing else
    // ("1,2", "12a", "" and "." are refused). More than two decimals round to the cent.
    static std::optional<Money> parse_x12(std::string_view element);

    constexpr long long cents() const { return m_cents; }
    double to_double() const { return static_cast<double>(m_cents) / 100.0; }
    constexpr bool is_zero() const { return m_cents == 0; }

    // "1,234.50", "-1,234.50".
    std::string format() const;
    // "$1,234.50", "-$1,234.50".
    std::string format_dollars() const;
    // "1234.50", "-1234.50": no separators, as X12 and the CLI write amounts.
    std::string format_plain() const;

    constexpr Money operator+(Money o) const { return Money(m_cents + o.m_cents); }
    constexpr Money operator-(Money o) const { return Money(m_cents - o.m_cents); }
    constexpr Money operator-() const { return Money(-m_cents); }
    Money& operator+=(Money o)
    {
        m_cents += o.m_cents;
        return *this;
    }
    Money& operator-=(Money o)
    {
        m_cents -= o.m_cents;
        return *this;
    }
    constexpr bool operator==(Money o) const { return m_cents == o.m_cents; }
    constexpr bool operator!=(Money o) const { return m_cents != o.m_cents; }
    constexpr bool operator<(Money o) const { return m_cents < o.m_cents; }
    constexpr bool operator>(Money o) const { return m_cents > o.m_cents; }
    constexpr bool operator<=(Money o) const { return m_cents <= o.m_cents; }
    constexpr bool operator>=(Money o) const { return m_cents >= o.m_cents; }

private:
    // Ten trillion dollars: beyond it an amount is a damaged file, not money.
    static constexpr long long kLargestCents = 1'000'000'000'000'000LL;
    static std::optional<Money> within_range(long long cents);
    constexpr explicit Money(long long cents) : m_cents(cents) {}
    long long m_cents = 0;
};
