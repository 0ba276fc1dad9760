/*
 * Reads a JSON array of stored claims into ClaimFacts and answers lookups by id, claim identifier,
 * visit and patient. The constructor runs in two passes: a parallel one fills one slot per array
 * element, then a serial one moves the claims into m_claims and enters them in the maps. The maps
 * hold positions in m_claims rather than pointers, so they stay right while the vector is being
 * filled. Lookups return pointers into m_claims, which must not be used after the index is gone.
 */
#include "billing/ClaimIndex.h"

#include "billing/AgeingRule.h"
#include "claim/TemplateRule.h"
#include "form/ClaimFieldReader.h"
#include "billing/PostingsReader.h"
#include "x12/EDI837PGenerator.h"
#include "common/ParallelChunks.h"
#include "common/TimeStamp.h"

#include <algorithm>

namespace {

std::string text_member(const Json& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Drops spaces as well as raising a-z, so "9921 3a" becomes "99213A". A text of spaces alone
// becomes empty, which read_facts takes as not filled in.
std::string upper(std::string s)
{
    std::string out;
    for (char c : s) {
        if (c == ' ')
            continue;
        out += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return out;
}

// "20260210" -> "2026-02-10".
std::string iso_from_ccyymmdd(const std::string& d)
{
    return d.size() == 8 ? d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) : std::string();
}

// The constructor and by_visit both build their key here, so the two must keep the same parts in
// the same order. The amount goes in as whole cents and therefore matches exactly: 125.00 is
// written as 12500.
std::string visit_key(const std::string& name, const std::string& date, Money billed)
{
    return name + "\n" + date + "\n" + std::to_string(billed.cents());
}

// Turns the positions stored under one key into pointers into `claims`. The result is empty when
// the key is unknown, and the order among several matches is not defined.
template <typename Map>
std::vector<const ClaimFacts*> all_of(const Map& map, const std::string& key, const std::vector<ClaimFacts>& claims)
{
    std::vector<const ClaimFacts*> out;
    const auto range = map.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(&claims[it->second]);
    return out;
}

} // namespace

// The "last|first" form must stay the same as the one the constructor builds for m_by_visit, or
// by_visit finds nothing.
std::string ClaimIndex::name_key(const std::string& last, const std::string& first)
{
    const auto name = EDI837PGenerator::split_subscriber_name(last, first, {});
    return name.last + "|" + name.first;
}

namespace {

ClaimFacts read_facts(const Json& claim, std::size_t position, const QDate& today)
{
    static const Json kEmpty = Json::object();
    const auto data_it = claim.find("data");
    const Json& data = data_it != claim.end() && data_it->is_object() ? *data_it : kEmpty;
    const ClaimFieldReader reader(data);

    ClaimFacts f;
    f.position = position;
    f.id = text_member(claim, "id");
    f.name = text_member(claim, "name");
    f.patient_id = text_member(claim, "templateId");
    // template_id counts only when templateId is absent, empty or not a string.
    if (f.patient_id.empty())
        f.patient_id = text_member(claim, "template_id");
    f.status = text_member(claim, "status");
    f.created_at = text_member(claim, "createdAt");
    f.account = reader.value("box26_patient_account");
    f.identifier = EDI837PGenerator::claim_identifier(claim);
    const auto name = EDI837PGenerator::split_subscriber_name(
        reader.value("box2_patient_last_name"), reader.value("box2_patient_first_name"), reader.value("box2_patient_name"));
    f.last_name = name.last;
    f.first_name = name.first;
    f.patient = reader.value("box2_patient_name");
    // Without a full name in Box 2 the parts are joined as "Last, First", or the last name stands
    // alone when there is no first name.
    if (f.patient.empty())
        f.patient = name.first.empty() ? name.last : name.last + ", " + name.first;
    f.first_service_date = AgeingRule::first_service_date(reader, today);
    for (int line = 1; line <= 6; ++line) {
        const std::string n = std::to_string(line);
        ClaimLine l;
        l.procedure = upper(reader.value("box24d_cpt_" + n));
        if (l.procedure.empty())
            continue;
        const std::string modifier_keys[] = {"box24d_modifier_" + n, "box24d_" + n + "_modifier_b",
                                             "box24d_" + n + "_modifier_c", "box24d_" + n + "_modifier_d"};
        for (const std::string& key : modifier_keys) {
            const std::string modifier = upper(reader.value(key));
            if (!modifier.empty())
                l.modifiers.push_back(modifier);
        }
        const std::string from = reader.value("box24a_dos_from_" + n);
        // An empty date stays empty and does not reach the cleaning. A cleaned date that is not
        // eight characters long also ends up empty in l.date.
        const std::string d = from.empty() ? std::string() : EDI837PGenerator::_clean_date(from, today);
        l.date = iso_from_ccyymmdd(d);
        // A charge that cannot be parsed counts as zero here; f.billed is read separately below
        // and is not the sum of these lines.
        l.charge = Money::parse(reader.value("box24f_charges_" + n)).value_or(Money());
        f.lines.push_back(std::move(l));
    }
    f.plan = reader.value("box11c_plan_name");
    f.billed = Money::from_cents(PostingsReader::billed_cents_read(reader));
    if (const auto created = TimeStamp::parse(f.created_at))
        f.created = *created;
    return f;
}

} // namespace

ClaimIndex::ClaimIndex(const Json& claims, QDate today)
{
    if (!claims.is_array())
        return;
    // Reading a claim through the bridge visits all of its ~225 form values; a year's 12,500
    // claims take ~380 ms on one core (bench/era_bench), so they are read on several.
    constexpr std::size_t kPerThreadAtLeast = 500;
    const std::size_t n = claims.size();
    std::vector<ClaimFacts> facts(n);
    // One char per claim, not vector<bool>: that packs several flags into one byte, and threads
    // setting neighbouring flags would race.
    std::vector<char> is_claim(n, 0);
    // Writes only the slots from begin up to end, so chunks that do not overlap need no lock.
    auto read = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            if (TemplateRule::is_claim(claims[i])) {
                facts[i] = read_facts(claims[i], i, today);
                is_claim[i] = 1;
            }
    };
    parallel_chunks(n, kPerThreadAtLeast, read);

