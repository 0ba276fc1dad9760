/*
 * Answers the assistant's questions about the practice from the store. Claim questions go through
 * claims(), which rereads the list only when the store's revision has moved; the reading's queries
 * then pick positions, and the bridged claims at those positions are copied or visited. The
 * receivable figures pair the reading's billed amounts with postings fetched anew for each answer.
 */
#include "assistant/answers/DatabasePracticeData.h"

#include "assistant/answers/PracticeClaims.h"
#include "claim/TemplateRule.h"
#include "common/JsonText.h"
#include "reports/ReportRunner.h"
#include "store/Database.h"
#include "billing/PostingsReader.h"
#include "store/Settings.h"

DatabasePracticeData::DatabasePracticeData(Database& database, Settings* settings)
    : m_database(database), m_settings(settings)
{
}

// Defined here because unique_ptr needs the complete PracticeClaims to delete it, and the header
// only declares that class.
DatabasePracticeData::~DatabasePracticeData() = default;

// The reference holds until a later call finds a new revision and replaces the reading, so fetch
// it anew for each answer and do not store it.
const PracticeClaims& DatabasePracticeData::claims()
{
    const Json& records = m_database.get_records(); // reloads claims.json when it changed on disk
    // Asked for after get_records(), so that a reload made by that call is already counted.
    const std::uint64_t revision = m_database.records_revision();
    if (!m_claims || revision != m_claims_revision) {
        m_claims.reset(); // never two readings of the list at once
        m_claims_only = Json();
        m_claims = std::make_unique<PracticeClaims>(TemplateRule::claims_only(records, m_claims_only));
        // Set last: if the reading above throws, m_claims stays empty and the next call tries
        // again.
        m_claims_revision = revision;
    }
    return *m_claims;
}

void DatabasePracticeData::visit_recent_claims(int days, const std::function<void(const Json&)>& visit)
{
    const PracticeClaims& read = claims();
    for (std::size_t position : read.queries().recent_positions(days))
        visit(read.bridged(position));
}

Json DatabasePracticeData::query_recent_claims(int days)
{
    const PracticeClaims& read = claims();
    return read.bridged_list(read.queries().recent_positions(days));
}

Json DatabasePracticeData::query_by_icd10(const std::string& code, int months)
{
    // The stored cells hold a code typed on the form in a Box 21 row's two cells (E11 | 9) only
    // in pieces; the row read whole through the bridge holds it.
    const PracticeClaims& read = claims();
    // Normalized once, because bridged_diagnosis_holds() compares it as given with codes that are
    // already normalized.
    const std::string wanted = ClaimQueries::normalized_diagnosis(code);
    return read.bridged_list(read.queries().icd10_positions(
        code, months, [&](std::size_t position) { return read.bridged_diagnosis_holds(position, wanted); }));
}

Json DatabasePracticeData::query_by_cpt(const std::string& code, int months)
{
    const PracticeClaims& read = claims();
    return read.bridged_list(read.queries().cpt_positions(code, months));
}

Json DatabasePracticeData::query_by_patient_name(const std::string& name)
{
    const PracticeClaims& read = claims();
    return read.bridged_list(read.queries().patient_positions(name));
}

Json DatabasePracticeData::get_claim_statistics()
{
    const PracticeClaims& read = claims();
    return read.queries().get_claim_statistics(m_database.get_templates());
}

Json DatabasePracticeData::get_all_postings(const std::string& type, int days)
{
    return m_database.get_all_postings(type, days);
}

Json DatabasePracticeData::get_ar_aging_data()
{
    const PracticeClaims& read = claims();
    return PostingsReader(read.billed(), m_database.get_postings()).get_ar_aging_data();
}

double DatabasePracticeData::get_days_in_ar()
{
    const PracticeClaims& read = claims();
    return PostingsReader(read.billed(), m_database.get_postings()).get_days_in_ar();
}

Json DatabasePracticeData::practice_details()
{
    // Without settings the report is given an empty object.
    return ReportRunner::practice_details(m_settings ? m_settings->get("practice") : Json::object());
}
