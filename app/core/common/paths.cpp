/*
 * Decides whether the running executable belongs to an installed layout or to the development
 * tree, and derives the resource and data folders from that answer. The application folder comes
 * first, the resource folder from it, and the assets, data and styles folders from that one. The
 * writable data folder follows the same answer unless the user named one. Results sit in
 * function-local statics, so the order of first use sets the order of computation, and a later
 * change of input has no effect.
 */
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_MACOS)
#include <mach-o/dyld.h>
#else
#include <unistd.h>
#endif

#include <vector>

namespace paths {

namespace {

const char* const kProductFolder = "Veradesk Medical Billing";

QString clean(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool is_inside(const QString& path, const QString& folder)
{
    // The added slash makes this a whole-folder test: "/work/app-old/x" is not inside "/work/app",
    // although the bare strings share a prefix.
    const QString f = clean(folder) + QLatin1Char('/');
    return clean(path).startsWith(f);
}

QString executable_dir()
{
    return QFileInfo(executable_path()).absolutePath();
}

QString installed_bundle_dir(const QString& app_dir)
{
    // Without a share folder the resources are looked for beside the executable, so both kinds of
    // installation work.
    const QString share = QDir(app_dir).filePath(QStringLiteral("../share/veradesk"));
    return QFileInfo(share).isDir() ? clean(share) : app_dir;
}

} // namespace

QString executable_path()
{
#if defined(Q_OS_WIN)
    // 32768 characters hold the longest extended Windows path with its terminator. On failure n is
    // 0, which gives an empty string.
    std::vector<wchar_t> buffer(32768);
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    return QString::fromWCharArray(buffer.data(), int(n));
#elif defined(Q_OS_MACOS)
    // The first call, with a size of 0, only reports the size needed; the second fills the buffer.
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::vector<char> buffer(size + 1, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0)
        return QString();
    return clean(QString::fromUtf8(buffer.data()));
#else
    std::vector<char> buffer(4096, '\0');
    // readlink writes no terminator, so the text is cut by the returned length n.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    return n > 0 ? QString::fromUtf8(buffer.data(), int(n)) : QString();
#endif
}

QString source_root()
{
    return clean(QStringLiteral(VERADESK_SOURCE_ROOT));
}

QString build_root()
{
    return clean(QStringLiteral(VERADESK_BUILD_ROOT));
}

bool is_installed_layout(const QString& executable, const QString& source_root, const QString& build_root)
{
    const QString folder = QFileInfo(executable).absolutePath();
    // Tested first, so a program installed to a folder inside the build tree still counts as
    // installed.
    if (QFileInfo(QDir::cleanPath(QDir(folder).filePath(QStringLiteral("../share/veradesk")))).isDir())
        return true;
    const bool tree_present = QFileInfo(QDir(source_root).filePath(QStringLiteral("app"))).isDir();
    return !(tree_present && (is_inside(executable, source_root) || is_inside(executable, build_root)));
}

bool is_installed_build()
{
    static const bool installed = is_installed_layout(executable_path(), source_root(), build_root());
    return installed;
}

const QString& APP_DIR()
{
    static const QString dir = is_installed_build() ? clean(executable_dir()) : source_root();
    return dir;
}

const QString& BUNDLE_DIR()
{
    static const QString dir = is_installed_build() ? installed_bundle_dir(APP_DIR()) : APP_DIR();
    return dir;
}

const QString& ASSETS_DIR()
{
    static const QString dir = QDir(BUNDLE_DIR()).filePath(QStringLiteral("assets"));
    return dir;
}

const QString& DATA_DIR()
{
    static const QString dir = QDir(BUNDLE_DIR()).filePath(QStringLiteral("data"));
    return dir;
}

const QString& STYLES_DIR()
{
    static const QString dir = QDir(BUNDLE_DIR()).filePath(QStringLiteral("styles"));
    return dir;
}

QString data_local_dir_for(bool installed, const QString& app_dir, const QString& home,
                           const QString& appdata_env, bool macos)
{
    if (!installed)
        return QDir(app_dir).filePath(QStringLiteral("data_local"));
    // On macOS the environment value is ignored. Elsewhere an empty one falls back to the home
    // folder, so the product folder then lies directly under home.
    QString base;
    if (macos)
        base = QDir(home).filePath(QStringLiteral("Library/Application Support"));
    else
        base = appdata_env.isEmpty() ? home : appdata_env;
    return QDir(QDir(base).filePath(QLatin1String(kProductFolder))).filePath(QStringLiteral("data_local"));
}

namespace {

QString& chosen_data_dir()
{
    static QString chosen;
    return chosen;
}

} // namespace

void choose_data_dir(const QString& dir)
{
    // Must run before the first DATA_LOCAL_DIR() call, which reads this value once.
    chosen_data_dir() = dir;
}

QString chosen_data_dir_for(const QString& given, const QString& env_value)
{
    const QString chosen = given.isEmpty() ? env_value : given;
    if (chosen.isEmpty())
        return QString();
    // Absolute and clean, but not resolved: a link the user made is followed by the system.
    return QDir::cleanPath(QDir::current().absoluteFilePath(chosen));
}

const QString& DATA_LOCAL_DIR()
{
    static const QString dir = [] {
        const QString chosen = chosen_data_dir_for(chosen_data_dir(), qEnvironmentVariable("VERADESK_DATA"));
        if (!chosen.isEmpty())
            return chosen;
#if defined(Q_OS_MACOS)
        const bool macos = true;
#else
        const bool macos = false;
#endif
        return data_local_dir_for(is_installed_build(), APP_DIR(), QDir::homePath(),
                                  qEnvironmentVariable("APPDATA"), macos);
    }();
    return dir;
}

} // namespace paths
