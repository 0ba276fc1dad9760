// veradesk-cli submissions [--data DIR]: the submission log, one batch a line.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "billing/SubmissionLog.h"

#include <QDir>
#include <QFileInfo>

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    if (!args.done(0))
        return io.fail(args.error());
    if (!QFileInfo(data_dir).isDir())
        return io.fail(QStringLiteral("no data folder at %1").arg(QDir::toNativeSeparators(data_dir)));
    SubmissionLog log(data_dir);
    for (const SubmissionBatch& b : log.batches()) {
        const QStringList parts{QString::number(b.number), QString::fromStdString(b.created_at),
                                QString::fromStdString(b.file),   QString::fromStdString(b.isa13),
                                QString::fromStdString(b.gs06),   QString::fromStdString(b.st02),
                                QString::fromStdString(b.bht03),  QString::number(b.claims.size()),
                                QString::fromStdString(b.total().format_plain())};
        io.out << parts.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

const CliRegistration registration({
    "submissions",
    "[--data DIR]",
    "List the exported 837P batches: batch, date, file, ISA13, GS06, ST02, BHT03, claims, total.",
    run,
});

} // namespace
