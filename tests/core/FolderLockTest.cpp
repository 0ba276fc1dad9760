/*
 * Checks who may write to a data folder, which a lock file in that folder decides. A running
 * holder keeps others out, while a file without a holder is taken over whatever its text says.
 * Database takes the lock as it opens, so the tests reach it both directly and through a store.
 */
#include "StoreTestSupport.h"
#include "store/Database.h"
#include "store/FolderLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace store_test;

// A lock file that no running process holds decides nothing, whatever it says: the folder is
// taken over and written.
TEST(FolderLock, ALockFileNoProcessHoldsIsTakenOver)
{
    // The text is a process id and a host name on separate lines. The last case names a process
    // that is running, this one, and still does not count as held.
    const struct {
        const char* what;
        QByteArray content;
    } stale[] = {
        {"empty", ""},
        {"garbled", "\xff\xfe not a lock \x01\n\n"},
        {"a dead process on another machine", "4242\nfront-desk-pc\n"},
        {"a dead process here", "999999\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
        {"the running test's own id from another host", QByteArray::number(qint64(QCoreApplication::applicationPid())) +
                                                            "\nsomewhere-else\n"},
    };
    for (const auto& lock : stale) {
        QTemporaryDir dir;
        write_file(QDir(dir.path()).filePath(FolderLock::file_name()), lock.content);
        EXPECT_FALSE(Database::folder_in_use(dir.path())) << lock.what;
        Database db(dir.path());
        EXPECT_FALSE(db.is_locked_elsewhere()) << lock.what;
        EXPECT_TRUE(db.add_record(Json{{"name", "claim"}}).written) << lock.what;
        EXPECT_EQ(read_json(QDir(dir.path()).filePath("claims.json")).size(), 1u) << lock.what;
        const QByteArray now = read_file(QDir(dir.path()).filePath(FolderLock::file_name()));
        // The newline belongs to the prefix, so a longer id that begins with the same digits does
        // not pass.
        EXPECT_TRUE(now.startsWith(QByteArray::number(qint64(QCoreApplication::applicationPid())) + "\n"))
            << lock.what << ": " << now.toStdString();
    }
}

TEST(FolderLock, AHeldFolderIsRefusedUntilItsHolderLetsGo)
{
    QTemporaryDir dir;
    FolderLock holder(dir.path());
    ASSERT_EQ(holder.acquire().status, FolderLock::Status::Held);
    // Both locks live in one process, so being the same process does not let the second one in.
    FolderLock second(dir.path());
    EXPECT_EQ(second.acquire().status, FolderLock::Status::InUse);
    EXPECT_EQ(FolderLock::probe(dir.path()).status, FolderLock::Status::InUse);
    holder.release();
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(FolderLock::file_name())));
    EXPECT_EQ(second.acquire().status, FolderLock::Status::Held);
    // A folder that does not exist yet counts as free.
    EXPECT_EQ(FolderLock::probe(QDir(dir.path()).filePath("not-yet")).status, FolderLock::Status::Free);
}

// What a save that was cut short left behind goes once the folder is held again.
TEST(FolderLock, TheHolderRemovesTemporaryFilesOfUnfinishedSaves)
{
    QTemporaryDir dir;
    const QString left = QDir(dir.path()).filePath(".claims.json.tmp-k3j9x2");
    write_file(left, "[{\"id\": \"rec");
    write_file(QDir(dir.path()).filePath("claims.json"), "[]");
    {
        // The block ends the reader and then this lock, so the folder is free when the next store
        // opens.
        FolderLock other(dir.path());
        ASSERT_EQ(other.acquire().status, FolderLock::Status::Held);
        StdoutCapture quiet;
        Database reader(dir.path());
        EXPECT_TRUE(QFileInfo::exists(left)) << "a store that does not hold the folder leaves it";
    }
    Database db(dir.path());
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath("claims.json")));
}
