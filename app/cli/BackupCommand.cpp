// veradesk-cli backup: every data file of the folder in one dated file, as "Backup Data" writes it.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const QString out_path = args.take_value(QStringLiteral("--out"));
    // Both options must be taken before this, as done(0) reports whatever is left.
    if (!args.done(0))
        return io.fail(args.error());
    // An absent --out gives a null string without setting an error, so it needs its own test, made
    // before the store is opened.
    if (out_path.isEmpty())
        return io.fail(QStringLiteral("backup needs --out FILE."));

    const auto db = CliStore::open(data_dir, io, CliStore::Access::Read);
    // open() has already written the reason to err.
    if (!db)
        return 1;
    std::string error;
    const std::optional<QString> saved = StoreTransfer::backup(*db, out_path, &error);
    if (!saved)
        return io.fail(QStringLiteral("Failed to create backup: %1").arg(QString::fromStdString(error)));
    io.out << "Backed up " << *saved << " to " << out_path << '\n';
    return 0;
}

// Leaves needs_gui at its default of false, so the command runs under a core application.
const CliRegistration registration({
    "backup",
    "[--data DIR] --out FILE",
    "Write every patient, claim, posting, custom code and other data file to a dated backup file (import restores it).",
    run,
});

} // namespace
