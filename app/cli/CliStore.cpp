/*
 * Settles which data folder a command works on and opens the store there, or says on err why it
 * cannot. A command calls take_data_dir() first and passes the result to open(); a null pointer
 * from open() means the message is already written and the command has only to return 1. The two
 * message functions turn a lock's state into text, and in_use_message() also serves commands that
 * take the folder lock themselves.
 */
#include "cli/CliStore.h"

#include "cli/CliArgs.h"
#include "cli/CliCommand.h"
#include "common/paths.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>

QString CliStore::take_data_dir(CliArgs& args)
{
    // Taking the option removes it from args, so a later done() or positionals() does not meet it.
    const QString given = args.take_value(QStringLiteral("--data"));
    // --data, else VERADESK_DATA, else the application's own folder: the same rule as the
    // application's.
    const QString chosen = paths::chosen_data_dir_for(given, qEnvironmentVariable("VERADESK_DATA"));
    // An empty choice means that neither source named a folder; the default is then made absolute
    // and cleaned of "." and ".." parts.
    return chosen.isEmpty() ? QDir::cleanPath(QFileInfo(paths::DATA_LOCAL_DIR()).absoluteFilePath()) : chosen;
}

QString CliStore::in_use_message(const QString& data_dir)
{
    const QString folder = QDir::toNativeSeparators(data_dir);
    // The holder is looked up when the message is built, separately from the attempt that found
    // the folder taken. An unknown program falls through to the general wording, which names a
    // process only when its pid is above 0.
    const FolderLock::Holder holder = FolderLock::holder(data_dir);
    if (holder.program == QLatin1String("veradesk"))
        return QStringLiteral("the data folder %1 is locked by the application (Veradesk is open on it, process %2); "
                              "close it and run the command again. Nothing was changed.")
            .arg(folder)
            .arg(holder.pid);
    if (holder.program == QLatin1String("veradesk-cli"))
        return QStringLiteral("the data folder %1 is locked by another veradesk-cli (process %2) that is still working "
                              "on it; run the command again when it has finished. Nothing was changed.")
            .arg(folder)
            .arg(holder.pid);
    const QString who = holder.pid > 0 ? QStringLiteral("process %1 on %2").arg(holder.pid).arg(holder.host)
                                       : QStringLiteral("a process that holds its lock file");
    return QStringLiteral("the data folder %1 is in use by another process (%2); run the command again when it has "
                          "let go of the folder. Nothing was changed.")
        .arg(folder, who);
}

QString CliStore::refusal_message(const QString& data_dir, const FolderLock::Outcome& access)
{
    const QString folder = QDir::toNativeSeparators(data_dir);
    switch (access.status) {
    case FolderLock::Status::InUse: return in_use_message(data_dir);
    case FolderLock::Status::ReadOnly:
        return QStringLiteral("the data folder %1 is read-only (%2), so nothing can be saved in it. Nothing was changed.")
            .arg(folder, QString::fromStdString(access.reason));
    case FolderLock::Status::DiskFull:
        return QStringLiteral("the disk holding the data folder %1 is full (%2); make room and run the command again. "
                              "Nothing was changed.")
            .arg(folder, QString::fromStdString(access.reason));
    // Takes every status without a case of its own; the reason in brackets then carries the
    // detail.
    default:
        return QStringLiteral("the data folder %1 cannot be written (%2). Nothing was changed.")
            .arg(folder, QString::fromStdString(access.reason));
    }
}

// The caller owns the Database. Notices go to err, so a command's results on out stay free of
// them.
std::unique_ptr<Database> CliStore::open(const QString& data_dir, CliIo& io, Access access)
{
    const QFileInfo folder(data_dir);
    // Reading needs a folder that exists, so a mistyped --data is reported. With Access::Write a
    // missing folder passes both checks and goes on to the probe.
    if (access == Access::Read && !folder.isDir()) {
        io.fail(QStringLiteral("no data folder at %1").arg(QDir::toNativeSeparators(data_dir)));
        return nullptr;
    }
    if (folder.exists() && !folder.isDir()) {
        io.fail(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(data_dir)));
        return nullptr;
    }
    if (access == Access::Write) {
        // Why the folder cannot be written, before any of its files is read.
        const FolderLock::Outcome probe = FolderLock::probe(data_dir);
        if (probe.status != FolderLock::Status::Free) {
            io.fail(refusal_message(data_dir, probe));
            return nullptr;
        }
    }
    auto db = std::make_unique<Database>(data_dir);
    // The application may have taken the folder between the check and the opening.
    if (access == Access::Write && db->is_locked_elsewhere()) {
        // Uses the outcome of the Database's own attempt, since the earlier probe found the folder
        // free. Returning null also destroys the Database just opened.
        io.fail(refusal_message(data_dir, db->folder_access()));
        return nullptr;
    }
    // Files that could not be made private, a data file that could not be read: said once.
    for (const QString& notice : db->take_notices())
        io.err << "veradesk-cli: " << notice << '\n';
    return db;
}
