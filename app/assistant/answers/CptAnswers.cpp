/*
 * Answers CPT questions without official descriptions, drawing on the practice's own code list
 * where it can. A code found in the message is looked up in that list first, and otherwise
 * answered from its number range alone. Search words are matched against the same list, and a
 * message with neither gets an overview. The store is optional: without it, or when reading it
 * fails, the answers are built as if the list were empty.
 */
#include "assistant/answers/CptAnswers.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/routing/MessageText.h"
#include "store/Database.h"

#include <optional>

namespace cpt_answers {
namespace {

// Shown in each answer except the one for a code on the practice's own list, whose description
// comes from the practice.
const char* const kOwnership = "CPT codes are proprietary and owned by the American Medical Association (AMA). "
                               "This app cannot provide official CPT descriptions without an AMA license.";

// A missing key or a value that is not a string gives an empty text, so callers test isEmpty() and
// need no check of their own.
QString text_of(const Json& code, const char* key)
{
    const auto it = code.find(key);
    return it != code.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Zero stands for "no fee": callers leave the fee out when they get it. A fee stored as text also
// counts as zero.
double fee_of(const Json& code)
{
    const auto it = code.find("fee");
    return it != code.end() && it->is_number() ? it->get<double>() : 0.0;
}

QString money(double amount)
{
    // Fixed notation with two decimals: 125 becomes $125.00.
    return QStringLiteral("$") + QString::number(amount, 'f', 2);
}

// Custom-code look-ups never fail outward: without a store, or on any error, they find nothing.
Json custom_codes(Database* database, const QString& query, bool search)
{
    if (!database)
        return Json::array();
    try {
        // The query matters only when search is true; otherwise the whole CPT list is returned and
        // the caller does the matching.
        return search ? database->search_custom_codes(query.toStdString(), "CPT") : database->get_custom_codes("CPT");
    } catch (const std::exception&) {
        return Json::array();
    }
}

std::optional<QString> lookup_custom_code(Database* database, const QString& code)
{
    // Goes through the whole list and stops at the first entry with the same code, so a later
    // duplicate is never shown. Upper-casing both sides lets a typed 0001u match a stored 0001U.
    for (const Json& custom : custom_codes(database, QString(), false)) {
        if (text_of(custom, "code").toUpper() != code.toUpper())
            continue;
        AnswerLines a;
        a << QStringLiteral("**CPT Code: %1** ✓ (From Your Custom List)").arg(code);
        const QString description = text_of(custom, "description");
        a.blank() << QStringLiteral("**Description:** ") + (description.isEmpty() ? QStringLiteral("No description") : description);
        if (!text_of(custom, "category").isEmpty())
            a << QStringLiteral("- **Category:** ") + text_of(custom, "category");
        if (fee_of(custom) != 0.0)
            a << QStringLiteral("- **Default Fee:** ") + money(fee_of(custom));
        a.blank() << "- CPT codes go in **Box 24D** of the CMS-1500"
                  << "- Enter the charge in **Box 24F**"
                  << "- Enter units in **Box 24G**";
        a.blank() << QStringLiteral("**Need to update this code?** Go to ") + answer_links::CUSTOM_CODE_LISTS;
        return a.text();
    }
    // No value tells cpt() to fall back to the range-based answer.
    return std::nullopt;
}

void add_help_list(AnswerLines& a)
{
    a << "**I can help you with:**"
      << "- ICD-10 diagnosis codes"
      << "- HCPCS Level II codes - drugs, supplies, DME"
      << "- Modifiers"
      << "- Place of Service codes"
      << "- CMS-1500 form field guidance";
}

// Display text only. range_category() decides from its own table, so a changed range has to be
// edited in both places.
void add_ranges(AnswerLines& a)
{
    a << "- **99201-99499** - Evaluation & Management (E/M)"
      << "- **00100-01999** - Anesthesia"
      << "- **10004-69990** - Surgery"
      << "- **70010-79999** - Radiology"
      << "- **80047-89398** - Pathology/Lab"
      << "- **90281-99199** - Medicine";
}

void add_lookup_lines(AnswerLines& a)
{
    a << QStringLiteral("- AMA CPT Lookup: ") + answer_links::AMA_CPT
      << QStringLiteral("- CMS Physician Fee Schedule: ") + answer_links::CMS_FEE_SCHEDULE;
}

QString code_answer(const QString& code)
{
    AnswerLines a;
    a << QStringLiteral("**CPT Code: %1**").arg(code);
    a.blank() << kOwnership;
    // For 99213 this reads "Evaluation & Management (E/M)" and "992xx": the category comes from
    // the full number, the range from its first three digits.
    a.blank() << "**What I can tell you:**"
              << QStringLiteral("- This is an **%1** code based on the %2xx range").arg(range_category(code), code.left(3))
              << "- CPT codes go in **Box 24D** of the CMS-1500";
    a.blank() << QStringLiteral("**💡 TIP:** You can add your own CPT codes via ") + answer_links::CUSTOM_CODE_LISTS
                     + QLatin1Char('.')
              << "Once added, I'll show you the full description!";
    a.blank() << "**Where to look it up:**" << QStringLiteral("- AMA CPT Lookup: ") + answer_links::AMA_CPT
              << "- Your practice's fee schedule"
              << "- Your EHR/PM system";
    a.blank();
    add_help_list(a);
    return a.text();
}

QString search_answer(Database* database, const QString& terms)
{
    AnswerLines a;
    a << QStringLiteral("**Searching for: \"") + terms + QStringLiteral("\"**");
    a.blank();
    const Json matches = custom_codes(database, terms, true);
    // With no matches, whether from an empty list, a missing store or an error, the whole block is
    // left out and the general guidance follows.
    if (!matches.empty()) {
        a << "**From Your Custom Code List:**";
        int shown = 0;
        for (const Json& match : matches) {
            // The count is compared before it is raised, so ten entries are printed and the
            // eleventh ends the loop.
            if (shown++ == 10)
                break;
            QString line = QStringLiteral("- **%1** - %2").arg(text_of(match, "code"), text_of(match, "description"));
            if (fee_of(match) != 0.0)
                line += QStringLiteral(" (") + money(fee_of(match)) + QLatin1Char(')');
            a << line;
        }
        a.blank();
    }
    a << kOwnership;
    a.blank() << "**CPT Code Ranges by Category:**";
    add_ranges(a);
    a.blank() << QStringLiteral("**💡 TIP:** Add frequently-used codes via ") + answer_links::CUSTOM_CODE_LISTS
                     + QLatin1Char('!');
    a.blank() << "**Where to look up CPT codes:**";
    add_lookup_lines(a);
    return a.text();
}

QString overview()
{
    AnswerLines a;
    a << "**CPT Codes (Current Procedural Terminology)**";
    a.blank() << kOwnership;
    a.blank() << QStringLiteral("**💡 TIP:** Add the codes your practice uses in ") + answer_links::CUSTOM_CODE_LISTS
                     + QStringLiteral(", with their descriptions and fees.")
              << "I'll then be able to help you with descriptions and fees!";
    a.blank() << "**CPT Code Ranges I Can Identify:**";
    add_ranges(a);
    a.blank() << "**Where to look up CPT codes:**";
    add_lookup_lines(a);
    a.blank();
    add_help_list(a);
    a.blank() << "What can I help you find?";
    return a.text();
}

} // namespace

QString range_category(const QString& code)
{
    // Leading zeros drop out, so "00100" becomes 100. A code with a letter, such as 0001U, does
    // not convert and gives 0, which lies in no range and ends as "Unknown Category".
    const int value = code.toInt();
    struct Range {
        int first, last;
        const char* name;
    };
    // Both ends are inclusive and the ranges do not overlap, so their order does not matter.
    // Anesthesia is written as 100 and not 00100, because a leading zero would make it an octal
    // literal, equal to 64.
    static const Range ranges[] = {
        {99201, 99499, "Evaluation & Management (E/M)"},
        {100, 1999, "Anesthesia"},
        {10004, 69990, "Surgery"},
        {70010, 79999, "Radiology"},
        {80047, 89398, "Pathology/Laboratory"},
        {90281, 99199, "Medicine"},
        {99500, 99607, "Home Services"},
    };
    for (const Range& range : ranges) {
        if (value >= range.first && value <= range.last)
            return QString::fromLatin1(range.name);
    }
    return QStringLiteral("Unknown Category");
}

QString cpt(Database* database, const QString& typed)
{
    const QString code = message_text::find_cpt_code(typed);
    if (!code.isNull()) {
        // The practice's own entry comes first because it can give a description and a fee, which
        // code_answer() cannot.
        if (const auto custom = lookup_custom_code(database, code))
            return *custom;
        return code_answer(code);
    }
    const QString terms = message_text::extract_cpt_search_terms(typed.toLower());
    if (!terms.isEmpty())
        return search_answer(database, terms);
    return overview();
}

} // namespace cpt_answers
