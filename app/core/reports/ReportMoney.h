#pragma once

#include "common/Money.h"
#include "reports/ReportFormat.h"

#include <QString>

#include <optional>
#include <string>

// Amounts on the reports: Money reads them, ReportFormat::amount prints them. Kept as a thin
// forward for code that still names it; new code calls those two.
class ReportMoney final {
public:
    static std::optional<long long> cents(const std::string& text)
    {
        const std::optional<Money> amount = Money::parse(text);
        return amount ? std::optional<long long>(amount->cents()) : std::nullopt;
    }
    static long long cents_or_zero(const std::string& text) { return ReportFormat::cents_or_zero(text); }
    static QString format(long long cents) { return ReportFormat::amount(cents); }
};
