#include "cli/CliStore.h"

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "common/paths.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>

QString CliStore::take_data_dir(CliArgs& args)
{
    const QString given = args.take_value(QStringLiteral("--data"));
    return QDir::cleanPath(QFileInfo(given.isEmpty() ? paths::DATA_LOCAL_DIR() : given).absoluteFilePath());
}

QString CliStore::in_use_message(const QString& data_dir)
{
    return QStringLiteral("the data folder %1 is in use by another process (the application is open on it); "
                          "close it and run the command again. Nothing was changed.")
        .arg(QDir::toNativeSeparators(data_dir));
}

std::unique_ptr<Database> CliStore::open(const QString& data_dir, CliIo& io, Access access)
{
    const QFileInfo folder(data_dir);
    if (access == Access::Read && !folder.isDir()) {
        io.fail(QStringLiteral("no data folder at %1").arg(QDir::toNativeSeparators(data_dir)));
        return nullptr;
    }
    if (folder.exists() && !folder.isDir()) {
        io.fail(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(data_dir)));
        return nullptr;
    }
    if (access == Access::Write && Database::folder_in_use(data_dir)) {
        io.fail(in_use_message(data_dir));
        return nullptr;
    }
    auto db = std::make_unique<Database>(data_dir);
    // The application may have taken the folder between the check and the opening.
    if (access == Access::Write && db->is_locked_elsewhere()) {
        io.fail(in_use_message(data_dir));
        return nullptr;
    }
    // Files that could not be made private, a data file that could not be read: said once.
    for (const QString& notice : db->take_notices())
        io.err << "veradesk-cli: " << notice << '\n';
    return db;
}
