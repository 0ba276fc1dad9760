#pragma once

#include <QString>
#include <QStringList>

// The arguments of one subcommand. Options are taken by name; whatever is left must be
// positional, so a misspelt option is reported instead of being read as a file name.
class CliArgs final {
public:
    explicit CliArgs(QStringList arguments) : m_arguments(std::move(arguments)) {}

    // Removes "--name VALUE" (or "--name=VALUE") and answers VALUE; a null string when absent.
    // A name given without its value sets error().
    QString take_value(const QString& name);
    // Every VALUE of a repeatable "--name VALUE".
    QStringList take_values(const QString& name);
    // Removes "--name" and answers whether it was there.
    bool take_flag(const QString& name);
    // What is left once every option was taken. An argument left that starts with "--" sets
    // error() ("Unknown option: --x").
    QStringList positionals();
    // The end of a command's parsing: no unknown option and exactly `count` positional
    // arguments (given back in *left). False with error() set otherwise.
    bool done(int count, QStringList* left = nullptr);

    bool has_error() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    QStringList m_arguments;
    QString m_error;
};
