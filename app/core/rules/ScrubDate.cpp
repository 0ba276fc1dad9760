#include "rules/ScrubDate.h"

#include <QRegularExpression>
#include <QString>

namespace {

struct Layout {
    QRegularExpression pattern; // captures month, day, year
    bool two_digit_year;
};

const std::vector<Layout>& layouts()
{
    static const QString month = QStringLiteral("(1[0-2]|0[1-9]|[1-9])");
    static const QString day = QStringLiteral("(3[01]|[12]\\d|0[1-9]|[1-9]| [1-9])");
    static const QString year4 = QStringLiteral("(\\d\\d\\d\\d)");
    static const QString year2 = QStringLiteral("(\\d\\d)");
    static const std::vector<Layout> all = {
        {QRegularExpression(month + "/" + day + "/" + year4), false},
        {QRegularExpression(month + "/" + day + "/" + year2), true},
        {QRegularExpression(month + day + year4), false},
        {QRegularExpression(month + day + year2), true},
    };
    return all;
}

} // namespace

std::optional<QDate> ScrubDate::parse(const std::string& text)
{
    const QString value = QString::fromStdString(text);
    for (const Layout& layout : layouts()) {
        // Matched from the start; the layout fails when text is left over after the match.
        const auto match = layout.pattern.match(value, 0, QRegularExpression::NormalMatch,
                                                QRegularExpression::AnchoredMatchOption);
        if (!match.hasMatch() || match.capturedEnd(0) != value.size())
            continue;
        int year = match.captured(3).toInt();
        if (layout.two_digit_year)
            year += year < 69 ? 2000 : 1900;
        const QDate date(year, match.captured(1).toInt(), match.captured(2).trimmed().toInt());
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}
