/*
 * Makes sure a SQLite code database exists and can be used, rebuilding it when it is absent or
 * fails its checks. ensure_ready() checks a present file read-only; if that fails, a full build is
 * written beside it under a temporary name and moved over the target once complete. A build that
 * fails before the move therefore leaves the old file as it was. The outcome is kept in m_ready
 * and m_error, and mark_unusable() clears the first so that the next ensure_ready() checks again.
 */
#include "assistant/codes/CodeDatabaseFile.h"

#include "assistant/codes/SqliteConnection.h"
#include "assistant/codes/SqliteStatement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Moves the finished build over the target, replacing a damaged file in one step.
bool replace_file(const QString& from, const QString& to)
{
#ifdef _WIN32
    // Without the replace flag the move would fail on an existing target; write-through makes the
    // call return only once the move is on disk.
    return MoveFileExW(reinterpret_cast<const wchar_t*>(from.utf16()), reinterpret_cast<const wchar_t*>(to.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

void remove_build_files(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Builds that a crash or power loss cut short leave their temporary files behind. A build takes
// well under a second, so one older than a minute is nobody's work in progress.
void remove_abandoned_builds(const QFileInfo& target)
{
    const QDir folder = target.absoluteDir();
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QFileInfo& leftover :
         folder.entryInfoList({target.fileName() + QStringLiteral(".building-*")}, QDir::Files | QDir::Hidden)) {
        // For example, a leftover changed 90 seconds ago is deleted, while one changed 10 seconds
        // ago stays, since another process may still be filling it.
        if (leftover.lastModified().toUTC() < cutoff)
            QFile::remove(leftover.absoluteFilePath());
    }
}

} // namespace

CodeDatabaseFile::CodeDatabaseFile(QString path, CodeDatabaseSchema schema)
    : m_path(std::move(path)), m_schema(std::move(schema))
{
}

bool CodeDatabaseFile::ensure_ready()
{
    if (m_ready)
        return true;
    QString why;
    if (QFileInfo::exists(m_path) && is_sound(&why)) {
        m_ready = true;
        m_error.clear();
        return true;
    }
    // Tells a failed check from an absent file, and is read before the build can put a new file
    // here.
    const bool damaged = QFileInfo::exists(m_path);
    QString build_error;
    if (build(&build_error)) {
        m_ready = true;
        m_error.clear();
        return true;
    }
    m_error = damaged ? QStringLiteral("The %1 code database %2 is damaged (%3) and could not be rebuilt: %4")
                            .arg(m_schema.label, m_path, why, build_error)
                      : QStringLiteral("The %1 code database could not be built at %2: %3")
                            .arg(m_schema.label, m_path, build_error);
    return false;
}

void CodeDatabaseFile::mark_unusable(const QString& error)
{
    m_ready = false;
    m_error = QStringLiteral("The %1 code database %2 could not be read: %3").arg(m_schema.label, m_path, error);
}

bool CodeDatabaseFile::is_sound(QString* why) const
{
    SqliteConnection db(m_path, SqliteConnection::Mode::ReadOnly);
    if (!db.is_open()) {
        *why = db.error();
        return false;
    }
    {
        SqliteStatement check(db.handle(), "PRAGMA quick_check");
        if (!check.step() || check.text(0) != QLatin1String("ok")) {
            *why = check.has_error() || !check.is_valid() ? db.error() : check.text(0);
            return false;
        }
    }
    SqliteStatement count(db.handle(), m_schema.check_sql);
    if (!count.step()) {
        *why = db.error();
        return false;
    }
    if (count.integer(0) <= 0) {
        *why = QStringLiteral("it holds no codes");
        return false;
    }
    // This query may return no row, so only an invalid statement or an error counts as failure.
    SqliteStatement fts(db.handle(), m_schema.fts_check_sql);
    fts.step();
    if (!fts.is_valid() || fts.has_error()) {
        *why = db.error();
        return false;
    }
    return true;
}

bool CodeDatabaseFile::build(QString* why)
{
    const QFileInfo target(m_path);
    if (!QDir().mkpath(target.absolutePath())) {
        *why = QStringLiteral("the folder %1 cannot be created").arg(target.absolutePath());
        return false;
    }
    remove_abandoned_builds(target);
    QTemporaryFile reserve(target.absoluteFilePath() + QStringLiteral(".building-XXXXXX"));
    if (!reserve.open()) {
        *why = QStringLiteral("the folder %1 cannot be written (%2)").arg(target.absolutePath(), reserve.errorString());
        return false;
    }
    const QString building = reserve.fileName();
    reserve.close();
    // The empty file stays behind to hold the unique name for SQLite, so from here on this
    // function must remove it itself on failure.
    reserve.setAutoRemove(false);
    bool built = false;
    {
        // The block ends the connection before the move, because Windows can refuse to replace a
        // file that is still open.
        SqliteConnection db(building, SqliteConnection::Mode::Create);
        // The rows go in as one transaction, which spares SQLite a commit for each insert; the
        // chain stops at the first step that fails.
        built = db.is_open() && db.exec(m_schema.schema_sql) && db.exec("BEGIN") && m_schema.fill(db)
                && db.exec("COMMIT");
        if (!built)
            *why = db.error();
    }
    if (built && !replace_file(building, m_path)) {
        *why = QStringLiteral("the finished file could not be moved into place");
        built = false;
    }
    if (!built)
        remove_build_files(building);
    return built;
}
