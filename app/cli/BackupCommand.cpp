// veradesk-cli backup: every patient and claim in one dated file, as "Backup Data" writes it.

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "cli/CliStore.h"
#include "common/TimeStamp.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"

namespace {

int run(CliArgs& args, CliIo& io)
{
    const QString data_dir = CliStore::take_data_dir(args);
    const QString out_path = args.take_value(QStringLiteral("--out"));
    // Comes after both options are taken, since an option still in the list would be reported as
    // unknown.
    if (!args.done(0))
        return io.fail(args.error());
    if (out_path.isEmpty())
        return io.fail(QStringLiteral("backup needs --out FILE."));

    // Read access is enough because the store is only copied out, so a backup can run while the
    // application holds the folder.
    const auto db = CliStore::open(data_dir, io, CliStore::Access::Read);
    if (!db)
        return 1;
    // The return values are dropped; the backup and the counts below take the lists from
    // templates() and records() afterwards.
    db->get_templates();
    db->get_records();
    std::string error;
    if (!StoreTransfer::write(out_path, db->templates(), db->records(), TimeStamp::now_iso(), &error))
        return io.fail(QStringLiteral("Failed to create backup: %1").arg(QString::fromStdString(error)));
    io.out << "Backed up " << db->templates().size() << " template(s) and " << db->records().size()
           << " patient record(s) to " << out_path << '\n';
    return 0;
}

// Constructing this object puts the command in the registry.
const CliRegistration registration({
    "backup",
    "[--data DIR] --out FILE",
    "Write every patient and claim to a backup file (it imports like an export).",
    run,
});

} // namespace
