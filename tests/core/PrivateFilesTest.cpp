// Patient data stays the user's: what the program writes is 0600 in 0700 folders whatever the
// umask, wider modes found in a data folder are narrowed at the opening (and the user told once
// when that fails), and a link planted in a folder other users can write is never followed.
#include "GuiApplication.h"
#include "ScratchFileSystem.h"
#include "StoreTestSupport.h"
#include "common/AtomicFile.h"
#include "common/CrashReport.h"
#include "common/PrivateFiles.h"
#include "common/TextFile.h"
#include "reports/document/ReportDocument.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>

using namespace store_test;

namespace {

unsigned mode_of(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 07777;
    return st.st_mode & 07777;
}

// The process umask for one test.
class Umask final {
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

// A fresh data folder under the usual umask (and a careless one): after a claim, a backup, an
// 837P export, a report and a crash report, every folder is 0700 and every file 0600.
TEST(PrivateFiles, WhatTheProgramWritesIsTheUsersAloneWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        Umask umask(mask);
        QTemporaryDir root;
        const QString data = QDir(root.path()).filePath("office/data_local");
        StdoutCapture quiet;
        {
            Database db(data);
            ASSERT_TRUE(db.add_template(Json{{"id", "template_a"}, {"name", "Doe, Jane"}}).written);
            ASSERT_TRUE(db.add_record(Json{{"templateId", "template_a"}, {"name", "Visit"}}).written);
            ASSERT_TRUE(db.add_custom_code("99213", "Visit", "CPT").written);
            EXPECT_TRUE(db.take_notices().isEmpty());
        }
        const QString out = QDir(root.path()).filePath("out");
        ASSERT_TRUE(PrivateFiles::make_folder(out));
        std::string error;
        ASSERT_TRUE(StoreTransfer::write(QDir(out).filePath("backup.json"), Json::array(), Json::array(), "2027-01-01",
                                         &error))
            << error;
        QString text_error;
        ASSERT_TRUE(TextFile::save(QDir(out).filePath("batch.837"), "ISA*00~", &text_error));
        ensure_gui_application();
        ReportDocument report(QMarginsF(36, 36, 36, 36));
        report.add_paragraph(QStringLiteral("Doe, Jane"), {});
        // As ReportGenerator writes a report: its folder made first, then the file.
        ASSERT_TRUE(PrivateFiles::make_folder(QDir(data).filePath("reports")));
        const auto report_error = report.write(QDir(QDir(data).filePath("reports")).filePath("report.pdf"));
        ASSERT_FALSE(report_error.has_value()) << report_error->toStdString();
        CrashReport::write_crash_log(QStringLiteral("boom"), QString(), out);

        EXPECT_EQ(mode_of(QDir(root.path()).filePath("office")), 0700u);
        for (const QString& folder : {data, QDir(data).filePath("pdfs"), QDir(data).filePath("reports"), out})
            EXPECT_EQ(mode_of(folder), 0700u) << folder.toStdString();
        QStringList files;
        for (const QString& folder : {data, QDir(data).filePath("pdfs"), QDir(data).filePath("reports"), out})
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
                files << QDir(folder).filePath(name);
        EXPECT_GE(files.size(), 8) << files.join(' ').toStdString();
        for (const QString& file : files)
            EXPECT_EQ(mode_of(file), 0600u) << file.toStdString();
    }
}

// A data folder from an older version or another tool, with any file the folder may hold
// (including kinds the store does not know): narrowed at the opening, links inside left alone.
TEST(PrivateFiles, AnOpenedDataFolderIsNarrowed)
{
    QTemporaryDir root;
    const QString data = QDir(root.path()).filePath("data");
    ASSERT_TRUE(QDir().mkpath(QDir(data).filePath("pdfs")));
    ASSERT_TRUE(QDir().mkpath(QDir(data).filePath("reports/2026")));
    const QString outside = QDir(root.path()).filePath("outside.txt");
    write_file(outside, "not the store's");
    ::chmod(QFile::encodeName(outside).constData(), 0644);
    QFile::link(outside, QDir(data).filePath("link.txt"));
    struct Entry {
        const char* name;
        mode_t mode;
        unsigned narrowed;
    };
    const std::vector<Entry> entries = {
        {"claims.json", 0644, 0600},         {"patients.json", 0666, 0600},
        {"submissions.json", 0664, 0600},    {"pdfs/CMS1500_form.pdf", 0644, 0600},
        {"reports/2026/aging.pdf", 0755, 0700}, {"custom_codes.json", 0400, 0400},
    };
    for (const Entry& e : entries) {
        const QString path = QDir(data).filePath(e.name);
        write_file(path, std::string(e.name).find(".json") != std::string::npos ? "[]" : "x");
        ::chmod(QFile::encodeName(path).constData(), e.mode);
    }
    for (const char* folder : {"", "pdfs", "reports", "reports/2026"})
        ::chmod(QFile::encodeName(QDir(data).filePath(folder)).constData(), 0775);

    StdoutCapture quiet;
    Database db(data);
    EXPECT_TRUE(db.take_notices().isEmpty());
    for (const Entry& e : entries)
        EXPECT_EQ(mode_of(QDir(data).filePath(e.name)), e.narrowed) << e.name;
    for (const char* folder : {"", "pdfs", "reports", "reports/2026"})
        EXPECT_EQ(mode_of(QDir(data).filePath(folder)), 0700u) << folder;
    EXPECT_EQ(mode_of(outside), 0644u) << "a link inside is not followed";
}

// What cannot be narrowed (an immutable file on ext4) is told once, naming the file.
TEST(PrivateFiles, AFileThatCannotBeNarrowedIsToldOnce)
{
    ScratchFileSystem fs(ScratchFileSystem::Kind::Ext4WholeSeconds);
    if (!fs.mounted())
        GTEST_SKIP() << "no ext4 can be mounted here: " << fs.why_not();
    const QString claims = fs.file_path("claims.json");
    write_file(claims, "[]");
    ::chmod(QFile::encodeName(claims).constData(), 0644);
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), claims}) != 0)
        GTEST_SKIP() << "chattr +i is not available";
    StdoutCapture quiet;
    QStringList notices;
    {
        Database db(fs.path());
        notices = db.take_notices();
        EXPECT_TRUE(db.take_notices().isEmpty());
    }
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), claims});
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("could not be made private"))) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(claims)) << notices[0].toStdString();
}

