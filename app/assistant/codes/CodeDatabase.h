#pragma once

#include "assistant/codes/CodeDatabaseFile.h"
#include "assistant/codes/CodeMatch.h"
#include "assistant/codes/CodeSearchSteps.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>

// What the ICD-10 and HCPCS databases share: a file in the data folder built from a compiled-in
// table (see CodeDatabaseFile) and the search steps over it. Each database gives its tables,
// statements and rows; every operation opens its own connection and closes it before returning.
class CodeDatabase final {
public:
    struct Definition {
        QString label;             // "ICD-10": names the database in messages
        QString file_name;         // "icd10.db": the file in the per-user data folder by default
        const char* schema_sql;    // every CREATE ... IF NOT EXISTS statement
        const char* count_sql;     // one statement whose first column counts the code rows
        const char* fts_check_sql; // reads the full-text index once
        const char* insert_sql;    // takes one row's values as ?1, ?2, ...
        std::size_t row_count;     // rows of the compiled-in table
        std::function<QStringList(std::size_t)> row; // the values of row i for insert_sql
        code_search::SearchStatements statements;
    };

    // Without a path the file is the definition's file name in the per-user data folder (the
    // program's own folder may be read-only). Builds the file when needed.
    CodeDatabase(const QString& path, Definition definition);

    const QString& path() const { return m_file.path(); }
    // False when the file could not be built or read; error() then says why.
    bool is_ready() const { return m_file.is_ready(); }
    QString error() const { return m_file.error(); }

    CodeSearchResult search(const QString& query, int limit);
    CodeLookupResult get_code(const QString& code);
    CodeSearchResult neighbours(const QString& code, int each_side);

private:
    CodeDatabaseFile m_file;
    code_search::SearchStatements m_statements;
};
