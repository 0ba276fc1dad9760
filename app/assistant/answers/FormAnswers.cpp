/*
 * Explains a box of the CMS-1500 form or a place-of-service code in a text answer. box() looks its
 * entry up in the knowledge base and leaves out the optional sections that have no content, while
 * place_of_service() describes the code found in the message or, without one, lists common codes.
 * Both only read the knowledge base and build their text in a local AnswerLines.
 */
#include "assistant/answers/FormAnswers.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/knowledge/CMS1500KnowledgeBase.h"
#include "assistant/routing/MessageText.h"

namespace form_answers {
namespace {

// Adds nothing for an empty list, so no heading stands alone. Otherwise the first three items are
// shown: of five examples, the last two are dropped without a remark.
void add_list(AnswerLines& a, const char* heading, const QStringList& items)
{
    if (items.isEmpty())
        return;
    a.blank() << heading;
    for (int i = 0; i < items.size() && i < 3; ++i)
        a << QStringLiteral("  - ") + items.at(i);
}

} // namespace

QString box(const CMS1500KnowledgeBase& kb, const QString& box)
{
    AnswerLines a;
    const FieldKnowledge* entry = kb.get_field_info(box);
    // A null entry means the box is unknown. The reply repeats the text as it was passed in, so
    // the user can see which box was understood.
    if (!entry) {
        a << QStringLiteral("I don't have specific information about Box ") + box + QLatin1Char('.');
        a.blank() << "The CMS-1500 form has boxes 1-33 with some having sub-boxes (like 1a, 17a, 17b, etc.).";
        a.blank() << "Could you double-check the box number? Or describe what you're trying to enter, and I can help "
                     "you find the right field.";
        return a.text();
    }
    // The heading takes the box number from the entry, not from the argument, so it shows the
    // knowledge base's own spelling.
    a << QStringLiteral("**Box %1: %2**").arg(entry->box, entry->name);
    // Description and instructions always get a section, with a stand-by sentence when empty; the
    // sections after them appear only when they have content.
    a.blank() << "📝 **What it is:**"
              << (entry->description.isEmpty() ? QStringLiteral("No description available") : entry->description);
    a.blank() << "✏️ **How to fill it:**"
              << (entry->instructions.isEmpty() ? QStringLiteral("No specific instructions available")
                                                 : entry->instructions);
    if (!entry->format.isEmpty())
        a.blank() << QStringLiteral("📏 **Format:** ") + entry->format;
    add_list(a, "📌 **Examples:**", entry->examples);
    // Unlike examples and errors, options are listed in full, because a choice left out would look
    // like one the box does not accept.
    if (!entry->options.empty()) {
        a.blank() << "🔘 **Options:**";
        for (const auto& option : entry->options)
            a << QStringLiteral("  - **%1**: %2").arg(option.first.toUpper(), option.second);
    }
    add_list(a, "**Common Errors:**", entry->common_errors);
    if (!entry->tips.isEmpty())
        a.blank() << QStringLiteral("**Tip:** ") + entry->tips;
    return a.text();
}

QString place_of_service(const CMS1500KnowledgeBase& kb, const QString& lowered)
{
    AnswerLines a;
    const QString code = message_text::find_pos_code(lowered);
    // A null code means the message names none, and the general list below is the answer.
    if (!code.isNull()) {
        a << QStringLiteral("**Place of Service Code %1**").arg(code);
        // The description comes from the knowledge base, whereas the short list further down is
        // fixed text and can include the very code just described.
        a.blank() << QStringLiteral("📍 **Description:** ") + kb.get_pos_code(code);
        a.blank() << "This code goes in **Box 24B** for each line of service.";
        a.blank() << "**Common POS codes:**"
                  << "- **11** - Office"
                  << "- **12** - Home"
                  << "- **21** - Inpatient Hospital"
                  << "- **22** - Outpatient Hospital"
                  << "- **23** - Emergency Room"
                  << "- **81** - Independent Laboratory";
        a.blank() << "Need information on a different POS code? Just ask!";
        return a.text();
    }
    a << "**Place of Service (POS) Codes**";
    a.blank() << "The POS code goes in **Box 24B** and indicates where the service was performed.";
    a.blank() << "**Most Common Codes:**"
              << "- **11** - Office"
              << "- **12** - Home"
              << "- **21** - Inpatient Hospital"
              << "- **22** - On Campus-Outpatient Hospital"
              << "- **23** - Emergency Room - Hospital"
              << "- **24** - Ambulatory Surgical Center"
              << "- **31** - Skilled Nursing Facility"
              << "- **81** - Independent Laboratory"
              << "- **02** - Telehealth (not in patient's home)"
              << "- **10** - Telehealth (in patient's home)";
    a.blank() << "Ask me about any specific POS code for more details!";
    return a.text();
}

} // namespace form_answers
