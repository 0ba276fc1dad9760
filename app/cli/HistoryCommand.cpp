// veradesk-cli history [--data DIR] CLAIM_ID: a claim's history, one event a line.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliFields.h"
#include "cli/CliStore.h"

#include "billing/ClaimHistory.h"
#include "store/JsonFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    QStringList ids;
    if (!args.done(1, &ids))
        return io.fail(args.has_error() ? args.error() : QStringLiteral("history takes one CLAIM_ID."));
    if (!QFileInfo(data_dir).isDir())
        return io.fail(QStringLiteral("no data folder at %1").arg(QDir::toNativeSeparators(data_dir)));
    ClaimHistory history(data_dir);
    // Postings are read as a file: the history needs neither the claims nor the folder's lock.
    JsonFile postings(QDir(data_dir).filePath(QStringLiteral("postings.json")), JsonFile::Kind::List);
    const auto entries = ClaimHistory::timeline(history.events(), postings.read(), ids.first().toStdString());
    if (entries.empty())
        return io.fail(QStringLiteral("no history for claim '%1'.").arg(ids.first()));
    for (const ClaimHistory::Entry& e : entries)
        io.out << tab_line({e.at, e.kind, e.detail}) << '\n';
    return 0;
}

const CliRegistration registration({
    "history",
    "[--data DIR] CLAIM_ID",
    "Print a claim's history, one event a line: date, kind, detail.",
    run,
});

} // namespace
