#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string>

// Tab-separated output lines: a field never carries a tab or a line break of its own, so a
// script splitting on tabs and lines sees the fields the command meant.
inline QString tab_field(const std::string& text)
{
    QString out = QString::fromStdString(text);
    out.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

inline QString tab_line(std::initializer_list<std::string> fields)
{
    QStringList parts;
    for (const std::string& f : fields)
        parts << tab_field(f);
    return parts.join(QLatin1Char('\t'));
}
