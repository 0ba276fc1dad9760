#pragma once

#include <QString>

#include <optional>
#include <string>

// Amounts on the reports, in whole cents. Kept to the reports until one money type serves the
// whole core.
class ReportMoney final {
public:
    // "$1,250.00" -> 125000: "$" and "," removed, then read as a decimal number; absent when
    // the text is not one (empty, letters, not finite).
    static std::optional<long long> cents(const std::string& text);
    // As cents(), 0 for anything unreadable.
    static long long cents_or_zero(const std::string& text) { return cents(text).value_or(0); }
    // 123450 -> "$1,234.50"; a negative amount as "$-5.00".
    static QString format(long long cents);
};
