// veradesk-cli export837: stored claims as one ANSI X12 837P interchange, written the way the
// export dialog writes a batch (same selection, translation, identities and writer).

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "rules/ExportGate.h"
#include "billing/SubmittedBatch.h"
#include "x12/EdiBatchSelection.h"
#include "x12/EdiIdentities.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Turns the command line into a selection of claims, lets ExportGate split it into claims that
// leave and claims held back, and hands the resulting text and marks to SubmittedBatch. run() goes
// through these stages in order and stops at the first that fails, with the argument checks ahead
// of opening the store. Held-back claims do not stop the others: they are listed on io.err and the
// rest are still written. The registration at the end lets main find run() by the command's name.
std::vector<std::string> to_std(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& item : list)
        out.push_back(item.toStdString());
    return out;
}

// Returns 0 only when the batch was handed over and no claim was held back. A partial export
// returns 1 although its file exists, so a script must not take 1 to mean that nothing was
// written.
int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const bool all = args.take_flag(QStringLiteral("--all"));
    const bool force = args.take_flag(QStringLiteral("--force"));
    const QStringList ids = args.take_values(QStringLiteral("--claim"));
    const QString out_path = args.take_value(QStringLiteral("--out"));
    const QString today_text = args.take_value(QStringLiteral("--today"));
    if (!args.done(0))
        return io.fail(args.error());
    // Without --today the date stays invalid and goes to the gate like that. Only text that was
    // given and does not parse is refused, such as 2024-02-30.
    const QDate today = QDate::fromString(today_text, Qt::ISODate);
    if (!today_text.isEmpty() && !today.isValid())
        return io.fail(QStringLiteral("--today takes a date as YYYY-MM-DD, not '%1'.").arg(today_text));
    if (all && !ids.isEmpty())
        return io.fail(QStringLiteral("export837 takes --all or --claim ID, not both."));
    if (out_path.isEmpty())
        return io.fail(QStringLiteral("export837 needs --out FILE."));

    // An export marks the claims it wrote as sent, so it writes; but it never creates a folder.
    if (!QFileInfo(data_dir).isDir())
        return io.fail(QStringLiteral("no data folder at %1").arg(QDir::toNativeSeparators(data_dir)));
    const auto db = CliStore::open(data_dir, io, CliStore::Access::Write);
    if (!db)
        return 1;
    Json records;
    if (ids.isEmpty()) {
        // Without claims named: the claims not sent yet, or with --all every claim.
        records = EdiBatchSelection::claims_for_batch(db->get_templates(), db->get_records(), all);
    } else {
        // One unknown id ends the whole export before anything is marked or written, and the
        // message names just the first one.
        std::vector<std::string> unknown;
        records = EdiBatchSelection::claims_with_ids(db->get_records(), to_std(ids), &unknown);
        if (!unknown.empty())
            return io.fail(QStringLiteral("no stored claim has the id '%1'.").arg(QString::fromStdString(unknown.front())));
    }
    // The identities below are started from records.front(), so the list must not be empty past
    // this point.
    if (records.empty())
        return io.fail(QStringLiteral("there are no stored claims to export."));

    const Settings settings;
    const Json identities =
        EdiIdentities::initial(settings.get("edi"), EdiBatchSelection::form_values_of(records.front()));
    ExportGate::Options options;
    options.force = force;
    options.today = today;
    const ExportGate::Decision batch =
        ExportGate::decide(ExportGate::offers_of(records), db->get_records(), identities, options);
    for (const ExportGate::HeldBack& held : batch.held_back) {
        io.err << "Held back " << QString::fromStdString(held.record_id) << " ("
               << QString::fromStdString(held.claim_number) << "):\n";
        // Lists at most kErrorsListed errors a claim. With two errors over that limit the last
        // line reads "... and 2 more"; the size is compared first because the unsigned subtraction
        // would wrap on a shorter list.
        for (std::size_t i = 0; i < held.errors.size() && i < ExportGate::kErrorsListed; ++i)
            io.err << "  - " << QString::fromStdString(ExportGate::line_of(held.errors[i])) << '\n';
        if (held.errors.size() > ExportGate::kErrorsListed)
            io.err << "  ... and " << held.errors.size() - ExportGate::kErrorsListed << " more\n";
    }
    // Empty text means that no claim is left to send; stopping here keeps the marks and the output
    // file untouched.
    if (batch.edi.empty())
        return io.fail(QStringLiteral("no claim could be exported."));
    // As the export dialog does: the claims are marked as sent, in one store write, before the
    // file is written.
    const SubmittedBatch::Outcome handed = SubmittedBatch::hand_over(*db, batch.marks, out_path, batch.edi);
    if (!handed.ok())
        return io.fail(QStringLiteral("Failed to export 837P file: %1").arg(handed.failure()));
    const std::size_t count = batch.leaving.size();
    // The segment count is the number of '~' characters in the text, so it relies on '~' ending
    // each segment.
    io.out << "Exported " << count << (count == 1 ? " claim" : " claims") << " ("
           << std::count(batch.edi.begin(), batch.edi.end(), '~') << " segments) to " << out_path << '\n';
    return batch.held_back.empty() ? 0 : 1;
}

const CliRegistration registration({
    "export837",
    "[--data DIR] [--all | --claim ID ...] [--force] [--today YYYY-MM-DD] --out FILE",
    "Write stored claims as one ANSI X12 837P file: the claims not sent yet, every claim (--all), or the "
    "claims named. Claims the scrubber or the writer finds errors in are held back (listed on stderr, status 1) "
    "unless --force; --today sets the day dates of service are checked against.",
    run,
});

} // namespace
