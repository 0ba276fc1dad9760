/*
 * Keeps the list of subcommands that the static registrations fill, for lookup by name and for a
 * sorted listing.
 */
#include "cli/CliCommand.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<CliCommand>& commands()
{
    // Built on the first call, so a registration in another file can run first during static
    // initialisation.
    static std::vector<CliCommand> list;
    return list;
}

} // namespace

void CliRegistry::add(const CliCommand& command)
{
    commands().push_back(command);
}

std::vector<CliCommand> CliRegistry::all()
{
    std::vector<CliCommand> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const CliCommand& a, const CliCommand& b) { return std::strcmp(a.name, b.name) < 0; });
    return sorted;
}

const CliCommand* CliRegistry::find(const QString& name)
{
    for (const CliCommand& command : commands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}
