/*
 * Turns a question about a denied claim into a text answer. denial() looks for a denial code in
 * the lower-cased message and, when the knowledge base lists that code, answers with its reason;
 * in the other cases it falls back to a general overview. Both answers are built line by line in
 * an AnswerLines and end with a question that invites a follow-up.
 */
#include "assistant/answers/DenialAnswers.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/knowledge/CMS1500KnowledgeBase.h"
#include "assistant/routing/MessageText.h"

namespace denial_answers {
namespace {

// Only the code and the reason vary; the list of fixes is the same for each code, so it has to
// stay general enough to suit them all.
QString known_denial(const QString& code, const QString& reason)
{
    AnswerLines a;
    a << QStringLiteral("**Denial Code: %1**").arg(code);
    a.blank() << QStringLiteral("**Reason:** ") + reason;
    a.blank() << "**Common Fixes:**"
              << "- Review claim for missing or incorrect information"
              << "- Check that diagnosis supports the procedure"
              << "- Verify patient eligibility on date of service"
              << "- Ensure timely filing"
              << "- Review for duplicate claims";
    a.blank() << "Would you like tips on preventing this type of denial?";
    return a.text();
}

// These entries are written out here and are not read from DENIAL_REASONS(), so a change to a
// reason in the knowledge base does not reach this text.
QString overview()
{
    AnswerLines a;
    a << "**Common Claim Denial Reasons**";
    a.blank() << "**CO-4** - Procedure code inconsistent with the modifier"
              << "➡️ Check that each modifier is valid for its procedure code";
    a.blank() << "**CO-11** - Diagnosis does not match the procedure"
              << "➡️ Link every service line to a diagnosis that supports it";
    a.blank() << "**CO-16** - Missing information"
              << "➡️ Find the missing or invalid item in the remittance remarks, correct it and resubmit";
    a.blank() << "**CO-18** - Duplicate claim"
              << "➡️ Check the claim status before sending a claim again";
    a.blank() << "**CO-29** - Timely filing limit exceeded"
              << "➡️ Send claims within the payer's limit, often 90-365 days";
    a.blank() << "**CO-97** - Multiple procedure reduction"
              << "➡️ Check bundling rules and use modifiers such as 59 only when they apply";
    a.blank() << "**PR-1, PR-2, PR-3** - Patient responsibility"
              << "➡️ Bill the patient the deductible, coinsurance or copay";
    a.blank() << "**Tips for Fewer Denials:**"
              << "1. Verify eligibility before every visit"
              << "2. Get prior authorizations in advance"
              << "3. Code to the highest specificity"
              << "4. Scrub every claim before you send it"
              << "5. File promptly and track rejections";
    a.blank() << "What denial are you dealing with?";
    return a.text();
}

} // namespace

QString denial(const QString& lowered)
{
    const QString code = message_text::find_denial_code(lowered);
    // A null string means that the message names no code.
    if (!code.isNull()) {
        // The match is exact, so the code must come back spelled as the table spells its keys. A
        // code that is not in the table ends the loop and gets the overview.
        for (const auto& entry : CMS1500KnowledgeBase::DENIAL_REASONS()) {
            if (entry.first == code)
                return known_denial(code, entry.second);
        }
    }
    return overview();
}

} // namespace denial_answers
