/*
 * Turns a failure into a text file and the texts for a message box. run_guarded wraps the
 * program's main work and, on an exception, writes the crash log, prints a line and calls the
 * handler. Launch errors take a separate path through write_launch_error, which returns all its
 * texts to the caller. Both write message and stack in the same layout, replacing the previous
 * report.
 */
#include "common/CrashReport.h"

#include "common/AtomicFile.h"

#include <iostream>

#include <QDir>
#include <QFile>

#if defined(__linux__) && defined(__GLIBC__)
#include <execinfo.h>

#include <cstdlib>
// Stack traces depend on glibc's backtrace; on other platforms stack_trace() returns an empty
// string.
#define VERADESK_HAVE_BACKTRACE 1
#endif

namespace {

constexpr int kBoxTextLimit = 2000;

// An empty folder means the user's home.
QString folder_or_home(const QString& dir)
{
    return dir.isEmpty() ? QDir::homePath() : dir;
}

QString report_text(const QString& message, const QString& stack)
{
    return message + QStringLiteral("\n\n") + stack;
}

bool write_utf8(const QString& path, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return bool(AtomicFile::replace(path, std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

} // namespace

QString CrashReport::stack_trace()
{
#ifdef VERADESK_HAVE_BACKTRACE
    // Deeper stacks are cut at 64 frames, with the innermost ones kept.
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QString trace;
    // Frame 0 is this function.
    for (int i = 1; i < count; ++i)
        trace += QString::fromLocal8Bit(symbols[i]) + QLatin1Char('\n');
    // backtrace_symbols returns one allocated block, so a single free releases all the strings.
    std::free(symbols);
    return trace;
#else
    return {};
#endif
}

CrashReport::LaunchError CrashReport::write_launch_error(const QString& message, const QString& stack,
                                                          const QString& display_name, const QString& home_dir)
{
    LaunchError result;
    result.path = QDir::toNativeSeparators(
        QDir(folder_or_home(home_dir)).absoluteFilePath(QStringLiteral("app_launch_error.txt")));
    result.report = report_text(message, stack);
    result.written = write_utf8(result.path, result.report);
    // The note about the path is added after writing, so it appears in report but not in the file,
    // and only if the file exists to point to.
    if (result.written)
        result.report += QStringLiteral("\n\nFull log saved to:\n") + result.path;
    // A report of 5000 characters is cut to its first 2000 for the box, while report keeps the
    // full text.
    result.box_text = result.report.left(kBoxTextLimit);
    result.title = display_name + QStringLiteral(" - Launch Error");
    return result;
}

QString CrashReport::write_crash_log(const QString& message, const QString& stack, const QString& home_dir)
{
    const QString path = QDir::toNativeSeparators(
        QDir(folder_or_home(home_dir)).absoluteFilePath(QStringLiteral("cms1500_crash.txt")));
    write_utf8(path, report_text(message, stack));
    return path;
}

QString CrashReport::crash_box_text(const QString& message, const QString& log_path)
{
    return QStringLiteral("Error: ") + message + QStringLiteral("\n\nLog: ") + log_path;
}

QString CrashReport::crash_box_title()
{
    return QStringLiteral("Veradesk Error");
}

// Returns body's own result when nothing is thrown, and 1 after any exception.
int CrashReport::run_guarded(const std::function<int()>& body,
                             const std::function<void(const QString&, const QString&)>& on_crash,
                             const QString& home_dir)
{
    QString message;
    try {
        return body();
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("unknown error");
    }
    // The log is written before the handler runs, so it does not depend on the handler succeeding.
    const QString log_path = write_crash_log(message, stack_trace(), home_dir);
    std::cout << "Error: " << message.toStdString() << " (log: " << log_path.toStdString() << ")" << std::endl;
    // Calling an empty std::function would throw, so the handler may be left out.
    if (on_crash)
        on_crash(message, log_path);
    return 1;
}
