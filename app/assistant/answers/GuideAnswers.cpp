/*
 * Builds the assistant's answers on general topics. Most of them are fixed text put together line
 * by line in a local AnswerLines; tips() adds the knowledge base's list of billing tips, and
 * general() searches the knowledge base with the user's own words. No state is kept between calls,
 * so the functions can be called in any order. Wording that depends on a payer is kept general,
 * since nothing here knows which payer the user has in mind.
 */
#include "assistant/answers/GuideAnswers.h"

#include "assistant/answers/AnswerLines.h"
#include "assistant/knowledge/CMS1500KnowledgeBase.h"

namespace guide_answers {

// The topics offered to the user are written by hand in three places: here, in help() and in the
// no-match reply of general(). When the assistant gains or loses a topic, change all three.
QString greeting()
{
    AnswerLines a;
    a << "Hello! I'm your Veradesk Billing Assistant." ;
    a.blank() << "I can help you with:"
              << "- **Form Fields** - Explain what each box is for and how to fill it"
              << "- **Diagnosis Codes** - ICD-10 coding guidance"
              << "- **Procedure Codes** - CPT/HCPCS code help"
              << "- **Modifiers** - When and how to use modifiers"
              << "- **Place of Service** - POS code lookups"
              << "- **Billing Tips** - Best practices to avoid denials";
    a.blank() << "Just ask me about any box number (e.g., \"What goes in Box 21?\") or any billing topic!";
    return a.text();
}

// Gives sample questions for each topic instead of describing it, so the samples should be ones
// the assistant can answer. CO-16, for instance, also has an entry in the overview in
// DenialAnswers.cpp.
QString help()
{
    AnswerLines a;
    a << "I'm here to help you complete the CMS-1500 claim form correctly!";
    a.blank() << "**What I can help with:**";
    a.blank() << "**Form Fields**" << "\"What goes in Box 21?\" or \"Explain Box 17\"";
    a.blank() << "💊 **Diagnosis Codes (ICD-10)**" << "\"What's the code for hypertension?\" or \"How do I code diabetes?\"";
    a.blank() << "🏥 **Place of Service Codes**" << "\"What is POS 11?\" or \"Which code is an office visit?\"";
    a.blank() << "🔧 **Modifiers**" << "\"When do I use modifier 25?\" or \"What is modifier 59?\"";
    a.blank() << "**Denial Help**" << "\"Why was my claim denied?\" or \"What does CO-16 mean?\"";
    a.blank() << "**Billing Tips**" << "\"Give me tips for cleaner claims\"";
    a.blank() << "Just type your question and I'll do my best to help!";
    return a.text();
}

QString npi()
{
    AnswerLines a;
    a << "**National Provider Identifier (NPI)**";
    // There is no << between the two literals, so the compiler joins them into one line of the
    // answer. The space at the end of the first keeps the words apart.
    a.blank() << "The NPI is a unique 10-digit number that identifies a health care provider in every HIPAA "
                 "transaction.";
    // The box numbers are those of the paper form. Boxes 17b, 32a and 33a occur once per claim,
    // while 24J is repeated on each service line, so one claim can name several rendering
    // providers.
    a.blank() << "**Where NPIs go on the CMS-1500:**"
              << "- **Box 17b** - Referring or ordering provider"
              << "- **Box 24J** - Rendering provider, on each service line"
              << "- **Box 32a** - Service facility location"
              << "- **Box 33a** - Billing provider";
    a.blank() << "**Two types:**"
              << "- **Type 1** - Individuals, such as physicians, nurse practitioners and therapists"
              << "- **Type 2** - Organizations, such as group practices, clinics and hospitals";
    // The last two points belong together: Box 24J says who gave the service and Box 33a who bills
    // for it. For a clinician in a group these are two different numbers, one of Type 1 and one of
    // Type 2.
    a.blank() << "**Key points:**"
              << "- Every HIPAA-covered provider must have one"
              << "- An NPI never expires and stays with the provider when they move"
              << "- A group bills with its organization NPI in Box 33a"
              << "- The individual clinician's NPI goes in Box 24J";
    // The address comes from a shared constant, so it is not spelled out in the text here.
    a.blank() << QStringLiteral("**Lookup:** Search the NPI Registry at %1").arg(QLatin1String(answer_links::NPI_REGISTRY));
    a.blank() << "Is there a specific NPI field you need help with?";
    return a.text();
}

// The seven choices match the seven box1_ keys that PracticeClaims::claim_keys() reads from a
// claim. Keep the two lists in step if the form changes.
QString insurance()
{
    AnswerLines a;
    a << "**Insurance Types (Box 1)**";
    a.blank() << "Check only one box, the one that matches the payer this claim goes to:";
    a.blank() << "☐ **Medicare** - Federal coverage for people 65 and over and some people with disabilities"
              << "☐ **Medicaid** - State programs for people with limited income"
              << "☐ **TRICARE** - Coverage for military members, retirees and their families"
              << "☐ **CHAMPVA** - The VA program for families of certain veterans"
              << "☐ **Group Health Plan** - Employer or union coverage"
              << "☐ **FECA Black Lung** - Federal employees' work injuries and black lung benefits"
              << "☐ **Other** - Individual commercial plans, auto, liability and workers' compensation";
    // Medicare goes before Medicaid because Medicaid is the payer of last resort: it pays only
    // what other coverage leaves open.
    a.blank() << "**Tips:**"
              << "- Medicare Advantage claims go to the private plan, not to Medicare; mark the box its billing "
                 "instructions ask for"
              << "- Medicaid managed care plans are billed to the plan, with Medicaid marked"
              << "- For patients with both Medicare and Medicaid, bill Medicare first";
    // The order matters because the secondary payer works out its share from what the primary
    // payer allowed and paid, which is what the EOB shows.
    a.blank() << "**Coordination of Benefits:**"
              << "- Send the claim to the primary payer first"
              << "- Then bill the secondary payer with the primary payer's EOB attached";
    a.blank() << "Which insurance type do you need help with?";
    return a.text();
}

QString prior_auth()
{
    AnswerLines a;
    a << "**Prior Authorization (Box 23)**";
    a.blank() << "Enter the payer's authorization number in **Box 23**, exactly as issued.";
    // Requirements differ between payers and plans, so the heading says "often" and the list
    // should not be read as complete.
    a.blank() << "**Often requires authorization:**"
              << "- Advanced imaging such as MRI, CT and PET scans"
              << "- Elective surgery and some outpatient procedures"
              << "- Durable medical equipment"
              << "- Specialty drugs and infusions"
              << "- Physical, occupational and speech therapy beyond a set number of visits";
    // Because the box holds a single number, services under two authorizations need two claims,
    // each with its own number in Box 23.
    a.blank() << "**Key points:**"
              << "- Get the authorization before the service is given"
              << "- Check that the codes, dates and units billed match the authorization"
              << "- Only one number fits in Box 23; bill other authorizations on separate claims";
    a.blank() << "**Common Mistakes:**"
              << "- Billing after the authorization has expired"
              << "- Typing hyphens or spaces inside the number"
              << "- Billing more units or visits than were approved";
    a.blank() << "**Tips:**"
              << "- Keep a log of each authorization with its number, dates and approved units"
              << "- Ask for an extension before the approved visits run out";
    a.blank() << "Need help with a specific authorization issue?";
    return a.text();
}

QString edi()
{
    AnswerLines a;
    a << "**837P Electronic Claims**";
    a.blank() << "The 837P is the electronic version of the CMS-1500, the HIPAA standard for professional claims.";
    // In the paired numbers the first is the question and the second the reply: a 270 asks about
    // eligibility and a 271 answers it. The 835 stands alone because it reports on claims sent
    // earlier.
    a.blank() << "**Related transactions:**"
              << "- **835** - Electronic remittance advice (ERA): how the payer paid each claim"
              << "- **270/271** - Eligibility inquiry and response"
              << "- **276/277** - Claim status inquiry and response";
    a.blank() << "**Benefits of filing electronically:**"
              << "- Faster payment"
              << "- Errors caught by edits before the payer sees the claim"
              << "- No printing or postage"
              << "- Acknowledgements that show each claim was received";
    a.blank() << "**What a clearinghouse does:**"
              << "- Checks your claims against payer edits and reports rejections"
              << "- Forwards each claim to the right payer in the format that payer needs"
              << "- Returns acknowledgements and 835 remittances to you"
              << "- Examples: a national clearinghouse, your practice management vendor's claim service, or a "
                 "payer's own portal";
    // The payment times are fixed text and are not worked out from the practice's own postings, so
    // they may differ from what its reports show.
    a.blank() << "**Tips:**"
              << "- Electronic claims are usually paid in 7-14 days, paper claims in 30 days or more"
              << "- Keep your EDI enrollment with each payer current"
              << "- Read your rejection reports daily and resubmit corrected claims quickly";
    a.blank() << "Need help with your 837P export?";
    return a.text();
}

QString tips()
{
    AnswerLines a;
    a << "**CMS-1500 Best Practices**";
    a.blank();
    const QStringList& tips = CMS1500KnowledgeBase::BILLING_TIPS();
    // The number is filled in first and the tip last, so a percent sign followed by a digit inside
    // a tip is not taken for a placeholder. Counting starts at 1 for the reader: the tip at index
    // 0 is shown as "1.".
    for (int i = 0; i < tips.size(); ++i)
        a << QStringLiteral("%1. %2").arg(i + 1).arg(tips.at(i));
    // This list is fixed text, separate from BILLING_TIPS(), so a new tip there does not appear
    // here.
    a.blank() << "**Common Mistakes to Avoid:**"
              << "- Missing or invalid NPI numbers"
              << "- Diagnosis doesn't support procedure"
              << "- Wrong date format"
              << "- Missing patient signature authorization"
              << "- Incorrect place of service"
              << "- Missing modifiers when required"
              << "- Submitting after timely filing deadline";
    a.blank() << "Would you like details on any specific tip?";
    return a.text();
}

// Answers from a knowledge search with the message as typed, not lower-cased, since the no-match
// reply quotes it back to the user.
QString general(const CMS1500KnowledgeBase& kb, const QString& typed)
{
    const std::vector<KnowledgeHit> hits = kb.search_knowledge(typed);
    AnswerLines a;
    // Without a hit the answer names the topics that can be asked about, so the user does not get
    // an empty result.
    if (hits.empty()) {
        a << QStringLiteral("I'm not sure about \"%1\", but I can help with:").arg(typed);
        a.blank() << "- **Form fields** - \"What is Box 21?\""
                  << "- **Diagnosis codes** - \"ICD-10 for back pain\""
                  << "- **Modifiers** - \"When to use modifier 25\""
                  << "- **Place of Service** - \"What is POS code 11?\""
                  << "- **Denials** - \"What does CO-16 mean?\""
                  << "- **Billing tips** - \"Tips for clean claims\"";
        a.blank() << "Could you rephrase your question, or ask about one of these topics?";
        return a.text();
    }
    a << "Here's what I found related to your question:";
    a.blank();
    // Shows the first three hits in the order the search returned them, so its ranking decides
    // what is seen. With five hits the last two are left out; with two, the size test ends the
    // loop.
    for (std::size_t i = 0; i < hits.size() && i < 3; ++i) {
        const KnowledgeHit& hit = hits[i];
        // The kind decides which members of the hit may be read. The field pointer is followed
        // only for a Field hit; the other two kinds take their wording from text. A new kind needs
        // its own case here, or its hit adds nothing but a blank line.
        switch (hit.kind) {
        case KnowledgeHit::Kind::Field:
            a << QStringLiteral("**Box %1: %2**").arg(hit.key, hit.field->name) << hit.field->description;
            break;
        case KnowledgeHit::Kind::Pos:
            a << QStringLiteral("**POS %1:** %2").arg(hit.key, hit.text);
            break;
        case KnowledgeHit::Kind::Modifier:
            a << QStringLiteral("**Modifier %1:** %2").arg(hit.key, hit.text);
            break;
        }
        // Separates this hit from the next, since a hit can take more than one line.
        a.blank();
    }
    a.blank() << "Would you like more details on any of these?";
    return a.text();
}

} // namespace guide_answers
