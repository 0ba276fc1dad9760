#pragma once

#include <QString>

#include <functional>

class SqliteConnection;

// What one code database file must hold and how it is filled.
struct CodeDatabaseSchema {
    QString label;          // "ICD-10", "HCPCS": names the database in messages
    const char* schema_sql; // every CREATE ... IF NOT EXISTS statement
    const char* check_sql;  // one statement whose first column counts the code rows
    const char* fts_check_sql; // reads the full-text index once
    std::function<bool(SqliteConnection&)> fill; // inserts the built-in rows
};

// The file of one code database. It is built once, into a temporary file in the same folder
// that is renamed into place only when complete, so an interrupted build leaves nothing that a
// later search would trust. A file that is there but is not a sound code database (not SQLite,
// empty, missing its tables) is rebuilt the same way; when that cannot be done the reason is
// kept for the answer.
class CodeDatabaseFile final {
public:
    CodeDatabaseFile(QString path, CodeDatabaseSchema schema);

    const QString& path() const { return m_path; }
    // Builds or rebuilds the file when needed. False, with error(), when it is not usable.
    bool ensure_ready();
    bool is_ready() const { return m_ready; }
    QString error() const { return m_error; }
    // A read failed on a file that looked sound: the next ensure_ready() examines it again.
    void mark_unusable(const QString& error);

private:
    bool is_sound(QString* why) const;
    bool build(QString* why);

    QString m_path;
    CodeDatabaseSchema m_schema;
    bool m_ready = false;
    QString m_error;
};
