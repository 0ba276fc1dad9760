/*
 * Answers questions about claim modifiers in three steps, from the most exact to the most general.
 * modifier() first looks for a code in the message and shows its full record, then searches the
 * database with words taken from the message, and finally returns a fixed overview. Each step is
 * reached only when the one before it gave no result, so there is an answer for every message.
 */
#include "assistant/answers/ModifierAnswers.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/knowledge/ModifiersDatabase.h"
#include "assistant/routing/MessageText.h"

namespace modifier_answers {
namespace {

// Shows one modifier in full. Description and category are always written, guidance only where the
// database has it, and the placement advice is the same for each code.
QString record(const ModifierInfo& info)
{
    AnswerLines a;
    a << QStringLiteral("**Modifier %1**").arg(info.code);
    a.blank() << QStringLiteral("**Description:** ") + info.description
              << QStringLiteral("**Category:** ") + info.category;
    // Having guidance does not mean that all three texts are filled, so each is tested before its
    // label is written.
    if (info.has_guidance) {
        a.blank();
        if (!info.usage.isEmpty())
            a << QStringLiteral("**When to Use:** ") + info.usage;
        if (!info.example.isEmpty())
            a << QStringLiteral("**Example:** ") + info.example;
        if (!info.note.isEmpty())
            a << QStringLiteral("**Note:** ") + info.note;
    }
    a.blank() << "**Placement:** Modifiers go in Box 24D after the CPT/HCPCS code"
              << "**Format:** Up to 4 modifiers per line, most significant first";
    a.blank() << "Need help with a different modifier?";
    return a.text();
}

// The last resort of modifier(). Its text is fixed and does not come from the database, so the two
// have to be kept in agreement by hand.
QString overview()
{
    AnswerLines a;
    a << "**CPT/HCPCS Modifiers**";
    a.blank() << "Modifiers provide additional information about a service and go in **Box 24D**.";
    a.blank() << "**E/M Modifiers:**"
              << "- **25** - Significant, separately identifiable E/M service same day"
              << "- **24** - Unrelated E/M during postoperative period"
              << "- **57** - Decision for surgery";
    a.blank() << "**Procedure Modifiers:**"
              << "- **26** - Professional component only"
              << "- **TC** - Technical component only"
              << "- **50** - Bilateral procedure"
              << "- **51** - Multiple procedures"
              << "- **59** - Distinct procedural service"
              << "- **76/77** - Repeat procedure same/different physician";
    a.blank() << "**Anatomical Modifiers:**"
              << "- **LT/RT** - Left side / Right side"
              << "- **F1-F9** - Fingers"
              << "- **T1-T9** - Toes";
    a.blank() << "**Global Period Modifiers:**"
              << "- **54** - Surgical care only"
              << "- **55** - Postoperative management only"
              << "- **78** - Return to OR for related procedure"
              << "- **79** - Unrelated procedure during postoperative period";
    a.blank() << "**Anesthesia Modifiers:**"
              << "- **AA** - Anesthesia by anesthesiologist"
              << "- **QK** - Medical direction of 2-4 CRNAs"
              << "- **P1-P6** - Physical status modifiers";
    a.blank() << "Ask me about any specific modifier for detailed usage guidelines!";
    return a.text();
}

} // namespace

// Needs the same message in two forms: the code is looked for in the typed text and the search
// words in the lower-cased one. Both are QString, so the compiler does not notice if a caller
// swaps them.
QString modifier(const ModifiersDatabase& modifiers, const QString& lowered, const QString& typed)
{
    const QString code = message_text::find_modifier_code(typed);
    if (!code.isEmpty()) {
        // A code the database does not know is not an error: control goes on to the word search.
        if (const auto info = modifiers.get_modifier(code))
            return record(*info);
    }
    const QString terms = message_text::extract_modifier_search_terms(lowered);
    // Without usable words the search is skipped, and the overview answers.
    if (!terms.isEmpty()) {
        const std::vector<ModifierMatch> matches = modifiers.search(terms, 8);
        if (!matches.empty()) {
            AnswerLines a;
            a << QStringLiteral("**Modifiers matching \"") + terms + QStringLiteral("\"**");
            a.blank();
            // Descriptions are shortened to keep the list easy to scan; asking for one of the
            // codes shows the whole text through record().
            for (const ModifierMatch& match : matches)
                a << QStringLiteral("- **%1** - %2").arg(match.code, answer_text::cut(match.description, 70));
            a.blank() << "Ask about any specific modifier for detailed usage information!";
            return a.text();
        }
    }
    return overview();
}

} // namespace modifier_answers
