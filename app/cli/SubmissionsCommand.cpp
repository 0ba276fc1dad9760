// veradesk-cli submissions [--data DIR]: the submission log, one batch a line.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliFields.h"
#include "cli/CliStore.h"

#include "billing/SubmissionLog.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Reads the submission log straight from the data folder and prints a tab-separated line for each
// batch, in the order log.batches() gives them. The store is not opened, so the folder check that
// CliStore::open would make is done here.
int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    if (!args.done(0))
        return io.fail(args.error());
    if (!QFileInfo(data_dir).isDir())
        return io.fail(QStringLiteral("no data folder at %1").arg(QDir::toNativeSeparators(data_dir)));
    SubmissionLog log(data_dir);
    // The columns must keep the order the registration's summary promises, since scripts read them
    // by position.
    for (const SubmissionBatch& b : log.batches())
        io.out << tab_line({std::to_string(b.number), b.created_at, b.file, b.isa13, b.gs06, b.st02, b.bht03,
                            std::to_string(b.claims.size()), b.total().format_plain()})
               << '\n';
    return 0;
}

const CliRegistration registration({
    "submissions",
    "[--data DIR]",
    "List the exported 837P batches: batch, date, file, ISA13, GS06, ST02, BHT03, claims, total.",
    run,
});

} // namespace
