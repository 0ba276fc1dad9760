/*
 * Strips page prefixes, then dots before digits, then outer dots and spaces, so that each pass
 * works on what the one before it left.
 */
#include "records/PatientDisplayName.h"

#include <QRegularExpression>

QString PatientDisplayName::clean(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("Untitled");
    static const QRegularExpression page_prefix(QStringLiteral("^page\\s*\\d+(\\[\\d+\\])?[.\\s:_]*"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression page_again(QStringLiteral("^page\\s*\\d+\\.?\\s*"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The lookahead keeps the digit: "A.5" becomes "A5".
    static const QRegularExpression dot_before_digit(QStringLiteral("\\.(?=\\d)"));
    QString cleaned = name;
    // The checks before each pass keep the browser's refresh of thousands of names cheap.
    if (cleaned.startsWith(QLatin1String("page"), Qt::CaseInsensitive)) {
        cleaned.remove(page_prefix);
        // Removing one prefix can expose another: "Page 1[0].Page 2 Ann" becomes "Page 2 Ann",
        // then "Ann".
        cleaned.remove(page_again);
    }
    if (cleaned.contains(QLatin1Char('.')))
        cleaned.remove(dot_before_digit);
    int start = 0;
    int end = cleaned.size();
    auto trimmed_char = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); };
    // The bounds stop both loops on a name made only of dots, which ends up empty.
    while (start < end && trimmed_char(cleaned.at(start)))
        ++start;
    while (end > start && trimmed_char(cleaned.at(end - 1)))
        --end;
    cleaned = cleaned.mid(start, end - start);
    return cleaned.isEmpty() ? QStringLiteral("Untitled") : cleaned;
}
