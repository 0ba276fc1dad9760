/*
 * Turns dollar text into whole cents, and cents back into dollar text with grouped thousands.
 */
#include "reports/ReportMoney.h"

#include <cmath>
#include <cstdlib>

std::optional<long long> ReportMoney::cents(const std::string& text)
{
    QString cleaned = QString::fromStdString(text);
    cleaned.remove(QLatin1Char('$')).remove(QLatin1Char(','));
    bool ok = false;
    const double amount = cleaned.trimmed().toDouble(&ok);
    // The bound keeps amount times 100 within 9.0e17, which fits a long long; llround has no
    // defined result beyond that range.
    if (!ok || !std::isfinite(amount) || std::fabs(amount) > 9.0e15)
        return std::nullopt;
    return std::llround(amount * 100.0);
}

QString ReportMoney::format(long long cents)
{
    const bool negative = cents < 0;
    // Subtracting from unsigned zero also works for the lowest long long, whose signed negation
    // would overflow.
    const unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(cents)
                                                  : static_cast<unsigned long long>(cents);
    QString whole = QString::number(magnitude / 100);
    for (int at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return QStringLiteral("$%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString(), whole)
        .arg(int(magnitude % 100), 2, 10, QLatin1Char('0'));
}
