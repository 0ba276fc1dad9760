// veradesk-cli import: merges an export or backup file into the store, as "Import Database"
// does: patients and claims whose id the store does not hold yet are added unchanged.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    QStringList files;
    if (!args.done(1, &files))
        return io.fail(args.error());

    const auto db = CliStore::open(data_dir, io, CliStore::Access::Write);
    if (!db)
        return 1;
    std::string error;
    // The whole file is checked before anything is merged.
    std::optional<StoreTransfer::Contents> contents = StoreTransfer::read(files.first(), &error);
    if (!contents)
        return io.fail(QStringLiteral("Failed to import: %1").arg(QString::fromStdString(error)));
    const std::optional<int> added = StoreTransfer::import_into(*db, std::move(*contents), &error);
    if (!added)
        return io.fail(QStringLiteral("Failed to import: %1").arg(QString::fromStdString(error)));
    io.out << "Imported " << *added << " items.\n";
    return 0;
}

const CliRegistration registration({
    "import",
    "[--data DIR] FILE",
    "Merge an export or backup file into the store (items whose id is stored already are skipped).",
    run,
});

} // namespace
