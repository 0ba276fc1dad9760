/*
 * Stateless helpers turn stored claim text, cents and moments into the strings the reports print,
 * and read dates and amounts back out of typed text. The text cutters share one rule: cut_name
 * rests on cut, which counts UTF-16 units and keeps surrogate pairs whole. Unreadable input yields
 * a fallback, nullopt, 0 cents or the shortened text, so one bad claim value does not stop a
 * report.
 */
#include "reports/ReportFormat.h"

#include "common/Money.h"

#include "common/TimeStamp.h"

#include <QLocale>
#include <QRegularExpression>

QString ReportFormat::percent(double part, double total, const QString& when_empty)
{
    // Tested before the division: an empty total prints the caller's text. Otherwise part 1 of
    // total 8 gives 0.125, printed as "12.5%".
    if (total == 0)
        return when_empty;
    return one_decimal(part / total * 100.0) + QLatin1Char('%');
}

QString ReportFormat::one_decimal(double value)
{
    return QString::asprintf("%.1f", value);
}

QString ReportFormat::cut(const QString& text, int count)
{
    if (text.size() <= count)
        return text;
    int end = count;
    // With count 3, two letters followed by an emoji (four units) come back as the two letters
    // alone.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end; // never split a character in two
    return text.left(end);
}

std::optional<QDate> ReportFormat::service_date(const std::string& text)
{
    // The \2 repeats the first separator, so "03/05-2026" does not match.
    static const QRegularExpression month_first(QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{4})$"));
    static const QRegularExpression year_first(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const QString value = QString::fromStdString(text);
    // MM/DD/YYYY is tried before YYYY-MM-DD, which is tried before MM-DD-YYYY; the shapes
    // never overlap, so the order only matters for which one is named first.
    if (const auto match = month_first.match(value); match.hasMatch()) {
        const QDate date(match.captured(4).toInt(), match.captured(1).toInt(), match.captured(3).toInt());
        // The patterns check digits only; isValid turns away days such as 02/30.
        if (date.isValid())
            return date;
    }
    if (const auto match = year_first.match(value); match.hasMatch()) {
        const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

long long ReportFormat::days_from(const QDate& date, const QDateTime& now)
{
    // Negative when the date lies after now.
    return date.daysTo(now.date());
}

QString ReportFormat::generated_date_time(const QDateTime& now)
{
    // The C locale keeps month names English whatever the user's settings.
    return QLocale::c().toString(now, QStringLiteral("MMMM dd, yyyy 'at' hh:mm AP"));
}

QString ReportFormat::generated_date(const QDateTime& now)
{
    return QLocale::c().toString(now.date(), QStringLiteral("MMMM dd, yyyy"));
}

QString ReportFormat::file_stamp(const QDateTime& now)
{
    return now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString ReportFormat::file_name(const QString& prefix, const QDateTime& now)
{
    return QStringLiteral("%1_%2.pdf").arg(prefix, file_stamp(now));
}

QString ReportFormat::created_date(const std::string& created_at)
{
    if (const auto stamp = TimeStamp::parse(created_at))
        return stamp->date().toString(QStringLiteral("MM/dd/yyyy"));
    return cut(created_at, 10);
}

QString ReportFormat::cut_name(const QString& text, int count)
{
    if (text.size() <= count || count < 2)
        return cut(text, count);
    static const QRegularExpression trailing_id(QStringLiteral(" \\(\\d+\\)$"));
    const QRegularExpressionMatch id = trailing_id.match(text);
    // Count 22 with " (1245319500)", 13 units, leaves 9 for the name: eight characters and the
    // ellipsis. The identifier is kept only if at least two units remain for the name.
    if (id.hasMatch() && count - id.capturedLength() >= 2)
        return cut_name(text.left(id.capturedStart()), count - id.capturedLength()) + id.captured(0);
    return cut(text, count - 1).trimmed() + QChar(0x2026);
}

QString ReportFormat::amount(long long cents)
{
    // The sign after the dollar sign, as the reports have always printed a credit.
    return QLatin1Char('$') + QString::fromStdString(Money::from_cents(cents).format());
}

long long ReportFormat::cents_or_zero(const std::string& text)
{
    return Money::parse(text).value_or(Money()).cents();
}
