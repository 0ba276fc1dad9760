/*
 * Passes the application's name between processes and finds it again. hand_off stores the same
 * bytes in files and environment variables; _get_app_name tries the sources in order and takes the
 * first that is not blank. File errors are never reported: a failed read simply counts as a blank
 * source.
 */
#include "common/AppName.h"

#include "common/AtomicFile.h"

#include <QDir>
#include <QFile>

namespace {

// Written by hand_off and read back by _get_app_name, so both must use this constant.
const char* const kNameFile = "cms1500_appname.txt";
const char* const kTitleFile = "app_display_title.txt";

void write_quietly(const QString& path, const QByteArray& bytes)
{
    (void)AtomicFile::replace(path, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

QString read_quietly(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString AppName::display_name()
{
    return QStringLiteral("Veradesk Medical Billing");
}

QString AppName::placeholder()
{
    return QStringLiteral("__APP_NAME__");
}

QString AppName::fallback()
{
    return QStringLiteral("Veradesk Software");
}

void AppName::hand_off(const QString& name)
{
    hand_off(name, QDir::tempPath(), QDir::homePath());
}

void AppName::hand_off(const QString& name, const QString& temp_dir, const QString& home_dir)
{
    const QByteArray bytes = name.toUtf8();
    // An empty folder is skipped because QDir would take it for the current directory.
    for (const QString& dir : {temp_dir, home_dir}) {
        if (dir.isEmpty())
            continue;
        write_quietly(QDir(dir).filePath(QString::fromLatin1(kNameFile)), bytes);
        write_quietly(QDir(dir).filePath(QString::fromLatin1(kTitleFile)), bytes);
    }
    // Child processes started after this point inherit both variables.
    qputenv("CMS1500_APP_NAME", bytes);
    qputenv("APP_DISPLAY_NAME", bytes);
}

QString AppName::_get_app_name()
{
    // The fixed display name is neither blank nor the placeholder, so it is answered before any
    // other source is consulted.
    return _get_app_name(display_name(), QDir::tempPath());
}

QString AppName::_get_app_name(const QString& stage_name, const QString& temp_dir)
{
    if (stage_name != placeholder() && !stage_name.trimmed().isEmpty())
        return stage_name.trimmed();
    const QString from_env = qEnvironmentVariable("CMS1500_APP_NAME").trimmed();
    if (!from_env.isEmpty())
        return from_env;
    // Only the temporary folder is searched; the copy in the home folder is not read here.
    if (!temp_dir.isEmpty()) {
        const QString from_file = read_quietly(QDir(temp_dir).filePath(QString::fromLatin1(kNameFile))).trimmed();
        if (!from_file.isEmpty())
            return from_file;
    }
    return fallback();
}
