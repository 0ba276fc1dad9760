/*
 * Finds a claim name that is not in the taken set, trying counters from 1 upwards.
 */
#include "records/ClaimNames.h"

#include <QRegularExpression>

QString ClaimNames::next_free(const QString& base_name, const QSet<QString>& taken)
{
    if (!taken.contains(base_name))
        return base_name;
    static const QRegularExpression numbered(QStringLiteral("^(.*?)\\s*\\(\\d+\\)$"));
    QString base = base_name;
    const QRegularExpressionMatch match = numbered.match(base);
    // "Doe, Jane (2)" is cut to "Doe, Jane" first, so the next name is "Doe, Jane (1)" if free,
    // and not "Doe, Jane (2) (1)".
    if (match.hasMatch())
        base = match.captured(1).trimmed();
    for (int counter = 1;; ++counter) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(base).arg(counter);
        if (!taken.contains(candidate))
            return candidate;
    }
}
