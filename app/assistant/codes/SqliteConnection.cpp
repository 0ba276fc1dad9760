/*
 * Wraps an SQLite handle so that it is closed with the object, and keeps the reason when opening
 * fails, since no handle is left to ask.
 */
#include "assistant/codes/SqliteConnection.h"

#include <sqlite3.h>

SqliteConnection::SqliteConnection(const QString& path, Mode mode)
{
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails. Its message must be copied
        // before the close frees it.
        m_open_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    sqlite3_extended_result_codes(m_db, 1);
    // A file locked by a build in another process is waited for briefly instead of failing.
    sqlite3_busy_timeout(m_db, 2000);
}

SqliteConnection::~SqliteConnection()
{
    // SQLite refuses to close while a statement is unfinalised, so statements must be destroyed
    // before their connection.
    sqlite3_close(m_db);
}

bool SqliteConnection::exec(const char* sql)
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString SqliteConnection::error() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_open_error;
}

int SqliteConnection::error_code() const
{
    // The mask reduces an extended code to its primary one: 266 (SQLITE_IOERR_READ) becomes 10
    // (SQLITE_IOERR).
    return m_db ? (sqlite3_extended_errcode(m_db) & 0xff) : SQLITE_CANTOPEN;
}

int SqliteConnection::like_pattern_limit() const
{
    // Passing -1 reads the limit without changing it.
    return m_db ? sqlite3_limit(m_db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1) : 0;
}
