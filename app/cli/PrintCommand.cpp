// veradesk-cli print: prints stored claims' text layers onto pre-printed forms, so an office can
// print a day's claims in one go: one job, a form per claim in the order given, positions from
// the form's field table, offsets from the printer's saved print settings. Each claim printed
// records when (unless the application holds the data folder, which the command then says).

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "printing/ClaimBatchPrinter.h"
#include "printing/TextLayerPrinter.h"
#include "print/PrinterOffsets.h"
#include "store/Database.h"
#include "store/FolderLock.h"
#include "store/Settings.h"

#include <QFileInfo>

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    QString printer = args.take_value(QStringLiteral("--printer"));
    const QStringList ids = args.positionals();
    if (args.has_error())
        return io.fail_in("print", args.error());
    if (ids.isEmpty())
        return io.fail_in("print", QStringLiteral("no claim id given\nUsage: veradesk-cli print [--data DIR] [--printer NAME] CLAIM_ID..."));
    // The print marks need the folder to write; while the application holds it the claims
    // still print, unmarked.
    const bool may_write = QFileInfo(data_dir).isDir() && FolderLock::probe(data_dir).status == FolderLock::Status::Free;
    const auto store = CliStore::open(data_dir, io, may_write ? CliStore::Access::Write : CliStore::Access::Read);
    if (!store)
        return 1;
    if (printer.isEmpty())
        printer = TextLayerPrinter::default_printer();
    if (printer.isEmpty())
        return io.fail_in("print", QStringLiteral("no printer given and the system has no default printer"));
    if (!TextLayerPrinter::printer_names().contains(printer))
        return io.fail_in("print", QStringLiteral("no printer named \"%1\"").arg(printer));

    const Settings settings;
    const QPointF offsets =
        PrinterOffsets::read(settings.get(PrinterOffsets::kCategory, PrinterOffsets::kMember), printer.toStdString());
    const ClaimBatchPrinter::Outcome outcome = ClaimBatchPrinter::print(*store, settings, ids, printer, QString(), may_write);
    if (outcome.status != TextLayerPrinter::Status::Sent)
        return io.fail_in("print", QStringLiteral("could not print: %1").arg(outcome.error));
    io.out << "sent " << outcome.forms << (outcome.forms == 1 ? " form" : " forms") << " (" << outcome.fields
           << " fields) to " << printer << " as one job (offsets X " << offsets.x() << ", Y " << offsets.y()
           << " pts): " << ids.join(QLatin1Char(' ')) << "\n";
    if (!may_write)
        io.err << "veradesk-cli print: the claims were not marked printed: another program holds " << data_dir << "\n";
    if (!outcome.mark_error.isEmpty())
        return io.fail_in("print", QStringLiteral("printed, but the claims could not be marked printed: ") + outcome.mark_error);
    return 0;
}

const CliRegistration registration({"print", "[--data DIR] [--printer NAME] CLAIM_ID...",
                                    "Prints stored claims' text onto pre-printed forms as one job, a form per claim in order; exits 1 when the job could not be sent",
                                    run, true});

} // namespace
