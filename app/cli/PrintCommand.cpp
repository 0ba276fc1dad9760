// veradesk-cli print: prints stored claims' text layers onto pre-printed forms, so an office can
// print a day's claims in one go. Positions come from the form's field table, offsets from the
// printer's saved print settings; pages go through the same text layer and printer code as the
// print dialog.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"

#include "print/PrintFieldMap.h"
#include "print/PrinterOffsets.h"
#include "print/TextLayer.h"
#include "printing/TextLayerPrinter.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <memory>
#include <optional>

namespace {

// A member that is absent or holds another type, null included, reads as an empty string, so the
// caller needs only one test for "no name".
std::string text_member(const Json& record, const char* key)
{
    const auto found = record.find(key);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Everything that concerns the whole run (arguments, store, printer) is settled before the first
// job, so a mistake there prints nothing. After that each claim succeeds or fails on its own.
int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    QString printer = args.take_value(QStringLiteral("--printer"));
    const QStringList ids = args.positionals();
    if (args.has_error())
        return io.fail_in("print", args.error());
    if (ids.isEmpty())
        return io.fail_in("print", QStringLiteral("no claim id given\nUsage: veradesk-cli print [--data DIR] [--printer NAME] CLAIM_ID..."));
    const auto store = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!store)
        return 1;
    if (printer.isEmpty())
        printer = TextLayerPrinter::default_printer();
    if (printer.isEmpty())
        return io.fail_in("print", QStringLiteral("no printer given and the system has no default printer"));
    // The name must match an installed printer exactly, and this also covers the default printer
    // found above.
    if (!TextLayerPrinter::printer_names().contains(printer))
        return io.fail_in("print", QStringLiteral("no printer named \"%1\"").arg(printer));

    // The offsets belong to the printer, not to a claim, so they are read once and used for every
    // page of this run.
    const Settings settings;
    const QPointF offsets =
        PrinterOffsets::read(settings.get(PrinterOffsets::kCategory, PrinterOffsets::kMember), printer.toStdString());

    // One bad id does not stop the others: for A, B, C with B unknown, A and C are still sent and
    // the exit code is 1.
    bool failed = false;
    for (const QString& id : ids) {
        const std::optional<Json> claim = store->get_record(id.toStdString());
        if (!claim) {
            io.fail_in("print", QStringLiteral("no claim with id ") + id);
            failed = true;
            continue;
        }
        // The claim is const here, so a lookup cannot create "data"; its presence is tested first,
        // and a claim without it is treated as having no values.
        const Json values = PrintFieldMap::saved_values(claim->contains("data") ? (*claim)["data"] : Json::object());
        const TextLayer layer(values, PrintFieldMap::saved_lookup(values), offsets);
        const QString name = QString::fromStdString(text_member(*claim, "name"));
        // A claim without a name uses its id as the job name.
        const auto outcome = TextLayerPrinter::print(layer, printer, name.isEmpty() ? id : name);
        if (outcome.status != TextLayerPrinter::Status::Sent) {
            io.fail_in("print", QStringLiteral("could not print %1: %2").arg(id, outcome.error));
            failed = true;
            continue;
        }
        io.out << id << ": sent " << layer.field_count() << " fields to " << printer << " (offsets X "
               << offsets.x() << ", Y " << offsets.y() << " pts)\n";
    }
    return failed ? 1 : 0;
}

// The closing true is the needs_gui value that main reads to create a QGuiApplication instead of a
// QCoreApplication.
const CliRegistration registration({"print", "[--data DIR] [--printer NAME] CLAIM_ID...",
                                    "Prints stored claims' text onto pre-printed forms; exits 1 when a job could not be sent",
                                    run, true});

} // namespace
