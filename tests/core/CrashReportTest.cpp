/*
 * Checks what is left for the user when the program cannot start or an error escapes it: a text
 * file in a given folder and the wording of a message box. A launch error is written directly,
 * while run_guarded catches what its body throws, writes the crash log and passes message and path
 * to a callback. Each test that writes uses a temporary folder as home. A folder that cannot be
 * written to does not raise a further error.
 */
#include "common/CrashReport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString contents(const QString& path)
{
    QFile file(path);
    // The marker lets a failed comparison tell a file that is absent from one that is empty.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace

TEST(CrashReport, LaunchErrorIsWrittenAndTheBoxSaysWhere)
{
    QTemporaryDir home;
    const auto launch = CrashReport::write_launch_error("No module n\u00e4med x", "frame 1\nframe 2\n",
                                                        "Veradesk Medical Billing", home.path());
    const QString path = QDir::toNativeSeparators(QDir(home.path()).filePath("app_launch_error.txt"));
    EXPECT_TRUE(launch.written);
    EXPECT_EQ(launch.path, path);
    EXPECT_EQ(contents(path), "No module n\u00e4med x\n\nframe 1\nframe 2\n");
    // The report is the text of the file followed by its path. It is short enough here for the box
    // to show all of it.
    EXPECT_EQ(launch.report, "No module n\u00e4med x\n\nframe 1\nframe 2\n\n\nFull log saved to:\n" + path);
    EXPECT_EQ(launch.box_text, launch.report);
    EXPECT_EQ(launch.title, "Veradesk Medical Billing - Launch Error");
}

TEST(CrashReport, LaunchErrorBoxIsCutAndSaysNothingOfAFileItCouldNotWrite)
{
    QTemporaryDir temp;
    // This folder is never created, so opening the log in it must fail.
    const QString missing = QDir(temp.path()).filePath("gone");
    const QString long_stack(5000, QLatin1Char('s'));
    const auto launch = CrashReport::write_launch_error("boom", long_stack, "Name", missing);
    EXPECT_FALSE(launch.written);
    EXPECT_EQ(launch.report, "boom\n\n" + long_stack);
    // The report is 4 + 2 + 5000 = 5006 characters and the box keeps the first 2000. With nothing
    // written, the report ends without the line that names a log.
    EXPECT_EQ(launch.box_text.size(), 2000);
    EXPECT_TRUE(launch.report.startsWith(launch.box_text));
    EXPECT_FALSE(QFile::exists(launch.path));
}

TEST(CrashReport, CrashLogGoesToTheHomeFolder)
{
    QTemporaryDir home;
    const QString path = CrashReport::write_crash_log("window failed", "trace", home.path());
    EXPECT_EQ(path, QDir::toNativeSeparators(QDir(home.path()).filePath("cms1500_crash.txt")));
    EXPECT_EQ(contents(path), "window failed\n\ntrace");
    EXPECT_EQ(CrashReport::crash_box_text("window failed", path), "Error: window failed\n\nLog: " + path);
    EXPECT_EQ(CrashReport::crash_box_title(), "Veradesk Error");

    // An unwritable folder is ignored.
    EXPECT_FALSE(QFile::exists(CrashReport::write_crash_log("x", "y", QDir(home.path()).filePath("gone"))));
}

#if defined(__linux__) && defined(__GLIBC__)
TEST(CrashReport, StackTraceListsTheCallers)
{
    const QString trace = CrashReport::stack_trace();
    // Three line ends mean at least three lines of trace, and the test program's own name must be
    // among them.
    EXPECT_GE(trace.count(QLatin1Char('\n')), 3) << trace.toStdString();
    EXPECT_TRUE(trace.contains("core_tests")) << trace.toStdString();
}
#endif

TEST(CrashReport, AnErrorEscapingTheApplicationIsLoggedAndEndsWithOne)
{
    QTemporaryDir home;
    QString told_message;
    QString told_path;
    const auto on_crash = [&](const QString& message, const QString& path) {
        told_message = message;
        told_path = path;
    };
    const int status = CrashReport::run_guarded(
        []() -> int { throw std::runtime_error("main window could not be built"); }, on_crash, home.path());
    EXPECT_EQ(status, 1);
    const QString path = QDir::toNativeSeparators(QDir(home.path()).filePath("cms1500_crash.txt"));
    EXPECT_EQ(told_message, "main window could not be built");
    EXPECT_EQ(told_path, path);
    // Only the start is compared, as the stack trace after the blank line differs from build to
    // build.
    EXPECT_TRUE(contents(path).startsWith("main window could not be built\n\n")) << contents(path).toStdString();

    // A body that ends normally keeps its own answer and writes nothing.
    QTemporaryDir quiet;
    // A folder of its own is needed here, since the first one already holds a crash log.
    EXPECT_EQ(CrashReport::run_guarded([] { return 7; }, on_crash, quiet.path()), 7);
    EXPECT_FALSE(QFile::exists(QDir(quiet.path()).filePath("cms1500_crash.txt")));
}
