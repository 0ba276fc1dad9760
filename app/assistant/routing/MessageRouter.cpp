#include "assistant/routing/MessageRouter.h"

#include "assistant/routing/MessageText.h"

#include <initializer_list>

namespace {

// Plain substring tests: no word boundaries, so "hip" starts with "hi" and "medical" holds "edi".
bool contains_any(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool starts_with_any(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.startsWith(QLatin1String(word)))
            return true;
    }
    return false;
}

bool is_practice_data_question(const QString& m)
{
    return contains_any(m, {"which patient", "what patient", "find patient", "search patient", "which claim",
                            "what claim", "find claim", "search claim", "show claim", "list claim", "show patient",
                            "list patient", "how many patient", "how many claim", "count patient", "count claim",
                            "patient with", "claim with", "patients with", "claims with", "patients have",
                            "claims have", "who has", "who have", "recent claim", "recent patient", "last claim",
                            "last patient", "past 6 months", "past 3 months", "last 6 months", "last 3 months",
                            "past month", "last month", "this month", "this week", "statistics", "summary",
                            "report", "generate report", "claims for patient", "patient named"});
}

bool is_diagnosis_wording(const QString& m)
{
    return contains_any(m, {"icd", "diagnosis", "diagnos", "code for", "broken", "fracture", "sprain", "pain",
                            "infection", "disease", "syndrome", "disorder", "injury", "wound", "diabetes",
                            "hypertension", "asthma", "copd", "pneumonia", "bronchitis", "anxiety", "depression",
                            "what code"});
}

} // namespace

RouteDecision MessageRouter::route(const QString& m, const QString& t)
{
    if (starts_with_any(m, {"hello", "hi", "hey", "good morning", "good afternoon", "good evening", "howdy",
                            "greetings", "what's up", "sup"}))
        return {Route::Greeting, {}};
    if (contains_any(m, {"help", "what can you do", "what do you do", "how can you help", "capabilities",
                         "what are you", "who are you", "introduce yourself"}))
        return {Route::Help, {}};
    if (is_practice_data_question(m))
        return {Route::PracticeData, {}};
    const QString box = message_text::extract_box_number(m);
    if (!box.isNull())
        return {Route::Box, box};
    if (contains_any(m, {"place of service", "pos code", "pos "}))
        return {Route::PlaceOfService, {}};
    if (!message_text::find_cpt_code(t).isNull() || contains_any(m, {"cpt", "procedure code", "cpt code"}))
        return {Route::Cpt, {}};
    if (!message_text::find_hcpcs_code(t).isNull() || contains_any(m, {"hcpcs", "supply code", "dme code", "drug code"}))
        return {Route::Hcpcs, {}};
    if (m.contains(QLatin1String("modifier")))
        return {Route::Modifier, {}};
    if (!message_text::find_icd10_code(t).isNull())
        return {Route::DiagnosisCode, {}};
    if (is_diagnosis_wording(m))
        return {Route::DiagnosisWords, {}};
    if (contains_any(m, {"denied", "denial", "rejected", "rejection"}))
        return {Route::Denial, {}};
    if (m.contains(QLatin1String("npi")))
        return {Route::Npi, {}};
    if (contains_any(m, {"medicare", "medicaid", "insurance type", "payer"}))
        return {Route::Insurance, {}};
    if (contains_any(m, {"prior auth", "authorization", "pre-auth"}))
        return {Route::PriorAuth, {}};
    if (contains_any(m, {"837", "edi", "electronic", "clearinghouse"}))
        return {Route::Edi, {}};
    if (contains_any(m, {"tip", "advice", "best practice", "recommend"}))
        return {Route::Tips, {}};
    return {Route::General, {}};
}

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
    return "_handle_general_query";
}
