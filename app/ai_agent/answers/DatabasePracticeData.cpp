/*
 * Answers practice questions from the claim store. Most methods hand their arguments to the
 * database and return its result as it comes. Two do work of their own: the visitor filters and
 * sorts the raw claim records by creation date, and the diagnosis search joins two store searches
 * with a look at the form's diagnosis slots. The helpers above them accept claims of an unexpected
 * shape and give back empty values instead of throwing.
 */
#include "ai_agent/answers/DatabasePracticeData.h"

#include "common/Text.h"
#include "common/TimeStamp.h"
#include "form/ClaimFieldReader.h"
#include "reports/ReportRunner.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

const Json& data_of(const Json& claim)
{
    // One shared empty object lets the function return a reference in each case. Otherwise the
    // reference points into the claim, so it must not outlive it.
    static const Json empty = Json::object();
    if (!claim.is_object())
        return empty;
    const auto found = claim.find("data");
    return found != claim.end() && found->is_object() ? *found : empty;
}

std::string id_of(const Json& claim)
{
    // A claim that is not an object, or whose id is missing or not a string, yields an empty
    // string.
    const auto found = claim.is_object() ? claim.find("id") : claim.end();
    return claim.is_object() && found != claim.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string without_dots(std::string text)
{
    // std::remove only shifts the kept characters forward, so erase has to cut the leftover tail:
    // "E11.9" becomes "E119".
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

// Box 21 as the bridge reads it (a Box 21 row's two cells as one code) holds the code.
bool diagnosis_slot_holds(const Json& claim, const std::string& wanted)
{
    static const char* const kSlots[] = {"box21_a_icd", "box21_b_icd", "box21_c_icd", "box21_d_icd",
                                         "box21_e_icd", "box21_f_icd", "box21_g_icd", "box21_h_icd",
                                         "box21_i_icd", "box21_j_icd", "box21_k_icd", "box21_l_icd"};
    const ClaimFieldReader reader(data_of(claim));
    const std::string wanted_without_dots = without_dots(wanted);
    for (const char* slot : kSlots) {
        const std::string cell = text::trimmed(text::upper(reader.value(slot)));
        // The first test finds the code anywhere in the cell, so E11.9 is also held by E11.95. The
        // second ignores dots but needs the whole cell to be equal, so a cell reading E119 matches
        // E11.9 while E1195 does not.
        if (!cell.empty() && (cell.find(wanted) != std::string::npos || without_dots(cell) == wanted_without_dots))
            return true;
    }
    return false;
}

} // namespace

DatabasePracticeData::DatabasePracticeData(Database& database, Settings* settings)
    : m_database(database), m_settings(settings)
{
}

void DatabasePracticeData::visit_recent_claims(int days, const std::function<void(const Json&)>& visit)
{
    const Json& claims = m_database.get_records();
    const QDateTime cutoff = TimeStamp::now().addDays(-days);
    // Holds pointers into the claim list instead of copies, so they are good only while that list
    // stays unchanged, including during the visits.
    std::vector<std::pair<const std::string*, const Json*>> recent;
    for (const Json& claim : claims) {
        if (!claim.is_object())
            continue;
        const auto created = claim.find("createdAt");
        if (created == claim.end() || !created->is_string())
            continue;
        // A date that cannot be parsed leaves the claim out, as a missing one does.
        const auto when = TimeStamp::parse_value(*created);
        if (when && *when >= cutoff)
            recent.emplace_back(&created->get_ref<const std::string&>(), &claim);
    }
    // Newest first, judged by the createdAt text and not the parsed time: 2024-03-02 comes before
    // 2024-03-01. Claims with equal text keep the store's order.
    std::stable_sort(recent.begin(), recent.end(), [](const auto& a, const auto& b) { return *a.first > *b.first; });
    for (const auto& entry : recent)
        visit(*entry.second);
}

Json DatabasePracticeData::query_recent_claims(int days) { return m_database.query_recent_claims(days); }

Json DatabasePracticeData::query_by_icd10(const std::string& code, int months)
{
    // The store's search looks at each stored cell; a code split over a Box 21 row's two cells is
    // only found once the row is read whole. Every such claim holds the code's category (its
    // first three characters) in a cell, so only those are read through the bridge.
    const std::string wanted = text::trimmed(text::upper(code));
    const Json direct = m_database.query_by_icd10(wanted, months);
    // A code of three characters or fewer is no longer than a category, so the wider search below
    // could add nothing.
    if (wanted.size() <= 3)
        return direct;
    std::unordered_set<std::string> found;
    for (const Json& claim : direct)
        found.insert(id_of(claim));
    Json results = Json::array();
    // For E11.9 this searches E11 and keeps a claim if the direct search found its id or a slot
    // holds the full code. The results follow the order of the category search.
    for (Json& claim : m_database.query_by_icd10(wanted.substr(0, 3), months))
        if (found.count(id_of(claim)) || diagnosis_slot_holds(claim, wanted))
            results.push_back(std::move(claim));
    return results;
}

Json DatabasePracticeData::query_by_cpt(const std::string& code, int months)
{
    return m_database.query_by_cpt(code, months);
}

Json DatabasePracticeData::query_by_patient_name(const std::string& name)
{
    return m_database.query_by_patient_name(name);
}

Json DatabasePracticeData::get_claim_statistics() { return m_database.get_claim_statistics(); }

Json DatabasePracticeData::get_all_postings(const std::string& type, int days)
{
    return m_database.get_all_postings(type, days);
}

Json DatabasePracticeData::get_ar_aging_data() { return m_database.get_ar_aging_data(); }

double DatabasePracticeData::get_days_in_ar() { return m_database.get_days_in_ar(); }

Json DatabasePracticeData::practice_details()
{
    // Without settings the details are built from an empty object.
    return ReportRunner::practice_details(m_settings ? m_settings->get("practice") : Json::object());
}
