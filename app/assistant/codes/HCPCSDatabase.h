#pragma once

#include "assistant/codes/CodeDatabase.h"
#include "assistant/codes/CodeMatch.h"

#include <QString>

// The HCPCS Level II codes: hcpcs.db, built like the ICD-10 database. Its search has a code
// prefix and a full-text step only, and its rows carry no billable flag.
class HCPCSDatabase final {
public:
    // Without a path the file is hcpcs.db in the per-user data folder (the program's own folder may
    // be read-only).
    explicit HCPCSDatabase(const QString& path = QString());

    const QString& path() const { return m_database.path(); }
    bool is_ready() const { return m_database.is_ready(); }
    QString error() const { return m_database.error(); }

    CodeSearchResult search(const QString& query, int limit = 20) { return m_database.search(query, limit); }
    CodeLookupResult get_code(const QString& code) { return m_database.get_code(code); }

    // The category of a code, from its first letter ("Other" for an unknown letter or none).
    static QString category_for(const QString& code);

private:
    CodeDatabase m_database;
};