    m_claims.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_claim[i])
            continue;
        // The position in m_claims, which falls behind i once an element is skipped: if element 0
        // is no claim, element 1 is stored at 0. f.position still holds the place in the JSON
        // array.
        const std::size_t at = m_claims.size();
        ClaimFacts& f = facts[i];
        // emplace keeps the first claim when an id occurs twice; the later one is still in
        // claims() and can be found by identifier or visit.
        if (!f.id.empty())
            m_by_id.emplace(f.id, at);
        if (!f.identifier.empty())
            m_by_identifier.emplace(f.identifier, at);
        if (!f.last_name.empty() && !f.first_service_date.empty())
            m_by_visit.emplace(visit_key(f.last_name + "|" + f.first_name, f.first_service_date, f.billed), at);
        // The move comes last because the map keys above are still read from f.
        m_claims.push_back(std::move(f));
    }
}

const ClaimFacts* ClaimIndex::by_id(const std::string& id) const
{
    const auto it = m_by_id.find(id);
    return it == m_by_id.end() ? nullptr : &m_claims[it->second];
}

std::vector<const ClaimFacts*> ClaimIndex::by_identifier(const std::string& identifier) const
{
    return all_of(m_by_identifier, identifier, m_claims);
}

// The names pass through name_key, as the stored ones passed through the same split, while the
// date is compared as plain text.
std::vector<const ClaimFacts*> ClaimIndex::by_visit(const std::string& last, const std::string& first,
                                                    const std::string& first_service_date, Money billed) const
{
    return all_of(m_by_visit, visit_key(name_key(last, first), first_service_date, billed), m_claims);
}

// Scans all claims and returns the matches in stored order.
std::vector<const ClaimFacts*> ClaimIndex::of_patient(const std::string& patient_id) const
{
    std::vector<const ClaimFacts*> out;
    for (const ClaimFacts& f : m_claims)
        if (f.patient_id == patient_id)
            out.push_back(&f);
    return out;
}
