// veradesk-cli scrub: the claim scrubber over stored claims, for checking a day's claims in one go.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "rules/ClaimScrubber.h"
#include "store/Database.h"

#include <memory>
#include <optional>

namespace {

// Looks up each claim id in the store, runs ClaimScrubber over the claim's form data and prints a
// block with id, name, verdict, counts and findings. Errors and warnings go through the same
// print_findings, while qs converts the text for the stream. A problem with one claim does not
// stop the others; it is kept in a flag that decides the exit status.
QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// The caller pads kind to seven characters, "ERROR  " beside "WARNING", to keep the field names in
// one column.
void print_findings(QTextStream& out, const char* kind, const std::vector<ScrubFinding>& findings)
{
    for (const ScrubFinding& finding : findings)
        out << "  " << kind << "  " << qs(finding.field) << ": " << qs(finding.message) << '\n';
}

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const QStringList ids = args.positionals();
    if (args.has_error() || ids.isEmpty())
        return io.fail_in("scrub", (args.has_error() ? args.error() : QStringLiteral("no claim id given")) +
                                       QStringLiteral("\nUsage: veradesk-cli scrub [--data DIR] CLAIM_ID..."));
    // A missing folder is refused, so that a mistyped path is not taken for an empty store.
    const auto store = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!store)
        return 1;

    bool failed = false;
    for (const QString& id : ids) {
        const std::optional<Json> claim = store->get_record(id.toStdString());
        if (!claim) {
            io.fail_in("scrub", QStringLiteral("no claim with id ") + id);
            failed = true;
            // The remaining ids are still checked; the flag set above makes the command return 1
            // at the end.
            continue;
        }
        const Json data = claim->contains("data") ? (*claim)["data"] : Json::object();
        const ScrubResult result = ClaimScrubber::validate(data);
        std::string name;
        // A missing name, or one that is not a string, leaves the name empty, and the heading is
        // then the id alone.
        if (const auto found = claim->find("name"); found != claim->end() && found->is_string())
            name = found->get<std::string>();
        io.out << id << (name.empty() ? QString() : QStringLiteral("  ") + qs(name)) << '\n'
               << qs(result.verdict()) << '\n'
               << qs(result.counts_line()) << '\n';
        print_findings(io.out, "ERROR  ", result.errors);
        print_findings(io.out, "WARNING", result.warnings);
        io.out << '\n';
        // Warnings alone leave the status at 0. Once set, the flag stays set, whatever the later
        // claims give.
        failed = failed || result.has_errors();
    }
    return failed ? 1 : 0;
}

const CliRegistration registration({"scrub", "[--data DIR] CLAIM_ID...",
                                    "Checks stored claims with the claim scrubber; exits 1 when any has errors", run});

} // namespace
