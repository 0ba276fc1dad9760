// Process entry. A short start-up stage fixes the display name, hands it to child code and
// keeps a second copy from running; the application entry then sets up Qt, builds the one
// store, the one settings object and the main window, and runs the event loop.

#include "common/AppName.h"
#include "common/CrashReport.h"
#include "widgets/browser/DatabaseView.h"
#include "widgets/main/MainWindow.h"
#include "widgets/main/StartupProbe.h"
#include "widgets/main/StoreLoader.h"
#include "common/paths.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "widgets/common/PlainTextLabels.h"
#include "widgets/common/UserDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QScreen>
#include <QTimer>

#include <exception>
#include <iostream>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
// A named mutex owned for the life of the process; its handle is deliberately never closed.
bool another_instance_holds_the_mutex(const QString& display_name)
{
    const QString name = QStringLiteral("Global\\") + QString(display_name).replace(QLatin1Char(' '), QLatin1Char('_')) +
                         QStringLiteral("_inst");
    HANDLE mutex = CreateMutexW(nullptr, TRUE, reinterpret_cast<LPCWSTR>(name.utf16()));
    return mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

void show_native_error(const QString& text, const QString& title)
{
    MessageBoxW(nullptr, reinterpret_cast<LPCWSTR>(text.utf16()), reinterpret_cast<LPCWSTR>(title.utf16()),
                MB_OK | MB_ICONERROR);
}
#endif

// Why this start cannot work on the data folder, in the user's words.
QString refusal_text(const FolderLock::Outcome& access, const QString& data_dir)
{
    const QString folder = QDir::toNativeSeparators(data_dir);
    switch (access.status) {
    case FolderLock::Status::InUse: return QStringLiteral("Veradesk is already open on this data folder.");
    case FolderLock::Status::ReadOnly: return QStringLiteral("The data folder %1 is read-only.").arg(folder);
    case FolderLock::Status::DiskFull: return QStringLiteral("The disk holding %1 is full.").arg(folder);
    default:
        return QStringLiteral("The data folder %1 cannot be used: %2")
            .arg(folder, QString::fromStdString(access.reason));
    }
}

// Tells the user why the program ends; a copy that is already open is not an error.
int refuse_start(const FolderLock::Outcome& access, const QString& data_dir, const QString& app_name)
{
    const QString text = refusal_text(access, data_dir);
    std::cout << text.toStdString() << std::endl;
    UserDialogs::critical(nullptr, app_name, text);
    return access.status == FolderLock::Status::InUse ? 0 : 1;
}

QString first_existing(const QString& name, const QString& sub_folder)
{
    for (const QString& root : {paths::APP_DIR(), paths::BUNDLE_DIR()}) {
        const QString candidate = QDir(QDir(root).filePath(sub_folder)).filePath(name);
        if (QFile::exists(candidate))
            return candidate;
    }
    return QString();
}

void apply_window_icon(QApplication& app)
{
    const QString icon = first_existing(QStringLiteral("app_icon_clean.png"), QStringLiteral("assets"));
    if (!icon.isEmpty())
        app.setWindowIcon(QIcon(icon));
}

void apply_style_sheet(QApplication& app)
{
    QFile file(first_existing(QStringLiteral("main.qss"), QStringLiteral("styles")));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    app.setStyleSheet(QString::fromUtf8(file.readAll()));
}

void prepare_folders()
{
    qputenv("CMS1500_BASE_DIR", QDir::toNativeSeparators(paths::APP_DIR()).toUtf8());
    qputenv("CMS1500_BUNDLE_DIR", QDir::toNativeSeparators(paths::BUNDLE_DIR()).toUtf8());
    QDir::setCurrent(paths::APP_DIR());
}

// "--data DIR" or "--data=DIR" of the command line, or empty.
QString data_dir_argument(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--data") && i + 1 < argc)
            return QString::fromLocal8Bit(argv[i + 1]);
        if (arg.startsWith(QLatin1String("--data=")))
            return arg.mid(7);
    }
    return QString();
}

// The application entry.
int application_main(int argc, char* argv[])
{
    // Before anything asks for the data folder (the current folder changes below).
    paths::choose_data_dir(paths::chosen_data_dir_for(data_dir_argument(argc, argv), qEnvironmentVariable("VERADESK_DATA")));
    prepare_folders();
    const auto native_box = [](const QString& message, const QString& log_path) {
#ifdef Q_OS_WIN
        show_native_error(CrashReport::crash_box_text(message, log_path), CrashReport::crash_box_title());
#else
        Q_UNUSED(message);
        Q_UNUSED(log_path);
#endif
    };
    return CrashReport::run_guarded([&]() -> int {
        const QString app_name = AppName::_get_app_name();

        QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
        QApplication app(argc, argv);
        QApplication::setApplicationName(app_name);
        QApplication::setOrganizationName(QStringLiteral("DizadudIdedaru"));
        QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        // Where Segoe UI is not installed, Arial or its metric twin (not the wider system
        // default) keeps the layouts that were sized for it, such as the billing panel's tabs.
        QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                                   {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
        QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
        apply_window_icon(app);
        apply_style_sheet(app);
        PlainTextLabels::install();

        // Another copy already works on this data folder, or it cannot be written: say so
        // before reading any of its files, and leave it alone.
        const QString data_dir = paths::DATA_LOCAL_DIR();
        const FolderLock::Outcome access = FolderLock::probe(data_dir);
        if (access.status != FolderLock::Status::Free)
            return refuse_start(access, data_dir, app_name);
        // The window comes first; a year of claims is read once it has been painted.
        Database database(data_dir, Database::ClaimsReading::Later);
        if (database.is_locked_elsewhere())
            return refuse_start(database.folder_access(), data_dir, app_name);
        Settings settings;
        MainWindow window(&database, &settings, app_name);
        window.set_store_loading(true);
        StartupProbe* probe = StartupProbe::install_if_asked(&window);
        auto* loader = new StoreLoader(&database, &window);
        QObject::connect(loader, &StoreLoader::loaded, &window, [&window, &database, probe, app_name] {
            window.set_store_loading(false);
            if (probe) {
                probe->store_loaded();
                return;
            }
            // What the opening found and the user must know (files that could not be made
            // private, a data file that could not be read, an import finished), told once over
            // the window; then a first start asks for the practice's details.
            const QStringList notices = database.take_notices();
            QTimer::singleShot(0, &window, [&window, notices, app_name] {
                for (const QString& notice : notices)
                    UserDialogs::warning(&window, app_name, notice);
                window.ask_for_missing_practice_details();
            });
        });
        // Without a window manager a maximise request is ignored: start at the screen's size.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        return app.exec();
    }, native_box);
}

int report_launch_error(const QString& message, const QString& display_name)
{
    const CrashReport::LaunchError report =
        CrashReport::write_launch_error(message, CrashReport::stack_trace(), display_name);
    std::cout << report.report.toStdString() << std::endl;
#ifdef Q_OS_WIN
    show_native_error(report.box_text, report.title);
#endif
    return 1;
}

} // namespace

// The start-up stage.
int main(int argc, char* argv[])
{
    const QString display_name = AppName::display_name();
    AppName::hand_off(display_name);
#ifdef Q_OS_WIN
    if (another_instance_holds_the_mutex(display_name))
        return 0;
#endif
    try {
        return application_main(argc, argv);
    } catch (const std::exception& error) {
        return report_launch_error(QString::fromLocal8Bit(error.what()), display_name);
    } catch (...) {
        return report_launch_error(QStringLiteral("unknown error"), display_name);
    }
}
