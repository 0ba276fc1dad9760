#include "common/AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#ifndef _WIN32
// What a commit reports of the file it put in place is what the system says of that file
// afterwards: readers that skip re-reading an unchanged file rely on it. A file replaced by
// another program afterwards differs from it.
TEST(AtomicFile, TheCommittedStatusDescribesTheFileInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("claims.json"));
    AtomicFile file(path);
    EXPECT_FALSE(file.committed_status());
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("[\n  {\"id\": \"record_1\"}\n]"));
    EXPECT_FALSE(file.committed_status());
    ASSERT_TRUE(file.commit());
    const auto status = file.committed_status();
    ASSERT_TRUE(status);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(status->size, std::int64_t(st.st_size));
    EXPECT_EQ(status->size, 24);
    EXPECT_EQ(status->mtime_ns, std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec);
    EXPECT_EQ(status->inode, std::uint64_t(st.st_ino));

    ASSERT_TRUE(AtomicFile::replace(path, "[\n  {\"id\": \"record_2\"}\n]"));
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_NE(status->inode, std::uint64_t(st.st_ino));
}
#endif
