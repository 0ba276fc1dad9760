/*
 * Answers searches over a borrowed claim list from an index built once in the constructor. Each
 * claim is reduced to an entry with its parsed stamp and case-folded cells, grouped by what the
 * data keys contain; entries and claims share the same positions. The searches scan the entries,
 * or the list of stamped claims ordered newest first, and produce positions, which the JSON
 * queries turn into copies of the claims. A claim added, removed or edited after construction
 * would leave the index out of step.
 */
#include "store/ClaimQueries.h"

#include "common/JsonText.h"
#include "common/ParallelChunks.h"
#include "common/Text.h"
#include "common/TimeStamp.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

namespace {

// One shared empty object, so that data_of can return a reference that stays valid even when a
// claim has no data.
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

// Whether the two texts are equal once both lose their dots.
bool equal_without_dots(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    // Each pass skips the dots on both sides, then compares one character: "E11.9" and "E119"
    // match, as the dot is passed over before the 9 is compared.
    while (true) {
        while (i < a.size() && a[i] == '.')
            ++i;
        while (j < b.size() && b[j] == '.')
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (a[i++] != b[j++])
            return false;
    }
}

bool contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

bool contains_any(const std::string& haystack, std::initializer_list<const char*> needles)
{
    return std::any_of(needles.begin(), needles.end(), [&](const char* n) { return contains(haystack, n); });
}

bool any_contains(const std::vector<std::string>& cells, const std::string& needle)
{
    return std::any_of(cells.begin(), cells.end(), [&](const std::string& cell) { return contains(cell, needle); });
}

enum KeyKind : unsigned char { kDiagnosis = 1, kProcedure = 2, kPatient = 4 };

// Tests the lower-cased key for each group separately, so kinds add up: "patient_diag" gives 4 + 1
// = 5, and a key with none of the substrings gives 0.
unsigned char kind_of(const std::string& key)
{
    const std::string lowered = lower(key);
    unsigned char kind = 0;
    if (contains_any(lowered, {"_21_", "dx_", "diag"}))
        kind |= kDiagnosis;
    if (contains_any(lowered, {"_24_", "proc", "cpt", "hcpcs"}))
        kind |= kProcedure;
    if (contains_any(lowered, {"patient", "_2_"}))
        kind |= kPatient;
    return kind;
}

std::optional<QDateTime> created_at(const Json& claim)
{
    if (!claim.is_object())
        return std::nullopt;
    const auto found = claim.find("createdAt");
    return found == claim.end() ? std::nullopt : TimeStamp::parse_value(*found);
}

} // namespace

struct ClaimQueries::KeyKinds {
    // Each distinct key is classified only once per object; later look-ups find its kind here,
    // even when the key turns up at another position.
    std::unordered_map<std::string, unsigned char> known;
    // The keys of the claim read last, by position, with their kinds: claims saved from the
    // form hold the same keys in the same order, so comparing is all most keys need.
    std::vector<std::pair<const std::string*, unsigned char>> last;

    unsigned char of(std::size_t position, const std::string& key)
    {
        if (position < last.size() && last[position].first && *last[position].first == key)
            return last[position].second;
        auto found = known.find(key);
        if (found == known.end())
            found = known.emplace(key, kind_of(key)).first;
        if (position >= last.size())
            last.resize(position + 1);
        // Keeps the address of the key inside the claim, not a copy, so the claims must stay
        // unchanged while entries are being read.
        last[position] = {&key, found->second};
        return found->second;
    }
};

ClaimQueries::Entry ClaimQueries::read_entry(const Json& claim, KeyKinds& kinds)
{
    Entry entry;
    entry.created = created_at(claim);
    entry.name = lower(JsonText::member_string(claim, "name"));
    // Counts every data member, also those skipped for being empty or not text, so the same key
    // keeps the same position from one claim to the next and the comparison in KeyKinds succeeds.
    std::size_t position = 0;
    const Json& data = data_of(claim);
    for (auto it = data.begin(); it != data.end(); ++it, ++position) {
        const Json& value = it.value();
        if (!value.is_string())
            continue;
        const auto& text = value.get_ref<const std::string&>();
        if (text.empty())
            continue;
        const unsigned char kind = kinds.of(position, it.key());
        // Separate tests rather than a chain: a value whose key has several kinds goes into each
        // matching list, folded the way that search compares it.
        if (kind & kDiagnosis)
            entry.diagnoses.push_back(trimmed(upper(text)));
        if (kind & kProcedure)
            entry.procedures.push_back(upper(text));
        if (kind & kPatient)
            entry.patient.push_back(lower(text));
    }
    return entry;
}

ClaimQueries::ClaimQueries(const Json& claims, QDateTime now) : m_claims(claims), m_fixed_now(now)
{
    if (!m_claims.is_array())
        return;
    // Sized before the parallel part, so each chunk writes only to its own elements and the vector
    // never reallocates under them.
    m_entries.resize(m_claims.size());
    // Reading a claim's cells case-folds each of its values; 12,500 form-saved claims take
    // ~100 ms on one core (bench/assistant_bench), so they are read on several.
    parallel_chunks(m_claims.size(), 500, [&](std::size_t begin, std::size_t end) {
        // A cache per chunk: look-ups change its map and positions, so sharing one between threads
        // would need a lock.
        KeyKinds kinds;
        for (std::size_t i = begin; i < end; ++i)
            m_entries[i] = read_entry(m_claims[i], kinds);
    });
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].created)
            m_newest_first.push_back(i);
    // A parsed stamp is text by construction.
    auto stamp = [&](std::size_t i) -> const std::string& { return m_claims[i]["createdAt"].get_ref<const std::string&>(); };
    // Orders by the stamp's text, not its parsed time; claims with equal text stay in list order
    // because the sort is stable.
    std::stable_sort(m_newest_first.begin(), m_newest_first.end(),
                     [&](std::size_t a, std::size_t b) { return stamp(a) > stamp(b); });
}

