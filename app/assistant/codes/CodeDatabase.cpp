/*
 * Turns one compiled-in code table into a searchable database file. The constructor packs the
 * table's statements and a row-filling callback into a schema, and the file object calls that
 * callback only when it has to build. Searches and lookups then hand the file and the stored
 * statements to the shared search steps.
 */
#include "assistant/codes/CodeDatabase.h"

#include "assistant/codes/SqliteConnection.h"
#include "assistant/codes/SqliteStatement.h"
#include "common/paths.h"

#include <QDir>

#include <utility>

namespace {

// Inserts every row of the compiled-in table through one bound statement.
bool insert_rows(SqliteConnection& db, const CodeDatabase::Definition& definition)
{
    SqliteStatement insert(db.handle(), definition.insert_sql);
    for (std::size_t i = 0; i < definition.row_count; ++i) {
        const QStringList values = definition.row(i);
        // SQLite numbers parameters from 1, so values[0] is bound to ?1.
        for (int column = 0; column < values.size(); ++column)
            insert.bind(column + 1, values[column]);
        insert.step();
        if (!insert.is_valid() || insert.has_error())
            return false;
        insert.reset();
    }
    return true;
}

CodeDatabaseSchema schema_of(const CodeDatabase::Definition& definition)
{
    // The lambda holds its own copy of the definition because the schema outlives the constructor
    // argument it was made from.
    return {definition.label, definition.schema_sql, definition.count_sql, definition.fts_check_sql,
            [definition](SqliteConnection& db) { return insert_rows(db, definition); }};
}

} // namespace

CodeDatabase::CodeDatabase(const QString& path, Definition definition)
    : m_file(path.isEmpty() ? QDir(paths::DATA_LOCAL_DIR()).filePath(definition.file_name) : path,
             schema_of(definition)),
      m_statements(definition.statements)
{
    m_file.ensure_ready();
}

CodeSearchResult CodeDatabase::search(const QString& query, int limit)
{
    return code_search::search(m_file, m_statements, query, limit);
}

CodeLookupResult CodeDatabase::get_code(const QString& code)
{
    return code_search::get_code(m_file, m_statements, code);
}

CodeSearchResult CodeDatabase::neighbours(const QString& code, int each_side)
{
    return code_search::neighbours(m_file, m_statements, code, each_side);
}
