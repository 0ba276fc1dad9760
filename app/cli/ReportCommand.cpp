// veradesk-cli report: writes a report of the reports dialog over the stored claims.
#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "common/paths.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportRunner.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QDate>
#include <QDir>

namespace {

// Checks the report key and the dates, narrows the stored claims to the range if one was given,
// and passes them with postings and practice details to ReportRunner, which writes the PDF.
// read_date turns each date option into a date or nothing, and run_report refuses the range unless
// both succeed. The arguments are checked in full before the store is opened, and --list is
// answered without opening it.
std::optional<QDate> read_date(const QString& text)
{
    // The formats are tried in order: 03/04/2024 fails the first and is read by the second as
    // March 4.
    for (const char* format : {"yyyy-MM-dd", "MM/dd/yyyy"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

int run_report(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args); // --list names reports of any folder
    if (args.take_flag(QStringLiteral("--list"))) {
        for (const auto& entry : ReportCatalogue::entries())
            io.out << entry.key << '\n';
        // The keys are already printed by now, so --list with something extra shows them and still
        // fails.
        return args.positionals().isEmpty() && !args.has_error() ? 0 : io.fail_in("report", QStringLiteral("--list takes nothing else"));
    }
    const QString from_text = args.take_value(QStringLiteral("--from"));
    const QString to_text = args.take_value(QStringLiteral("--to"));
    const QString out = args.take_value(QStringLiteral("--out"));
    const QStringList positionals = args.positionals();
    if (args.has_error())
        return io.fail_in("report", args.error());
    if (positionals.size() != 1 || out.isEmpty())
        return io.fail_in("report", QStringLiteral("give one report KEY and --out FILE (see report --list)"));
    const QString key = positionals.first();
    if (!ReportCatalogue::find(key))
        return io.fail_in("report", QStringLiteral("unknown report '%1' (see report --list)").arg(key));
    std::optional<ReportRunner::Range> range;
    // A null text stands for an option not given. With only one of the two given, read_date gets
    // the other's null text, finds no date and the range is refused.
    if (!from_text.isNull() || !to_text.isNull()) {
        const auto from = read_date(from_text);
        const auto to = read_date(to_text);
        if (!from || !to)
            return io.fail_in("report", QStringLiteral("--from and --to take dates as YYYY-MM-DD or MM/DD/YYYY, both of them"));
        // Equal dates pass and make a range of one day.
        if (*to < *from)
            return io.fail_in("report", QStringLiteral("--to is before --from"));
        range = ReportRunner::Range{*from, *to};
    }

    const auto database = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!database)
        return 1;
    Json claims = ReportRunner::claims_of_patients(database->get_templates(), database->get_records());
    if (range)
        claims = ReportRunner::claims_in_range(claims, *range);
    // Tested after the range is applied, so an empty store and a range that matches no claim end
    // the same way, with no report written.
    if (claims.empty())
        return io.fail_in("report", QStringLiteral("No claims found to generate report."));
    const Json postings = database->get_all_postings();
    const Json practice = ReportRunner::practice_details(Settings().get("practice"));
    const QString date_range = ReportRunner::date_range_text(range, claims.size());
    // A relative name is taken from the directory the command is run in: out.pdf in /tmp becomes
    // /tmp/out.pdf. An absolute path stays as it is.
    const QString path = QDir::current().absoluteFilePath(out);
    const ReportOutcome outcome = ReportRunner::run(key, claims, postings, practice, path, date_range, QDateTime(),
                                                    paths::ASSETS_DIR(), range);
    if (!outcome.ok())
        return io.fail_in("report", QStringLiteral("Failed to generate report: %1").arg(outcome.error));
    io.out << outcome.path << " (" << outcome.pages << " pages)\n";
    return 0;
}

const CliRegistration registration({"report", "[--data DIR] [--from DATE --to DATE] KEY --out FILE | --list",
                                    "Writes a report of the reports dialog over the stored claims as a PDF", run_report, true});

} // namespace
