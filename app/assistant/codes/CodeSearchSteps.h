#pragma once

#include "assistant/codes/CodeMatch.h"

#include <QSet>
#include <QString>

#include <utility>
#include <vector>

class CodeDatabaseFile;
class SqliteConnection;

// Pieces shared by the ICD-10 and HCPCS databases: keyword generation at build time and the
// search steps.
namespace code_search {

using SynonymTable = std::vector<std::pair<const char*, const char*>>;

// The keyword text of one row: base, then for each entry in order whose term occurs anywhere in
// the text so far (a plain substring test), a blank and its synonyms.
QString keywords_for(const QString& base, const SynonymTable& synonyms);

// The full-text expression for a lower-cased query: separators become blanks, terms of more than
// two characters become phrase-prefix queries joined by OR ("broken" leg -> "broken"* OR "leg"*).
// A double quote inside a term is doubled, so every term stays one phrase. A repeated term is
// written once, a term of more than 1000 characters is left out (no row is that long), and at
// most the first 64 distinct terms are used. Empty: no term left.
QString fts_expression(const QString& query, const QString& separators);

// The rows found so far and the codes among them.
struct Found {
    std::vector<CodeMatch> matches;
    QSet<QString> codes;
};

// Runs one step: sql selects code, description, category, is_billable and takes the bound text
// value as ?1 and a row limit as ?2. Rows whose code was already found are passed over; at most
// `wanted` new ones are added with match type `type`. False, with *error, when the statement
// failed; when `tolerate_syntax` the full-text index's rejection of a malformed expression is
// not a failure (the step just adds nothing).
bool run_step(SqliteConnection& db, const char* sql, const QString& value, int wanted, const QString& type,
              Found& found, QString* error, bool tolerate_syntax = false);

// Whether a LIKE pattern is short enough for the connection. A longer one could match no stored
// value except through wildcards, so its step finds nothing.
bool like_pattern_fits(const SqliteConnection& db, const QString& pattern);

// The statements of one database's search. Each selects code, description, category,
// is_billable and takes the bound text value as ?1 and a row limit as ?2.
struct SearchStatements {
    const char* by_code_prefix;
    const char* by_full_text;
    const char* by_substring; // nullptr: the database has no substring step
    const char* separators;   // characters that separate full-text terms besides white space
    // code, description, category, subcategory, chapter, is_billable of the code equal to ?1
    const char* by_code;
    // The codes just before and just after ?1 in code order (nearest first), at most ?2;
    // nullptr: the database has no neighbour look-up.
    const char* by_code_before = nullptr;
    const char* by_code_after = nullptr;
};

// The search: code prefix, then full text, then (when the database has one) substring, each for
// the count still missing, no code twice.
CodeSearchResult search(CodeDatabaseFile& file, const SearchStatements& statements, const QString& query, int limit);
// The code equal to `code` upper-cased.
CodeLookupResult get_code(CodeDatabaseFile& file, const SearchStatements& statements, const QString& code);
// The stored codes next to `code` (upper-cased) in code order: up to `each_side` before it and
// after it, in code order.
CodeSearchResult neighbours(CodeDatabaseFile& file, const SearchStatements& statements, const QString& code,
                            int each_side);

} // namespace code_search
