/*
 * Answers searches, single look-ups and neighbour look-ups on one SQLite code database, and
 * prepares the keyword and full-text strings they rely on. Each question first has the file made
 * ready, then opens its own read-only connection and runs its statements there. The steps of a
 * search share one Found, so a later step knows which codes are taken and asks only for the count
 * still missing. When a search or a single look-up fails, the file is marked unusable before the
 * second attempt, which is what makes ensure_ready() examine it again.
 */
#include "assistant/codes/CodeSearchSteps.h"

#include "assistant/codes/CodeDatabaseFile.h"
#include "assistant/codes/SqliteConnection.h"
#include "assistant/codes/SqliteStatement.h"

#include <QRegularExpression>
#include <QStringList>

#include <sqlite3.h>

namespace code_search {

namespace {
constexpr int kMaxTerms = 64;
// No row's text is this long, so a longer term matches nothing; the index would still spend a
// second tokenising it.
constexpr int kMaxTermLength = 1000;
}

QString keywords_for(const QString& base, const SynonymTable& synonyms)
{
    // The text is tested as it grows, so entry order matters: synonyms added by one entry can
    // trigger a later one. The test is case-sensitive and the table terms are lower-case, so base
    // must be lower-cased by the caller. With the ICD-10 table, "fracture of tibia" becomes
    // "fracture of tibia broken break fx shin leg".
    QString keywords = base;
    for (const auto& entry : synonyms) {
        if (keywords.contains(QLatin1String(entry.first)))
            keywords += QLatin1Char(' ') + QLatin1String(entry.second);
    }
    return keywords;
}

QString fts_expression(const QString& query, const QString& separators)
{
    // With separators "-,", the query "type-2 diabetes, foot" is split into type, 2, diabetes and
    // foot. The 2 is too short, which leaves "type"* OR "diabetes"* OR "foot"*.
    QString spaced = query;
    for (const QChar separator : separators)
        spaced.replace(separator, QLatin1Char(' '));
    QStringList phrases;
    QSet<QString> seen;
    for (const QString& term : spaced.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // The lower bound counts code points, so a character stored as a surrogate pair counts
        // once; the upper bound counts UTF-16 units.
        if (term.toUcs4().size() <= 2 || term.size() > kMaxTermLength || seen.contains(term))
            continue;
        // A pasted page of text would make an expression of thousands of phrases that takes the
        // index minutes to evaluate; the first distinct terms decide the answer anyway.
        if (phrases.size() == kMaxTerms)
            break;
        seen.insert(term);
        QString quoted = term;
        // Inside quotes FTS5 reads characters such as a colon or a bracket as text instead of
        // query syntax. The star must stay outside the quotes, where it turns the phrase into a
        // prefix query.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        phrases << QLatin1Char('"') + quoted + QStringLiteral("\"*");
    }
    return phrases.join(QStringLiteral(" OR "));
}

bool run_step(SqliteConnection& db, const char* sql, const QString& value, int wanted, const QString& type,
              Found& found, QString* error, bool tolerate_syntax)
{
    // A search that already has its full count skips the step without preparing the statement.
    if (wanted <= 0)
        return true;
    SqliteStatement statement(db.handle(), sql);
    statement.bind(1, value);
    // The limit allows for rows that repeat earlier finds. With 5 codes found and 15 wanted it is
    // 20, so 15 new rows can still come through even if all 5 repeat.
    statement.bind(2, wanted + static_cast<int>(found.codes.size()));
    int added = 0;
    while (added < wanted && statement.step()) {
        const QString code = statement.text(0);
        if (found.codes.contains(code))
            continue;
        found.codes.insert(code);
        found.matches.push_back({code, statement.text(1), statement.text(2), statement.integer(3) != 0, type});
        ++added;
    }
    // The loop ends in the same way when the rows run out and when a step fails, so failure has to
    // be asked for separately.
    if (!statement.is_valid() || statement.has_error()) {
        // Only the general SQL error is tolerated; a damaged or locked file reports another code
        // and still fails the step.
        if (tolerate_syntax && db.error_code() == SQLITE_ERROR)
            return true;
        *error = db.error();
        return false;
    }
    return true;
}

bool like_pattern_fits(const SqliteConnection& db, const QString& pattern)
{
    // The limit is in bytes, so the pattern is measured as UTF-8, not in QString units.
    return pattern.toUtf8().size() <= db.like_pattern_limit();
}

namespace {

CodeSearchResult search_once(CodeDatabaseFile& file, const SearchStatements& statements, const QString& query,
                             int limit)
{
    CodeSearchResult result;
    if (!file.ensure_ready()) {
        result.error = file.error();
        return result;
    }
    SqliteConnection db(file.path(), SqliteConnection::Mode::ReadOnly);
    const QString q = query.toLower().trimmed();
    Found found;
    QString error;
    // Evaluated afresh before each later step: with a limit of 20 and 3 prefix matches, the
    // full-text step is asked for 17.
    const auto missing = [&] { return limit - static_cast<int>(found.matches.size()); };
    bool ok = db.is_open();
    // An empty query gives the pattern "%", which matches every code, so this step then lists the
    // first codes in order.
    const QString prefix = q.toUpper() + QLatin1Char('%');
    if (ok && like_pattern_fits(db, prefix))
        ok = run_step(db, statements.by_code_prefix, prefix, limit, QStringLiteral("code"), found, &error);
    const QString expression = fts_expression(q, QString::fromLatin1(statements.separators));
    if (ok && !expression.isEmpty())
        ok = run_step(db, statements.by_full_text, expression, missing(), QStringLiteral("description"), found, &error,
                      true);
    // The pattern stays lower-cased because the substring statement compares it with lower-cased
    // columns.
    const QString substring = QLatin1Char('%') + q + QLatin1Char('%');
    if (ok && statements.by_substring && like_pattern_fits(db, substring))
        ok = run_step(db, statements.by_substring, substring, missing(), QStringLiteral("keyword"), found, &error);
    if (!ok) {
        // No step runs when the file did not open, so error is still empty then and the reason
        // comes from the connection.
        file.mark_unusable(db.is_open() ? error : db.error());
        result.error = file.error();
        return result;
    }
    result.matches = std::move(found.matches);
    return result;
}

CodeLookupResult get_code_once(CodeDatabaseFile& file, const SearchStatements& statements, const QString& code)
{
    CodeLookupResult result;
    if (!file.ensure_ready()) {
        result.error = file.error();
        return result;
    }
    SqliteConnection db(file.path(), SqliteConnection::Mode::ReadOnly);
    SqliteStatement statement(db.handle(), statements.by_code);
    statement.bind(1, code.toUpper());
    // No row and no error is a valid answer: the code is unknown, record stays empty and ok() is
    // true.
    if (statement.step()) {
        result.record = CodeRecord{statement.text(0), statement.text(1), statement.text(2),
                                   statement.text(3), statement.text(4), statement.integer(5) != 0};
    } else if (!db.is_open() || !statement.is_valid() || statement.has_error()) {
        file.mark_unusable(db.error());
        result.error = file.error();
    }
    return result;
}

} // namespace

// A file that fails under a read (deleted or damaged since it was examined) is examined again,
// and rebuilt when needed, before the question is answered with an error.
CodeSearchResult search(CodeDatabaseFile& file, const SearchStatements& statements, const QString& query, int limit)
{
    // There are at most two attempts, and the outcome of the second is returned whatever it is.
    CodeSearchResult result = search_once(file, statements, query, limit);
    return result.ok() ? result : search_once(file, statements, query, limit);
}

CodeLookupResult get_code(CodeDatabaseFile& file, const SearchStatements& statements, const QString& code)
{
    CodeLookupResult result = get_code_once(file, statements, code);
    return result.ok() ? result : get_code_once(file, statements, code);
}

CodeSearchResult neighbours(CodeDatabaseFile& file, const SearchStatements& statements, const QString& code,
                            int each_side)
{
    CodeSearchResult result;
    // A database without these statements answers with no matches and no error.
    if (!statements.by_code_before || !statements.by_code_after)
        return result;
    if (!file.ensure_ready()) {
        result.error = file.error();
        return result;
    }
    SqliteConnection db(file.path(), SqliteConnection::Mode::ReadOnly);
    // Each side has its own Found because the two lists are joined in different directions.
    Found before, after;
    QString error;
    bool ok = db.is_open() &&
              run_step(db, statements.by_code_before, code.toUpper(), each_side, QStringLiteral("code"), before, &error);
    ok = ok && run_step(db, statements.by_code_after, code.toUpper(), each_side, QStringLiteral("code"), after, &error);
    if (!ok) {
        result.error = db.is_open() ? error : db.error();
        return result;
    }
    // The codes before arrive nearest first and are reversed here. With B, C and E stored, asking
    // for D yields C, B and then E, which is returned as B, C, E.
    result.matches.assign(before.matches.rbegin(), before.matches.rend());
    result.matches.insert(result.matches.end(), after.matches.begin(), after.matches.end());
    return result;
}

} // namespace code_search
