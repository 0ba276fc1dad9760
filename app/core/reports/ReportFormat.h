#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

// Texts and dates as the reports print and read them.
class ReportFormat final {
public:
    // part / total as a percentage with one decimal and "%" ("12.5%"); `when_empty` when total is 0.
    static QString percent(double part, double total, const QString& when_empty = QStringLiteral("0.0%"));
    // An amount as the reports print it: "$1,234.50", a negative one as "$-5.00".
    static QString amount(long long cents);
    // The cents of an amount as typed on a claim ("$1,250.00"), 0 when it is not one.
    static long long cents_or_zero(const std::string& text);
    // One decimal ("3.0").
    static QString one_decimal(double value);
    // The first `count` characters.
    static QString cut(const QString& text, int count);
    static QString cut(const std::string& text, int count) { return cut(QString::fromStdString(text), count); }
    // A name (patient, claim, payer, provider) in at most `count` characters: cut, it ends with
    // "…"; an identifier in parentheses at its end ("(1245319500)", an NPI) stays whole and the
    // name before it is cut instead.
    static QString cut_name(const QString& text, int count);
    static QString cut_name(const std::string& text, int count) { return cut_name(QString::fromStdString(text), count); }

    // A date of service or birth: the first of MM/DD/YYYY, YYYY-MM-DD and MM-DD-YYYY that fits
    // the whole text (one- or two-digit month and day).
    static std::optional<QDate> service_date(const std::string& text);
    // Whole days from a date (at midnight) to a moment.
    static long long days_from(const QDate& date, const QDateTime& now);

    // "March 05, 2026 at 02:07 PM"
    static QString generated_date_time(const QDateTime& now);
    // "March 05, 2026"
    static QString generated_date(const QDateTime& now);
    // YYYYMMDD_HHMMSS, for file names.
    static QString file_stamp(const QDateTime& now);
    // "{prefix}_YYYYMMDD_HHMMSS.pdf"
    static QString file_name(const QString& prefix, const QDateTime& now);
    // A stored time stamp as MM/DD/YYYY; its first ten characters when it is not a date-time.
    static QString created_date(const std::string& created_at);
};
