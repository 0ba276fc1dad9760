/*
 * Decides which kind of answer a chat message gets by running an ordered chain of tests in which
 * the first hit wins. Phrase lists are checked against one form of the message and most code
 * patterns against another, passed in as m and t. The result is a Route, with the box number added
 * for box questions, and handler_name maps a Route to the name of its handler. No state is kept
 * between messages, so the order of the tests is what settles messages that fit several routes.
 */
#include "assistant/routing/MessageRouter.h"

#include "assistant/routing/MessageText.h"
#include "assistant/routing/RouteWords.h"

#include <QRegularExpression>

#include <initializer_list>

namespace {

using route_words::has_any;

// Removes the how-to phrase from a copy before looking for data wording, because "report" alone is
// on the list below. "how do i report modifier 25" is left as " modifier 25", which holds none of
// these phrases, so route goes on to its later tests.
bool is_practice_data_question(const QString& message)
{
    // "How do I report modifier 25" asks how to bill, not for a report of the practice's data.
    static const QRegularExpression how_to_report(
        QStringLiteral("\\bhow\\s+(?:(?:do|can|should|would)\\s+(?:i|we|you)|to)\\s+report\\b"));
    QString m = message;
    m.remove(how_to_report);
    return has_any(m, {"which patient", "what patient", "find patient", "search patient", "which claim",
                       "what claim", "find claim", "search claim", "show claim", "list claim", "show patient",
                       "list patient", "how many patient", "how many claim", "count patient", "count claim",
                       "patient with", "claim with", "patients with", "claims with", "patients have",
                       "claims have", "who has", "who have", "recent claim", "recent patient", "last claim",
                       "last patient", "past 6 months", "past 3 months", "last 6 months", "last 3 months",
                       "past month", "last month", "this month", "this week", "statistic*", "summary",
                       "report", "generate report", "claims for patient", "patient named",
                       // The practice answers' own words, so they are reached without a routing word.
                       "claims for", "claim for", "charges by", "by provider", "by payer", "by diagnosis",
                       "by pos", "by referring", "by facility", "top patient", "monthly trend", "modifier usage",
                       "units of service", "average charge", "charge per visit", "daily charges", "ar aging",
                       "a/r aging", "days in ar", "days in a/r", "latest claim"});
}

// Holds everyday words such as "pain" and "injury" beside the coding terms, so it is broad and
// route asks it after the tests for specific codes.
bool is_diagnosis_wording(const QString& m)
{
    return has_any(m, {"icd*", "diagnosis", "diagnos*", "code for", "broken", "fracture", "sprain", "pain",
                       "infection", "disease", "syndrome", "disorder", "injury", "wound", "diabetes",
                       "hypertension", "asthma", "copd", "pneumonia", "bronchitis", "anxiety", "depression",
                       "what code", "blood pressure", "history of"});
}

// A claim adjustment reason as a remittance writes it: group code and number ("CO-16", "pr 2").
bool holds_denial_code(const QString& typed)
{
    // One hyphen or space may stand between group and number, or nothing: "CO-16", "pr 2" and
    // "CO16" match. The closing word boundary refuses a fourth digit, so "CO-1234" does not.
    static const QRegularExpression code(QStringLiteral("\\b(CO|PR|OA|PI|CR)[-\\s]?\\d{1,3}\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return code.match(typed).hasMatch();
}

} // namespace

// Moving a test changes the answers for messages that fit two routes. "rejected claims this month"
// holds both "this month" and "rejected" and goes to PracticeData because that test comes before
// Denial.
RouteDecision MessageRouter::route(const QString& m, const QString& t)
{
    if (route_words::starts_with_any(m, {"hello", "hi", "hey", "good morning", "good afternoon", "good evening", "howdy",
                            "greetings", "what's up", "sup"}))
        return {Route::Greeting, {}};
    if (has_any(m, {"help", "what can you do", "what do you do", "how can you help", "capabilities",
                         "what are you", "who are you", "introduce yourself"}))
        return {Route::Help, {}};
    if (is_practice_data_question(m))
        return {Route::PracticeData, {}};
    const QString box = message_text::extract_box_number(m);
    // Null, not empty, means that no box was found; an empty but non-null string would still be
    // routed to Box.
    if (!box.isNull())
        return {Route::Box, box};
    if (has_any(m, {"place of service", "pos code", "pos"}))
        return {Route::PlaceOfService, {}};
    if (!message_text::find_cpt_code(t).isNull() || has_any(m, {"cpt", "procedure code", "cpt code"}))
        return {Route::Cpt, {}};
    if (!message_text::find_hcpcs_code(t).isNull() || has_any(m, {"hcpcs", "supply code", "dme code", "drug code"}))
        return {Route::Hcpcs, {}};
    if (has_any(m, {"modifier"}))
        return {Route::Modifier, {}};
    if (!message_text::find_icd10_code(t).isNull())
        return {Route::DiagnosisCode, {}};
    // Comes before the denial test, so "denied for fracture" is treated as a diagnosis question.
    if (is_diagnosis_wording(m))
        return {Route::DiagnosisWords, {}};
    if (has_any(m, {"denied", "denial", "rejected", "rejection"}) || holds_denial_code(t))
        return {Route::Denial, {}};
    if (has_any(m, {"npi"}))
        return {Route::Npi, {}};
    // A bare "payer" lands here, while "by payer" has already been taken by the practice data
    // test.
    if (has_any(m, {"medicare", "medicaid", "insurance type", "payer"}))
        return {Route::Insurance, {}};
    if (has_any(m, {"prior auth*", "authorization", "pre-auth*"}))
        return {Route::PriorAuth, {}};
    if (has_any(m, {"837*", "edi", "electronic", "clearinghouse"}))
        return {Route::Edi, {}};
    if (has_any(m, {"tip", "advice", "best practice", "recommend*"}))
        return {Route::Tips, {}};
    return {Route::General, {}};
}

// The returned pointers are string literals, so callers need not copy or free them. Both diagnosis
// routes share one handler name, so the Route itself is needed to tell a typed code from diagnosis
// wording.
const char* MessageRouter::handler_name(Route route)
{
    switch (route) {
    case Route::Greeting: return "_handle_greeting";
    case Route::Help: return "_handle_help";
    case Route::PracticeData: return "_handle_database_query";
    case Route::Box: return "_handle_box_question";
    case Route::PlaceOfService: return "_handle_pos_question";
    case Route::Cpt: return "_handle_cpt_question";
    case Route::Hcpcs: return "_handle_hcpcs_question";
    case Route::Modifier: return "_handle_modifier_question";
    case Route::DiagnosisCode:
    case Route::DiagnosisWords: return "_handle_diagnosis_question";
    case Route::Denial: return "_handle_denial_question";
    case Route::Npi: return "_handle_npi_question";
    case Route::Insurance: return "_handle_insurance_question";
    case Route::PriorAuth: return "_handle_prior_auth_question";
    case Route::Edi: return "_handle_edi_question";
    case Route::Tips: return "_handle_tips_request";
    case Route::General: return "_handle_general_query";
    }
    // Reached when the value matches no case, such as a Route added without one here; it then gets
    // the general handler's name.
    return "_handle_general_query";
}