// A symbolic link planted in a folder others can write (the shared temporary folder, a group
// folder) is never followed, whatever it points to; in the user's own folder it is (their choice).
TEST(PrivateFiles, APlantedLinkIsNeverFollowed)
{
    struct Case {
        const char* folder;
        mode_t mode;
        bool followed;
    };
    const std::vector<Case> cases = {
        {"shared, sticky (like /tmp)", 01777, false},
        {"writable by the group", 0770, false},
        {"the user's own", 0700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        QTemporaryDir root;
        const QString victim = QDir(root.path()).filePath("claims.json");
        write_file(victim, "[{\"id\":\"record_1\"}]");
        const QString folder = QDir(root.path()).filePath("folder");
        ASSERT_TRUE(QDir().mkdir(folder));
        ::chmod(QFile::encodeName(folder).constData(), c.mode);
        const QString planted = QDir(folder).filePath("app_display_title.txt");
        ASSERT_TRUE(QFile::link(victim, planted));

        const WriteResult written = AtomicFile::replace(planted, "Veradesk Medical Billing");
        EXPECT_EQ(bool(written), c.followed) << written.reason;
        if (c.followed) {
            EXPECT_EQ(read_file(victim), "Veradesk Medical Billing");
        } else {
            EXPECT_EQ(read_file(victim), "[{\"id\":\"record_1\"}]");
            EXPECT_NE(written.reason.find("symbolic link"), std::string::npos) << written.reason;
            EXPECT_TRUE(QFileInfo(planted).isSymLink());
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    }
}

// A data folder that is itself a link (an office's backed-up disk) is the user's choice:
// followed, and narrowed where it points.
TEST(PrivateFiles, ADataFolderThatIsALinkIsFollowed)
{
    QTemporaryDir root;
    const QString real = QDir(root.path()).filePath("backed-up-disk/data");
    ASSERT_TRUE(QDir().mkpath(real));
    ::chmod(QFile::encodeName(real).constData(), 0755);
    const QString link = QDir(root.path()).filePath("data_local");
    ASSERT_TRUE(QFile::link(real, link));
    StdoutCapture quiet;
    Database db(link);
    ASSERT_TRUE(db.add_record(Json{{"name", "Visit"}}).written);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(mode_of(real), 0700u);
    EXPECT_EQ(mode_of(QDir(real).filePath("claims.json")), 0600u);
}
#endif
