#pragma once

#include <QStringList>
#include <QTextStream>

#include <vector>

class CliArgs;

// What a subcommand writes to: its results to out, its errors to err.
struct CliIo {
    QTextStream& out;
    QTextStream& err;

    // "veradesk-cli: " + message on err; answers 1, the exit status of a failed command.
    int fail(const QString& message) { return fail_in(nullptr, message); }
    // The same with the command named: "veradesk-cli print: " + message.
    int fail_in(const char* command, const QString& message)
    {
        err << "veradesk-cli" << (command ? QStringLiteral(" ") + QLatin1String(command) : QString()) << ": " << message
            << '\n';
        return 1;
    }
};

// One subcommand of veradesk-cli. Each lives in its own file and registers itself with a
// static CliRegistration, so adding a command touches no other file.
struct CliCommand {
    const char* name;
    const char* usage;   // the arguments after the name, as --help shows them
    const char* summary; // one line
    int (*run)(CliArgs& args, CliIo& io);
    // Runs under a GUI application (fonts, painting, printers) instead of a core one; without a
    // display it uses the offscreen platform.
    bool needs_gui = false;
};

class CliRegistry final {
public:
    static void add(const CliCommand& command);
    // Sorted by name.
    static std::vector<CliCommand> all();
    static const CliCommand* find(const QString& name);
};

struct CliRegistration {
    explicit CliRegistration(const CliCommand& command) { CliRegistry::add(command); }
};
