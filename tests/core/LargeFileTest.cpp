// A claims.json past 2 GiB (a busy practice's eighth year) reads and writes like any other.
// The file is mostly blank space between two claims, so the test needs disk and memory for the
// bytes but little time to parse them.
#include "common/AtomicFile.h"
#include "common/FileBytes.h"
#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 kPastTwoGiB = (qint64(2) << 30) + (qint64(64) << 20);

// What the system can give without swapping (MemAvailable), in bytes.
qint64 available_memory()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine())
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

const QByteArray kTail = "{\"id\": \"record_last\", \"name\": \"Last\"}]";

// Written through the application's atomic writer in pieces, as a large save writes.
WriteResult write_spaced_claims(const QString& path, qint64 size)
{
    const QByteArray head = "[{\"id\": \"record_first\", \"name\": \"First\"},";
    const std::string blanks(std::size_t(64) << 20, ' ');
    AtomicFile file(path);
    WriteResult result = file.open();
    if (result)
        result = file.write(std::string_view(head.constData(), std::size_t(head.size())));
    for (qint64 left = size - head.size() - kTail.size(); result && left > 0; left -= qint64(blanks.size()))
        result = file.write(std::string_view(blanks.data(), std::size_t(std::min<qint64>(left, qint64(blanks.size())))));
    if (result)
        result = file.write(std::string_view(kTail.constData(), std::size_t(kTail.size())));
    return result ? file.commit() : result;
}

} // namespace

TEST(LargeFile, AClaimsFilePastTwoGiBWritesAndReadsWhole)
{
    QTemporaryDir dir;
#ifndef _WIN32
    // In memory where the machine allows it: the bytes, not the disk, are under test.
    struct Unmount {
        QByteArray path;
        bool mounted;
        ~Unmount()
        {
            if (mounted)
                ::umount2(path.constData(), MNT_DETACH);
        }
    } in_memory{QFile::encodeName(dir.path()), false};
    if (available_memory() > 3 * kPastTwoGiB)
        in_memory.mounted = ::mount("tmpfs", in_memory.path.constData(), "tmpfs", 0, "size=2400m") == 0;
#endif
    const qint64 free_disk = QStorageInfo(dir.path()).bytesAvailable();
    if (free_disk < kPastTwoGiB + (qint64(16) << 20))
        GTEST_SKIP() << "needs " << (kPastTwoGiB >> 20) << " MB of free disk, " << (free_disk >> 20) << " MB free";
    // The whole file is read into memory once.
    if (available_memory() < kPastTwoGiB + kPastTwoGiB / 4)
        GTEST_SKIP() << "needs " << ((kPastTwoGiB + kPastTwoGiB / 4) >> 20) << " MB of available memory, "
                     << (available_memory() >> 20) << " MB available";
    const QString claims = QDir(dir.path()).filePath("claims.json");
    const WriteResult written = write_spaced_claims(claims, kPastTwoGiB);
    ASSERT_TRUE(written) << written.reason;
    ASSERT_EQ(QFileInfo(claims).size(), kPastTwoGiB);
    QFile end(claims);
    ASSERT_TRUE(end.open(QIODevice::ReadOnly));
    ASSERT_TRUE(end.seek(kPastTwoGiB - kTail.size()));
    EXPECT_EQ(end.readAll(), kTail);

    Database db(dir.path());
    const Json& records = db.get_records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["id"], "record_first");
    EXPECT_EQ(records[1]["id"], "record_last");
}
