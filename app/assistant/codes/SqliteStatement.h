#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement. Every value reaches SQLite through bind(), never through the text of
// the statement.
class SqliteStatement final {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool is_valid() const { return m_statement != nullptr; }
    void bind(int index, const QString& text);
    void bind(int index, int number);
    // Advances to the next row: true while a row is there. At the end, or on an error (then
    // has_error() and the connection's message tell which), false.
    bool step();
    // Makes the statement ready to run again with new values.
    void reset();
    bool has_error() const { return m_error; }

    QString text(int column) const;
    int integer(int column) const;
    bool is_null(int column) const;

private:
    sqlite3_stmt* m_statement = nullptr;
    bool m_error = false;
};
