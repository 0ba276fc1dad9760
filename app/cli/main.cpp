// veradesk-cli: the core's operations for scripts. Links the core and the printing layer, never a widget.
// Each subcommand is a file of this folder that registers itself.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

namespace {

void print_help(QTextStream& out)
{
    out << "Usage: veradesk-cli COMMAND [OPTIONS]\n\nCommands:\n";
    for (const CliCommand& command : CliRegistry::all())
        out << "  " << command.name << ' ' << command.usage << "\n      " << command.summary << '\n';
    out << "\nRun 'veradesk-cli COMMAND --help' for one command.\n";
}

} // namespace

int main(int argc, char** argv)
{
    const CliCommand* wanted = argc > 1 ? CliRegistry::find(QString::fromLocal8Bit(argv[1])) : nullptr;
    std::unique_ptr<QCoreApplication> app;
    if (wanted && wanted->needs_gui) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        // X11 and Wayland need a display; Windows and macOS always have their platform.
        const bool has_display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        if (!has_display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The store reports on std::cout (file names, damaged files) for the application's console.
    // Here standard output carries only a command's results, so those lines go with the errors.
    std::cout.rdbuf(std::cerr.rdbuf());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = app->arguments().mid(1);

    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h")) {
        print_help(out);
        return arguments.isEmpty() ? 1 : 0;
    }
    const QString name = arguments.takeFirst();
    const CliCommand* command = CliRegistry::find(name);
    if (!command) {
        err << "veradesk-cli: unknown command '" << name << "'. Run 'veradesk-cli --help'.\n";
        return 1;
    }
    if (arguments.contains(QStringLiteral("--help"))) {
        out << "Usage: veradesk-cli " << command->name << ' ' << command->usage << '\n' << command->summary << '\n';
        return 0;
    }
    CliArgs args(arguments);
    CliIo io{out, err};
    int status = 1;
    try {
        status = command->run(args, io);
    } catch (const std::exception& e) {
        status = io.fail(QString::fromUtf8(e.what()));
    }
    out.flush();
    err.flush();
    return status;
}
