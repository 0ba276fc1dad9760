#pragma once

#include <QString>

struct sqlite3;

// One connection to an SQLite file, closed when the object goes. Code database operations each
// open their own and close it before they return.
class SqliteConnection final {
public:
    enum class Mode { ReadOnly, Create };

    SqliteConnection(const QString& path, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    bool is_open() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    // Runs statements that take no values (schema, pragmas, transactions).
    bool exec(const char* sql);
    // SQLite's text for the last failure, or the reason the file did not open.
    QString error() const;
    // SQLite's primary result code of the last failure (SQLITE_ERROR, SQLITE_CORRUPT, ...).
    int error_code() const;
    // The longest LIKE pattern this connection accepts, in bytes.
    int like_pattern_limit() const;

private:
    sqlite3* m_db = nullptr;
    QString m_open_error;
};
