// veradesk-cli ask "MESSAGE" [--data DIR]: the coding assistant's answer to one message.

#include "ai_agent/CMS1500Agent.h"
#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "common/paths.h"
#include "store/Database.h"

#include <iostream>
#include <memory>

namespace {

// The store reports what it does on standard output; for this command that is the answer's
// place, so its messages go to standard error instead.
std::unique_ptr<Database> open_store(const QString& dir)
{
    std::streambuf* answer = std::cout.rdbuf(std::cerr.rdbuf());
    auto database = std::make_unique<Database>(dir);
    std::cout.rdbuf(answer);
    return database;
}

int run(CliArgs& args, CliIo& io)
{
    QString dir = args.take_value(QStringLiteral("--data"));
    const QStringList positionals = args.positionals();
    if (args.has_error()) {
        io.err << "veradesk-cli ask: " << args.error() << '\n';
        return 1;
    }
    if (positionals.size() != 1) {
        io.err << "veradesk-cli ask: give the message as one argument, in quotes\n";
        return 1;
    }
    if (dir.isEmpty())
        dir = paths::DATA_LOCAL_DIR();
    const std::unique_ptr<Database> database = open_store(dir);
    CMS1500Agent agent(database.get(), nullptr, database->data_dir());
    // A script is better told plainly than handed an answer that says the databases are missing.
    for (const QString& error : {agent.icd10_db().error(), agent.hcpcs_db().error()}) {
        if (!error.isEmpty()) {
            io.err << "veradesk-cli ask: " << error << '\n';
            return 1;
        }
    }
    io.out << agent.process_message(positionals.first()) << '\n';
    return 0;
}

const CliRegistration registration({"ask", "\"MESSAGE\" [--data DIR]",
                                    "Print the coding assistant's answer to one message (code databases and custom "
                                    "codes in DIR, default the per-user data folder)",
                                    run});

} // namespace
