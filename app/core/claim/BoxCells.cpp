/*
 * Splits typed text into the two cells of a divided form box: dollars and cents, area code and
 * number, or a diagnosis code around its point. Amounts and diagnoses that do not split give
 * nullopt, while a phone number always gives a pair.
 */
#include "claim/BoxCells.h"

#include "common/Text.h"

#include <QRegularExpression>
#include <QString>

std::optional<BoxCells::Pair> BoxCells::amount(const std::string& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(-?\\d*)(?:\\.(\\d*))?$"));
    QString bare = QString::fromStdString(text);
    bare.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    const QRegularExpressionMatch match = pattern.match(bare);
    // The pattern's parts are all optional, so it would match empty text too.
    if (bare.isEmpty() || !match.hasMatch())
        return std::nullopt;
    QString dollars = match.captured(1);
    // ".5" becomes "0" and "50", and "-.5" becomes "-0" and "50".
    if (dollars.isEmpty() || dollars == QLatin1String("-"))
        dollars += QLatin1Char('0');
    // Pads but does not cut: "1,234.5" gives "1234" and "50", while "1.234" keeps "234".
    return Pair{dollars.toStdString(), match.captured(2).leftJustified(2, QLatin1Char('0')).toStdString()};
}

BoxCells::Pair BoxCells::phone(const std::string& text)
{
    static const QRegularExpression bracketed(QStringLiteral("^\\(\\s*(\\d{3})\\s*\\)\\s*(.+)$"));
    static const QRegularExpression plain(QStringLiteral("^[\\d\\s().-]+$"));
    const QString number = QString::fromStdString(text);
    if (const auto match = bracketed.match(number); match.hasMatch())
        return Pair{match.captured(1).toStdString(), match.captured(2).trimmed().toStdString()};
    QString digits = number;
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    // The plain test keeps out text with letters. "212.555.0100" gives "212" and "555-0100";
    // anything else goes whole into the second cell.
    if (digits.size() == 10 && plain.match(number).hasMatch())
        return Pair{digits.left(3).toStdString(), (digits.mid(3, 3) + QLatin1Char('-') + digits.mid(6)).toStdString()};
    return Pair{std::string(), text};
}

std::optional<BoxCells::Pair> BoxCells::diagnosis(const std::string& code)
{
    const std::string text = text::trimmed(code);
    const auto point = text.find('.');
    // "E11.9" gives "E11" and "9"; "E11" and ".9" give nullopt.
    if (point == std::string::npos || point == 0)
        return std::nullopt;
    return Pair{text::trimmed(text.substr(0, point)), text::trimmed(text.substr(point + 1))};
}
