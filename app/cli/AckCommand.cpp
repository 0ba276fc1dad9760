// veradesk-cli ack [--data DIR] FILE: imports a 999 or 277CA acknowledgement against the
// submission log, through the same import as the billing panel's dialog, and prints what it
// says about each claim.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliFields.h"
#include "cli/CliStore.h"

#include "billing/AcknowledgementImport.h"
#include "store/FolderLock.h"

#include <QDir>
#include <QFileInfo>

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    QStringList files;
    if (!args.done(1, &files))
        return io.fail(args.has_error() ? args.error() : QStringLiteral("ack takes one FILE."));
    if (!QFileInfo(data_dir).isDir())
        return io.fail(QStringLiteral("no data folder at %1").arg(QDir::toNativeSeparators(data_dir)));
    // The import writes the claims' histories: it holds the folder as the store does, without
    // reading the claims it does not need.
    FolderLock lock(data_dir);
    const FolderLock::Outcome taken = lock.acquire();
    if (!lock.held())
        return io.fail(taken.status == FolderLock::Status::InUse
                           ? CliStore::in_use_message(data_dir)
                           : QStringLiteral("the data folder cannot be written: %1").arg(QString::fromStdString(taken.reason)));

    const AcknowledgementImport::Plan plan = AcknowledgementImport::plan_file(data_dir, files.first());
    if (!plan.error.empty()) {
        for (const std::string& part : plan.unmatched)
            io.err << "Not matched: " << tab_field(part) << '\n';
        return io.fail_in("ack", QString::fromStdString(plan.error));
    }
    for (const AckLine& line : plan.lines) {
        io.out << tab_line({line.claim_id, line.claim_number, line.outcome(), line.source, line.reason}) << '\n';
    }
    for (const std::string& part : plan.unmatched)
        io.out << "Not matched: " << tab_field(part) << '\n';
    const AcknowledgementImport::Applied applied = AcknowledgementImport::apply(data_dir, plan);
    if (!applied.written)
        return io.fail_in("ack", QStringLiteral("Failed to save the claims' history: %1")
                                     .arg(QString::fromStdString(applied.written.reason)));
    QString summary = QString::fromStdString(AcknowledgementImport::summary(plan));
    if (!plan.previous_import.is_null() || applied.added == 0)
        summary += QStringLiteral("; imported before, nothing added");
    else
        summary += QStringLiteral("; %1 added to the claims' history").arg(applied.added);
    io.out << summary << '\n';
    return 0;
}

const CliRegistration registration({
    "ack",
    "[--data DIR] FILE",
    "Import a 999 or 277CA acknowledgement: one line per claim (claim id, CLM01, Accepted|Rejected, 999|277CA, "
    "reason) and a summary; a file that matches no batch or cannot be read exits 1.",
    run,
});

} // namespace
