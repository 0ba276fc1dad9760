// veradesk-cli ask "MESSAGE" [--data DIR]: the coding assistant's answer to one message.

#include "assistant/CMS1500Agent.h"
#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"
#include "store/Database.h"

#include <memory>

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString dir = CliStore::take_data_dir(args);
    const QStringList positionals = args.positionals();
    if (args.has_error())
        return io.fail_in("ask", args.error());
    if (positionals.size() != 1)
        return io.fail_in("ask", QStringLiteral("give the message as one argument, in quotes"));
    // Reads the store (custom codes); the code databases it may build are put in place whole,
    // so it runs beside the application.
    const std::unique_ptr<Database> database = CliStore::open(dir, io, CliStore::Access::Read);
    if (!database)
        return 1;
    CMS1500Agent agent(database.get(), nullptr, database->data_dir());
    // A script is better told plainly than handed an answer that says the databases are missing.
    for (const QString& error : {agent.icd10_db().error(), agent.hcpcs_db().error()}) {
        if (!error.isEmpty())
            return io.fail_in("ask", error);
    }
    io.out << agent.process_message(positionals.first()) << '\n';
    // Answers over the practice's data write a report; the chat's VIEW button is not here, so
    // the script is told where the file is.
    if (!agent.last_report_path().isEmpty())
        io.out << "Report: " << agent.last_report_path() << '\n';
    return 0;
}

// A GUI application: answers over the practice's data lay out and paint PDF reports, which
// need fonts.
const CliRegistration registration({"ask", "\"MESSAGE\" [--data DIR]",
                                    "Print the coding assistant's answer to one message (code databases and custom "
                                    "codes in DIR, default the per-user data folder)",
                                    run, true});

} // namespace
