#include "store/ClaimQueries.h"

#include "common/JsonText.h"
#include "common/Text.h"

#include "common/TimeStamp.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

const Json& empty_object()
{
    static const Json value = Json::object();
    return value;
}

// The claim's data map; anything else counts as no data.
const Json& data_of(const Json& claim)
{
    if (!claim.is_object())
        return empty_object();
    const auto found = claim.find("data");
    return found != claim.end() && found->is_object() ? *found : empty_object();
}

using text::lower;
using text::trimmed;
using text::upper;

std::string without_dots(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

bool contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

bool contains_any(const std::string& haystack, std::initializer_list<const char*> needles)
{
    return std::any_of(needles.begin(), needles.end(), [&](const char* n) { return contains(haystack, n); });
}

// Calls `test(lower_key, value)` for each data entry holding non-empty text; true at the first
// entry the test accepts.
template <typename Test> bool any_text_entry(const Json& claim, Test test)
{
    for (const auto& [key, value] : data_of(claim).items()) {
        if (!value.is_string())
            continue;
        const auto& text = value.template get_ref<const std::string&>();
        if (!text.empty() && test(lower(key), text))
            return true;
    }
    return false;
}

std::optional<QDateTime> created_at(const Json& claim)
{
    if (!claim.is_object())
        return std::nullopt;
    const auto found = claim.find("createdAt");
    return found == claim.end() ? std::nullopt : TimeStamp::parse_value(*found);
}

bool created_since(const Json& claim, const QDateTime& cutoff)
{
    const auto created = created_at(claim);
    return created && *created >= cutoff;
}

} // namespace

ClaimQueries::ClaimQueries(const Json& claims, QDateTime now)
    : m_claims(claims), m_now(now.isValid() ? now : TimeStamp::now())
{
}

bool ClaimQueries::passes_months_filter(const Json& claim, int months) const
{
    if (months == 0)
        return true;
    const auto created = created_at(claim);
    return !created || *created >= m_now.addDays(-static_cast<qint64>(months) * 30);
}

template <typename Test> Json ClaimQueries::claims_with_entry(int months, Test test) const
{
    Json results = Json::array();
    if (!m_claims.is_array())
        return results;
    for (const Json& claim : m_claims)
        if (passes_months_filter(claim, months) && any_text_entry(claim, test))
            results.push_back(claim);
    return results;
}

Json ClaimQueries::query_by_icd10(const std::string& code, int months) const
{
    const std::string wanted = trimmed(upper(code));
    const std::string wanted_without_dots = without_dots(wanted);
    return claims_with_entry(months, [&](const std::string& key, const std::string& value) {
        if (!contains_any(key, {"_21_", "dx_", "diag"}))
            return false;
        const std::string cell = trimmed(upper(value));
        return contains(cell, wanted) || wanted_without_dots == without_dots(cell);
    });
}

Json ClaimQueries::query_by_cpt(const std::string& code, int months) const
{
    // Only trimmed: a lower-case search finds nothing in the upper-cased cells.
    const std::string wanted = trimmed(code);
    return claims_with_entry(months, [&](const std::string& key, const std::string& value) {
        return contains_any(key, {"_24_", "proc", "cpt", "hcpcs"}) && contains(upper(value), wanted);
    });
}

Json ClaimQueries::query_recent_claims(int days) const
{
    const QDateTime cutoff = m_now.addDays(-days);
    // (createdAt text, claim): only claims whose stamp parses, and those hold it as text.
    std::vector<std::pair<const std::string*, const Json*>> recent;
    if (m_claims.is_array())
        for (const Json& claim : m_claims)
            if (created_since(claim, cutoff))
                recent.emplace_back(&claim["createdAt"].get_ref<const std::string&>(), &claim);
    std::stable_sort(recent.begin(), recent.end(), [](const auto& a, const auto& b) { return *a.first > *b.first; });
    Json results = Json::array();
    for (const auto& entry : recent)
        results.push_back(*entry.second);
    return results;
}

Json ClaimQueries::query_by_patient_name(const std::string& name) const
{
    const std::string wanted = trimmed(lower(name));
    Json results = Json::array();
    if (!m_claims.is_array())
        return results;
    for (const Json& claim : m_claims) {
        const bool match = contains(lower(JsonText::member_string(claim, "name")), wanted)
            || any_text_entry(claim, [&](const std::string& key, const std::string& value) {
                   return contains_any(key, {"patient", "_2_"}) && contains(lower(value), wanted);
               });
        if (match)
            results.push_back(claim);
    }
    return results;
}

Json ClaimQueries::get_claim_statistics(const Json& patients) const
{
    const QDateTime cutoff_30 = m_now.addDays(-30);
    const QDateTime cutoff_90 = m_now.addDays(-90);
    int last_30 = 0;
    int last_90 = 0;
    if (m_claims.is_array()) {
        for (const Json& claim : m_claims) {
            const auto created = created_at(claim);
            if (!created)
                continue;
            last_30 += *created >= cutoff_30 ? 1 : 0;
            last_90 += *created >= cutoff_90 ? 1 : 0;
        }
    }
    return Json{
        {"total_claims", m_claims.is_array() ? m_claims.size() : 0},
        {"total_patients", patients.is_array() ? patients.size() : 0},
        {"claims_last_30_days", last_30},
        {"claims_last_90_days", last_90},
    };
}
