// veradesk-cli scrub: the claim scrubber over stored claims, for checking a day's claims in one go.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"

#include "scrubber/ClaimScrubber.h"
#include "store/Database.h"

#include <QDir>

#include <memory>
#include <optional>

namespace {

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// The store of --data DIR (the user's data folder without it); null with a message on err
// when the folder named does not exist, so a mistyped path is not taken for an empty store.
std::unique_ptr<Database> open_store(const QString& data_dir, QTextStream& err, const char* command)
{
    if (!data_dir.isNull() && !QDir(data_dir).exists()) {
        err << "veradesk-cli " << command << ": no data folder " << data_dir << '\n';
        return nullptr;
    }
    return std::make_unique<Database>(data_dir);
}

void print_findings(QTextStream& out, const char* kind, const std::vector<ScrubFinding>& findings)
{
    for (const ScrubFinding& finding : findings)
        out << "  " << kind << "  " << qs(finding.field) << ": " << qs(finding.message) << '\n';
}

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = args.take_value(QStringLiteral("--data"));
    const QStringList ids = args.positionals();
    if (args.has_error() || ids.isEmpty()) {
        io.err << "veradesk-cli scrub: " << (args.has_error() ? args.error() : QStringLiteral("no claim id given"))
               << "\nUsage: veradesk-cli scrub [--data DIR] CLAIM_ID...\n";
        return 1;
    }
    const auto store = open_store(data_dir, io.err, "scrub");
    if (!store)
        return 1;

    bool failed = false;
    for (const QString& id : ids) {
        const std::optional<Json> claim = store->get_record(id.toStdString());
        if (!claim) {
            io.err << "veradesk-cli scrub: no claim with id " << id << '\n';
            failed = true;
            continue;
        }
        const Json data = claim->contains("data") ? (*claim)["data"] : Json::object();
        const ScrubResult result = ClaimScrubber::validate(data);
        std::string name;
        if (const auto found = claim->find("name"); found != claim->end() && found->is_string())
            name = found->get<std::string>();
        io.out << id << (name.empty() ? QString() : QStringLiteral("  ") + qs(name)) << '\n'
               << qs(result.verdict()) << '\n'
               << qs(result.counts_line()) << '\n';
        print_findings(io.out, "ERROR  ", result.errors);
        print_findings(io.out, "WARNING", result.warnings);
        io.out << '\n';
        failed = failed || result.has_errors();
    }
    return failed ? 1 : 0;
}

const CliRegistration registration({"scrub", "[--data DIR] CLAIM_ID...",
                                    "Checks stored claims with the claim scrubber; exits 1 when any has errors", run});

} // namespace
