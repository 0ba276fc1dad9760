#pragma once

#include <QString>

#include <functional>

// The two reports the process leaves in the home folder when start-up fails:
// app_launch_error.txt (the application could not be started) and cms1500_crash.txt (an error
// escaped the application entry). Nothing here throws.
class CrashReport final {
public:
    struct LaunchError {
        QString report;   // message, stack trace and, when the file was written, where it is
        QString box_text; // the first 2000 characters of the report
        QString title;    // display name + " - Launch Error"
        QString path;     // full path of app_launch_error.txt
        bool written = false;
    };

    // The calling thread's stack as far as the platform gives one (empty where it gives none).
    static QString stack_trace();

    // Writes "message\n\nstack" to app_launch_error.txt in home_dir (empty: the home folder).
    static LaunchError write_launch_error(const QString& message, const QString& stack, const QString& display_name,
                                          const QString& home_dir = QString());
    // Writes "message\n\nstack" to cms1500_crash.txt in home_dir (empty: the home folder); a
    // failed write is ignored. Answers the file's full path.
    static QString write_crash_log(const QString& message, const QString& stack,
                                   const QString& home_dir = QString());
    // The native box after a crash: "Error: {message}\n\nLog: {path}", titled "Veradesk Error".
    static QString crash_box_text(const QString& message, const QString& log_path);
    static QString crash_box_title();

    // Runs the application entry's body. An error escaping it is written to cms1500_crash.txt
    // (in home_dir, empty: the home folder), printed, handed to on_crash (message, log path) for
    // the native box, and 1 is answered; otherwise the body's own answer.
    static int run_guarded(const std::function<int()>& body,
                           const std::function<void(const QString& message, const QString& log_path)>& on_crash = {},
                           const QString& home_dir = QString());
};
