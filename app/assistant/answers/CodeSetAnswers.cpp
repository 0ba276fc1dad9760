/*
 * Answers questions about HCPCS and ICD-10 codes in chat markup. Both entry points first look for
 * a code in the typed message and look it up, then fall back to searching by the words left in it,
 * and show a general overview when no words remain. They part ways on a code the table lacks:
 * HCPCS goes on to the word search, while ICD-10 lists the nearest codes it does have. A database
 * failure is reported as such at each step and is kept apart from finding nothing.
 */
#include "assistant/answers/CodeSetAnswers.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/codes/HCPCSDatabase.h"
#include "assistant/codes/ICD10Database.h"
#include "assistant/routing/MessageText.h"

#include <QRegularExpression>

#include <algorithm>

namespace code_set_answers {
namespace {

QString hcpcs_record(const CodeRecord& record)
{
    AnswerLines a;
    a << QStringLiteral("**HCPCS Code: %1**").arg(record.code);
    a.blank() << QStringLiteral("**Description:** ") + record.description;
    a.blank() << QStringLiteral("**Category:** ") + record.category;
    a.blank() << "This code goes in **Box 24D** of the CMS-1500.";
    a.blank() << "Need to find related codes? Just ask!";
    return a.text();
}

QString hcpcs_matches(const QString& terms, const std::vector<CodeMatch>& matches)
{
    AnswerLines a;
    // The user's words are joined with + and not put in through arg(), so a typed "%1" stays plain
    // text.
    a << QStringLiteral("**HCPCS Codes for \"") + terms + QStringLiteral("\"**");
    // Counts the matches handed in. The caller asks the search for 10, so this is the number
    // shown, not the number the table may hold.
    a.blank() << QStringLiteral("Found %1 matching codes:").arg(matches.size());
    a.blank();
    // Descriptions over 55 characters are cut and end in "...", which makes 58 at most.
    for (const CodeMatch& match : matches)
        a << QStringLiteral("- **%1** - %2").arg(match.code, answer_text::cut(match.description, 55));
    a.blank() << "These codes go in **Box 24D** (Procedures/Services).";
    a.blank() << "Need more details on a specific code? Just ask!";
    return a.text();
}

// Used when the message held search words but the search came back empty. A message without search
// words gets hcpcs_overview() instead.
QString hcpcs_not_found(const QString& terms)
{
    AnswerLines a;
    a << QStringLiteral("I couldn't find HCPCS codes matching \"") + terms + QStringLiteral("\".");
    a.blank() << "**Try:**"
              << "- Other keywords (e.g., \"wheelchair\" instead of \"chair\")"
              << "- The actual code, if you know it (e.g., \"E0601\")";
    a.blank() << "**Common HCPCS Searches:**"
              << "- wheelchair → E1130, K0001"
              << "- oxygen → E0424, E0431"
              << "- injection → J codes"
              << "- ambulance → A0425-A0434";
    a.blank() << "What supply, drug, or DME are you looking for?";
    return a.text();
}

QString hcpcs_overview()
{
    AnswerLines a;
    a << "**HCPCS Level II Codes**";
    a.blank() << "HCPCS Level II codes are one letter followed by four digits (like E0601) and go in **Box 24D**.";
    a.blank() << "**Try asking:**"
              << "- \"HCPCS code for wheelchair\""
              << "- \"What is E0601?\""
              << "- \"Supply code for oxygen\"";
    a.blank() << "**HCPCS Code Categories:**"
              << "- **A0000-A9999** - Transportation, Medical Supplies"
              << "- **B4000-B9999** - Enteral and Parenteral Therapy"
              << "- **E0100-E9999** - Durable Medical Equipment (DME)"
              << "- **G0000-G9999** - Procedures/Professional Services"
              << "- **J0000-J9999** - Drugs (Non-Oral Administration)"
              << "- **K0000-K9999** - Temporary DME Codes"
              << "- **L0000-L9999** - Orthotics and Prosthetics"
              << "- **Q0000-Q9999** - Miscellaneous Services"
              << "- **V0000-V5999** - Vision and Hearing Services";
    a.blank() << "**Common Codes:**"
              << "- **E0601** - CPAP device"
              << "- **J1234** - Various injectable drugs"
              << "- **A4253** - Blood glucose test strips"
              << "- **E1130** - Standard wheelchair";
    a.blank() << "What are you looking for?";
    return a.text();
}

// "✓ **E11.9** - Type 2 diabetes mellitus without complications" (○ for a header code).
QString code_line(const CodeMatch& match)
{
    const QString mark = match.is_billable ? QStringLiteral("✓") : QStringLiteral("○");
    // The three-argument arg() fills all the markers in one pass, so a percent sign and digit
    // inside a title are not taken for a marker. Chained arg() calls would lose that.
    return QStringLiteral("%1 **%2** - %3").arg(mark, match.code, match.description);
}

// The words of a text, lower case, split at anything that is not a letter or digit.
QStringList words_of(const QString& text)
{
    // Static, so the pattern is compiled once. The Unicode classes keep accented letters inside
    // words: "Type 2 diabetes, acute" gives type, 2, diabetes and acute.
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return text.toLower().split(separators, Qt::SkipEmptyParts);
}

// Codes whose titles hold every search word come first (a title word holds a search word it
// begins with, as the full-text search reads it); the search's order stays within each part.
std::vector<CodeMatch> ranked(std::vector<CodeMatch> matches, const QString& terms, std::size_t keep)
{
    const QStringList wanted = words_of(terms);
    // With no search words each match passes, and the order stays as the search gave it.
    const auto holds_every_word = [&wanted](const CodeMatch& match) {
        const QStringList title = words_of(match.description);
        for (const QString& word : wanted) {
            // Only the beginning of a title word counts: "diabet" is held by "diabetes", but
            // "betes" is not.
            const bool held = std::any_of(title.begin(), title.end(), [&](const QString& t) { return t.startsWith(word); });
            if (!held)
                return false;
        }
        return true;
    };
    // Must come before the cut below. With 60 matches and 10 kept, a title at place 40 that holds
    // every word moves to the front part; cutting first would drop it.
    std::stable_partition(matches.begin(), matches.end(), holds_every_word);
    if (matches.size() > keep)
        matches.resize(keep);
    return matches;
}

// The table's codes nearest to one it lacks: those sharing the longest beginning with it (that
// beginning in *shared), else those on either side of it in code order.
std::vector<CodeMatch> nearest_codes(ICD10Database& icd10, const QString& code, QString* shared, QString* error)
{
    // Shortens the code one character at a time, starting one below full length because the caller
    // has already looked up the whole code. For E11.97 it tries E11.9, E11, E1 and E, and stops at
    // the first beginning that some code shares.
    for (int length = code.size() - 1; length >= 1; --length) {
        QString prefix = code.left(length);
        // "E11." would tell no more than "E11", which is tried next and makes the better heading.
        if (prefix.endsWith(QLatin1Char('.')))
            continue;
        const CodeSearchResult found = icd10.search(prefix, 20);
        // A failed search ends the walk at once, so that the failure is not mistaken for a
        // beginning nobody shares.
        if (!found.ok()) {
            *error = found.error;
            return {};
        }
        std::vector<CodeMatch> near;
        // The search may also return codes that do not begin with the prefix. Dropping them keeps
        // the "beginning ..." heading true, and at most five of the rest are shown.
        for (const CodeMatch& match : found.matches) {
            if (match.code.startsWith(prefix) && near.size() < 5)
                near.push_back(match);
        }
        if (!near.empty()) {
            *shared = prefix;
            return near;
        }
    }
    // Nothing begins like it: the codes on either side of it in code order.
    const CodeSearchResult around = icd10.neighbours(code, 3);
    // *shared is left untouched here, and its being empty tells the answer to use the "next to it
    // in code order" heading. The caller must check *error before it uses the list.
    if (!around.ok())
        *error = around.error;
    return around.matches;
}

// Says plainly that the code is unknown instead of describing it, then lists its neighbours. The
// code is shown as it was found in the message.
QString icd10_not_in_table(const QString& code, const QString& shared, const std::vector<CodeMatch>& near)
{
    AnswerLines a;
    a << QStringLiteral("**ICD-10 Code: %1**").arg(code);
    a.blank() << QStringLiteral("%1 is not in my ICD-10 code table, so I cannot describe it.").arg(code);
    a.blank();
    // Reached only when the prefix searches and the neighbour search all succeeded and still gave
    // nothing, because the caller has already dealt with errors.
    if (near.empty()) {
        a << "The table holds no codes yet.";
    } else {
        a << (shared.isEmpty() ? QStringLiteral("**Nearest codes in the table (next to it in code order):**")
                               : QStringLiteral("**Nearest codes in the table (beginning %1):**").arg(shared));
        for (const CodeMatch& match : near)
            a << code_line(match);
    }
    a.blank() << "Check the code against the current ICD-10-CM code set before you put it in **Box 21**.";
    return a.text();
}

QString icd10_record(const CodeRecord& record)
{
    AnswerLines a;
    a << QStringLiteral("**ICD-10 Code: %1**").arg(record.code);
    a.blank() << QStringLiteral("**Description:** ") + record.description;
    // These two go in without blank() between them, so category and billable status stand on
    // adjacent lines as one block.
    a.blank() << QStringLiteral("**Category:** ") + record.category
              << QStringLiteral("**Billable:** ") + (record.is_billable ? QStringLiteral("Yes ✓") : QStringLiteral("No (header code)"));
    a.blank() << "This code goes in **Box 21** of the CMS-1500.";
    a.blank() << "Need to find related codes? Just ask!";
    return a.text();
}

QString icd10_matches(const QString& terms, const std::vector<CodeMatch>& matches)
{
    AnswerLines a;
    a << QStringLiteral("**ICD-10 Codes for \"") + terms + QStringLiteral("\"**");
    // Counted after ranking and cutting, so it says at most 10 even when the search returned 60.
    a.blank() << QStringLiteral("Found %1 matching codes:").arg(matches.size());
    a.blank();
    for (const CodeMatch& match : matches)
        a << code_line(match);
    a.blank() << "✓ = Billable code  ○ = Category/header code";
    a.blank() << "**Tips for selecting codes:**"
              << "- Choose the most specific code that the documentation supports"
              << "- Billable codes are valid on claims"
              << "- Category codes are for reference only";
    a.blank() << "These codes go in **Box 21** (up to 12 codes, A-L).";
    a.blank() << "Need more details on a specific code? Just ask!";
    return a.text();
}

// Used for words that gave no match. An unknown code never gets here, since diagnosis() answers it
// with the nearest codes.
QString icd10_not_found(const QString& terms)
{
    AnswerLines a;
    a << QStringLiteral("I couldn't find ICD-10 codes matching \"") + terms + QStringLiteral("\".");
    a.blank() << "**Try:**"
              << "- Different wording or the medical term (e.g., \"hypertension\" for \"high blood pressure\")"
              << "- A more general term (e.g., \"fracture\" instead of a specific bone)"
              << "- The actual code, if you know it (e.g., \"E11.9\")";
    a.blank() << "**Common Search Examples:**"
              << "- diabetes → E11.9, E10.9"
              << "- hypertension → I10"
              << "- broken leg or tibia fracture → S82.x codes"
              << "- back pain → M54.5";
    a.blank() << "What condition are you trying to code?";
    return a.text();
}

QString icd10_overview()
{
    AnswerLines a;
    a << "**ICD-10-CM Diagnosis Codes**";
    a.blank() << "**Try asking:**"
              << "- \"ICD-10 code for hypertension\""
              << "- \"What is E11.9?\""
              << "- \"Code for broken leg\"";
    a.blank() << "**Quick Reference - Common Codes:**"
              << "- **J06.9** - Upper respiratory infection"
              << "- **I10** - Essential hypertension"
              << "- **E11.9** - Type 2 diabetes mellitus"
              << "- **M54.5** - Low back pain"
              << "- **S82.90XA** - Fracture of lower leg (unspecified)"
              << "- **Z00.00** - General adult exam";
    a.blank() << "**Box 21 Tips:**"
              << "- Up to 12 codes, A through L"
              << "- Put the primary diagnosis in position A"
              << "- Code to the highest specificity"
              << "- The ICD Indicator should be \"0\" for ICD-10";
    a.blank() << "What diagnosis are you looking for?";
    return a.text();
}

} // namespace

QString hcpcs(HCPCSDatabase& hcpcs, const QString& typed)
{
    // A null string means the message holds no code.
    const QString code = message_text::find_hcpcs_code(typed);
    if (!code.isNull()) {
        const CodeLookupResult lookup = hcpcs.get_code(code);
        // Three outcomes are told apart: a lookup that failed, one that found a record, and one
        // that worked but found none. The last goes on to the word search.
        if (!lookup.ok())
            return answer_text::database_unavailable(lookup.error);
        if (lookup.record)
            return hcpcs_record(*lookup.record);
    }
    const QString terms = message_text::extract_hcpcs_search_terms(typed.toLower());
    if (terms.isEmpty())
        return hcpcs_overview();
    // Shown in the search's own order, without the ranking that diagnosis results get.
    const CodeSearchResult found = hcpcs.search(terms, 10);
    if (!found.ok())
        return answer_text::database_unavailable(found.error);
    return found.matches.empty() ? hcpcs_not_found(terms) : hcpcs_matches(terms, found.matches);
}

QString diagnosis(ICD10Database& icd10, const QString& typed)
{
    const QString code = message_text::find_icd10_code(typed);
    if (!code.isNull()) {
        const CodeLookupResult lookup = icd10.get_code(code);
        if (!lookup.ok())
            return answer_text::database_unavailable(lookup.error);
        if (lookup.record)
            return icd10_record(*lookup.record);
        // Failure is signalled through error alone. An empty list without an error is a valid
        // result and gets its own wording.
        QString shared, error;
        const std::vector<CodeMatch> near = nearest_codes(icd10, code, &shared, &error);
        if (!error.isEmpty())
            return answer_text::database_unavailable(error);
        return icd10_not_in_table(code, shared, near);
    }
    // The words are taken from a lowered copy, while the code above was looked for in the text as
    // typed.
    const QString terms = message_text::extract_diagnosis_search_terms(typed.toLower());
    if (terms.isEmpty())
        return icd10_overview();
    // A wide pool, so the codes that hold every word are among what is ranked.
    const CodeSearchResult found = icd10.search(terms, 60);
    if (!found.ok())
        return answer_text::database_unavailable(found.error);
    // The pool of up to 60 is ranked and cut to 10 here, after the empty case has been split off.
    return found.matches.empty() ? icd10_not_found(terms) : icd10_matches(terms, ranked(found.matches, terms, 10));
}

} // namespace code_set_answers