QDateTime ClaimQueries::now() const
{
    return m_fixed_now.isValid() ? m_fixed_now : TimeStamp::now();
}

bool ClaimQueries::passes_months_filter(const Entry& entry, const QDateTime& cutoff, int months) const
{
    return months == 0 || !entry.created || *entry.created >= cutoff;
}

template <typename Test> std::vector<std::size_t> ClaimQueries::positions_where(Test test) const
{
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (test(i, m_entries[i]))
            positions.push_back(i);
    return positions;
}

Json ClaimQueries::copies(const std::vector<std::size_t>& positions) const
{
    Json results = Json::array();
    for (std::size_t i : positions)
        results.push_back(m_claims[i]);
    return results;
}

std::string ClaimQueries::normalized_diagnosis(const std::string& code)
{
    return trimmed(upper(code));
}

bool ClaimQueries::diagnosis_cell_holds(const std::string& cell, const std::string& wanted)
{
    // "E11" is found inside "E11.9" by the substring test; "E119" is not, and matches only through
    // the dotless comparison, which needs the whole cell to agree.
    return contains(cell, wanted) || equal_without_dots(wanted, cell);
}

std::vector<std::size_t> ClaimQueries::icd10_positions(const std::string& code, int months,
                                                       const std::function<bool(std::size_t)>& also) const
{
    const std::string wanted = normalized_diagnosis(code);
    // Three months means 90 days back. Widening before the multiplication keeps large month counts
    // from overflowing int.
    const QDateTime cutoff = now().addDays(-static_cast<qint64>(months) * 30);
    return positions_where([&](std::size_t i, const Entry& entry) {
        if (!passes_months_filter(entry, cutoff, months))
            return false;
        const bool held = std::any_of(entry.diagnoses.begin(), entry.diagnoses.end(),
                                      [&](const std::string& cell) { return diagnosis_cell_holds(cell, wanted); });
        // The callback runs only for claims that passed the date filter and whose own cells do not
        // hold the code.
        return held || (also && also(i));
    });
}

std::vector<std::size_t> ClaimQueries::cpt_positions(const std::string& code, int months) const
{
    // Only trimmed: a lower-case search finds nothing in the upper-cased cells.
    const std::string wanted = trimmed(code);
    const QDateTime cutoff = now().addDays(-static_cast<qint64>(months) * 30);
    return positions_where([&](std::size_t, const Entry& entry) {
        return passes_months_filter(entry, cutoff, months) && any_contains(entry.procedures, wanted);
    });
}

std::vector<std::size_t> ClaimQueries::recent_positions(int days) const
{
    const QDateTime cutoff = now().addDays(-days);
    std::vector<std::size_t> recent;
    // Tests every stamped claim instead of stopping at the first older one, since the order
    // follows the text while the cutoff compares times. Claims without a readable stamp are not in
    // this list.
    for (std::size_t i : m_newest_first)
        if (*m_entries[i].created >= cutoff)
            recent.push_back(i);
    return recent;
}

std::vector<std::size_t> ClaimQueries::patient_positions(const std::string& name) const
{
    const std::string wanted = trimmed(lower(name));
    return positions_where([&](std::size_t, const Entry& entry) {
        return contains(entry.name, wanted) || any_contains(entry.patient, wanted);
    });
}

Json ClaimQueries::query_by_icd10(const std::string& code, int months) const
{
    return copies(icd10_positions(code, months));
}

Json ClaimQueries::query_by_cpt(const std::string& code, int months) const
{
    return copies(cpt_positions(code, months));
}

Json ClaimQueries::query_recent_claims(int days) const
{
    return copies(recent_positions(days));
}

Json ClaimQueries::query_by_patient_name(const std::string& name) const
{
    return copies(patient_positions(name));
}

Json ClaimQueries::get_claim_statistics(const Json& patients) const
{
    const QDateTime at = now();
    const QDateTime cutoff_30 = at.addDays(-30);
    const QDateTime cutoff_90 = at.addDays(-90);
    int last_30 = 0;
    int last_90 = 0;
    for (const Entry& entry : m_entries) {
        if (!entry.created)
            continue;
        // The windows overlap: a claim 20 days old counts in both, one 60 days old only in the
        // second. Claims without a readable stamp appear only in the total.
        last_30 += *entry.created >= cutoff_30 ? 1 : 0;
        last_90 += *entry.created >= cutoff_90 ? 1 : 0;
    }
    return Json{
        {"total_claims", m_claims.is_array() ? m_claims.size() : 0},
        {"total_patients", patients.is_array() ? patients.size() : 0},
        {"claims_last_30_days", last_30},
        {"claims_last_90_days", last_90},
    };
}
