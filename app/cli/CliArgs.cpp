/*
 * Parses a subcommand's arguments by removing what it recognises from one shared list. Options
 * therefore have to be taken before positionals() or done() looks at the remainder. The methods
 * also share one error text, where a later error replaces an earlier one.
 */
#include "cli/CliArgs.h"

QString CliArgs::take_value(const QString& name)
{
    const QStringList values = take_values(name);
    // The last one wins: "--out a --out b" gives "b", and both are removed.
    return values.isEmpty() ? QString() : values.last();
}

QStringList CliArgs::take_values(const QString& name)
{
    QStringList values;
    const QString prefix = name + QLatin1Char('=');
    // The index moves only past arguments that stay, because a removal slides the next one into
    // place i.
    for (int i = 0; i < m_arguments.size();) {
        const QString& argument = m_arguments.at(i);
        if (argument == name) {
            if (i + 1 >= m_arguments.size()) {
                m_error = QStringLiteral("Option %1 needs a value.").arg(name);
                m_arguments.removeAt(i);
                continue;
            }
            // The next argument is the value whatever it looks like, even if it starts with "--".
            values << m_arguments.at(i + 1);
            m_arguments.removeAt(i);
            m_arguments.removeAt(i);
        } else if (argument.startsWith(prefix)) {
            values << argument.mid(prefix.size());
            m_arguments.removeAt(i);
        } else {
            ++i;
        }
    }
    return values;
}

bool CliArgs::take_flag(const QString& name)
{
    return m_arguments.removeAll(name) > 0;
}

QStringList CliArgs::positionals()
{
    // A bare "--" is dropped but does not end the options: "--x" after it is still unknown.
    for (const QString& argument : m_arguments) {
        if (argument.startsWith(QLatin1String("--")) && argument != QLatin1String("--")) {
            m_error = QStringLiteral("Unknown option: %1").arg(argument);
            break;
        }
    }
    QStringList left = m_arguments;
    left.removeAll(QStringLiteral("--"));
    return left;
}

bool CliArgs::done(int count, QStringList* left)
{
    const QStringList rest = positionals();
    if (has_error())
        return false;
    // Names the first surplus argument: with count 1, "a b" reports "b".
    if (rest.size() > count)
        m_error = QStringLiteral("Unexpected argument: %1").arg(rest.at(count));
    else if (rest.size() < count)
        m_error = QStringLiteral("Missing argument; see --help.");
    if (left)
        *left = rest;
    return !has_error();
}
