#pragma once

#include "assistant/codes/CodeDatabase.h"
#include "assistant/codes/CodeMatch.h"

#include <QString>

// The ICD-10-CM diagnosis codes: icd10.db, an SQLite file with an FTS5 index over the code
// table, built from the compiled-in table the first time it is needed. Every operation opens its
// own connection and closes it before returning.
class ICD10Database final {
public:
    // Without a path the file is icd10.db in the per-user data folder (the program's own folder may
    // be read-only).
    explicit ICD10Database(const QString& path = QString());

    const QString& path() const { return m_database.path(); }
    // False when the file could not be built or read; error() then says why.
    bool is_ready() const { return m_database.is_ready(); }
    QString error() const { return m_database.error(); }

    // Code prefix, then full text, then substring of description or keywords; at most limit.
    CodeSearchResult search(const QString& query, int limit = 20) { return m_database.search(query, limit); }
    // The code equal to `code` upper-cased (E11.9 from e11.9; E119 finds nothing).
    CodeLookupResult get_code(const QString& code) { return m_database.get_code(code); }
    // The stored codes next to `code` in code order, up to `each_side` on either side.
    CodeSearchResult neighbours(const QString& code, int each_side = 3) { return m_database.neighbours(code, each_side); }

private:
    CodeDatabase m_database;
};
