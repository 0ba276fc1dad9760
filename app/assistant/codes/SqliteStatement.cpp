/*
 * Owns one prepared SQLite statement from compilation to release. The constructor compiles the
 * SQL, bind() fills the parameters, step() moves through the rows and the column readers take
 * values from the current row. Parameters count from 1, columns from 0.
 */
#include "assistant/codes/SqliteStatement.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
{
    if (!db || sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        m_error = true;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int index, const QString& text)
{
    // The bytes live only until this method returns, so SQLITE_TRANSIENT has SQLite take its own
    // copy.
    const QByteArray utf8 = text.toUtf8();
    if (m_statement)
        sqlite3_bind_text(m_statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, int number)
{
    if (m_statement)
        sqlite3_bind_int(m_statement, index, number);
}

bool SqliteStatement::step()
{
    if (!m_statement || m_error)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_error = true;
    return false;
}

QString SqliteStatement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its size.
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
}

int SqliteStatement::integer(int column) const
{
    return sqlite3_column_int(m_statement, column);
}

bool SqliteStatement::is_null(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

void SqliteStatement::reset()
{
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}
