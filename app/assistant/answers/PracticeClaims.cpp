/*
 * Reads the practice's claim list once into forms that are quick to query. For each claim the
 * constructor keeps the box values as the claim-field bridge gives them, its normalized diagnosis
 * codes and its billed figures. A position in the original list is what ties these together: the
 * queries return positions, and bridged_list() and bridged_diagnosis_holds() look them up. The
 * work is spread over threads, so the shared key tables are built once and then only read.
 */
#include "assistant/answers/PracticeClaims.h"

#include "billing/AgeingRule.h"
#include "common/JsonText.h"
#include "common/ParallelChunks.h"
#include "common/TimeStamp.h"
#include "form/ClaimFieldReader.h"

#include <algorithm>

namespace {

// Gives an empty object when the claim's data is missing or is not an object. That object is
// static because the function returns a reference, which must outlive the call.
const Json& data_of(const Json& claim)
{
    static const Json empty = Json::object();
    const Json& data = JsonText::member(claim, "data");
    return data.is_object() ? data : empty;
}

} // namespace

const std::array<PracticeClaims::ServiceLineKeys, 6>& PracticeClaims::service_lines()
{
    // Built on first use. The language makes this initialization safe when several threads arrive
    // at once, which matters because bridged_claim() runs on the worker threads.
    static const std::array<ServiceLineKeys, 6> lines = [] {
        std::array<ServiceLineKeys, 6> keys;
        for (int n = 1; n <= 6; ++n) {
            const std::string line = std::to_string(n);
            ServiceLineKeys& k = keys[size_t(n - 1)];
            k.pos = "box24b_" + line + "_pos";
            k.code = "box24d_" + line + "_cpt_hcpcs";
            k.modifiers = {"box24d_" + line + "_modifier_a", "box24d_" + line + "_modifier_b",
                           "box24d_" + line + "_modifier_c", "box24d_" + line + "_modifier_d"};
            k.charges = "box24f_" + line + "_charges";
            k.units = "box24g_" + line + "_units";
            k.date = "box24a_dos_from_" + line;
        }
        return keys;
    }();
    return lines;
}

const std::array<std::string, 12>& PracticeClaims::diagnosis_slots()
{
    static const std::array<std::string, 12> slots = [] {
        std::array<std::string, 12> keys;
        // Slots a to l map to indexes 0 to 11, so slot c gives keys[2], box21_c_icd.
        for (char slot = 'a'; slot <= 'l'; ++slot)
            keys[size_t(slot - 'a')] = std::string("box21_") + slot + "_icd";
        return keys;
    }();
    return slots;
}

// The keys read once per claim, whatever its service lines hold. None may appear twice or also be
// a service line key, because bridged_claim() appends entries without looking for an existing one.
const std::vector<std::string>& PracticeClaims::claim_keys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = {"box2_patient_last_name",
                                        "box2_patient_first_name",
                                        "box1_medicare",
                                        "box1_medicaid",
                                        "box1_tricare",
                                        "box1_champva",
                                        "box1_group_health_plan",
                                        "box1_feca",
                                        "box1_other",
                                        "box11c_insurance_plan_name",
                                        "box17_referring_provider_last_name",
                                        "box17_referring_provider_first_name",
                                        "box28_total_charge",
                                        "box32_service_facility_name",
                                        "box33_billing_provider_name"};
        all.insert(all.end(), diagnosis_slots().begin(), diagnosis_slots().end());
        return all;
    }();
    return keys;
}

// Keeps only what the answers use: three members of the claim and the listed box values. Empty
// values are left out, so a missing key and an empty box look the same to a reader.
Json PracticeClaims::bridged_claim(const Json& claim)
{
    Json bridged = Json::object();
    for (const char* member : {"id", "name", "createdAt"}) {
        const Json& value = JsonText::member(claim, member);
        if (!value.is_null())
            bridged[member] = value;
    }
    const ClaimFieldReader reader(data_of(claim));
    Json data = Json::object();
    // Each key is read once, so the entries are appended without the map's search for a key.
    auto& entries = data.get_ref<Json::object_t&>();
    // Whether the key has a value.
    auto read = [&](const std::string& key) {
        std::string value = reader.value(key);
        if (value.empty())
            return false;
        entries.emplace_back(key, std::move(value));
        return true;
    };
    for (const std::string& key : claim_keys())
        read(key);
    for (const ServiceLineKeys& line : service_lines()) {
        // A line without a procedure code counts only towards the claim total.
        read(line.charges);
        if (!read(line.code))
            continue;
        for (const std::string* key : {&line.pos, &line.modifiers[0], &line.modifiers[1], &line.modifiers[2],
                                       &line.modifiers[3], &line.units, &line.date})
            read(*key);
    }
    bridged["data"] = std::move(data);
    return bridged;
}

PracticeClaims::PracticeClaims(const Json& claims) : m_queries(claims)
{
    // A list that is not an array leaves the bridged claims, diagnoses and billed figures empty.
    if (!claims.is_array())
        return;
    const std::size_t n = claims.size();
    // Sized before the threads start: each claim writes only to its own index, so no lock is
    // needed and no vector moves while it is in use.
    m_bridged.resize(n);
    m_diagnoses.resize(n);
    std::vector<PostingsReader::BilledClaim> figures(n);
    // Taken once, so that all claims are measured against the same day even if midnight passes
    // during the reading.
    const QDate today = QDate::currentDate();
    // Reading a claim through the bridge visits all of its ~225 form values; 12,500 form-saved
    // claims take ~300 ms on one core (bench/assistant_bench), so they are read on several.
    parallel_chunks(n, 500, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            m_bridged[i] = bridged_claim(claims[i]);
            const Json& data = m_bridged[i]["data"];
            for (const std::string& slot : diagnosis_slots()) {
                std::string code = ClaimQueries::normalized_diagnosis(JsonText::member_string(data, slot.c_str()));
                // Empty slots are skipped, so an index here is not a slot letter: with only a and
                // c filled, c is at index 1.
                if (!code.empty())
                    m_diagnoses[i].push_back(std::move(code));
            }
            const auto box = [&](const std::string& key) { return JsonText::member_string(data, key.c_str()); };
            // The id and creation time come from the original claim, the amount and service date
            // from the bridged boxes.
            figures[i] = {JsonText::member_string(claims[i], "id"),
                          TimeStamp::parse_value(JsonText::member(claims[i], "createdAt")),
                          PostingsReader::billed_cents_of([&](const char* key) { return box(key); }),
                          AgeingRule::first_service_date_of(box, today)};
        }
    });
    // Runs after the threads, which keeps the billed figures in claim order. An entry that is not
    // an object is dropped here but keeps its place in m_bridged: a list of claim, null, claim
    // gives three bridged entries and two billed ones.
    for (std::size_t i = 0; i < n; ++i)
        if (claims[i].is_object())
            m_billed.push_back(std::move(figures[i]));
}

// Copies the claims in the order of the positions. These must come from this reading, since they
// are not checked against its size.
Json PracticeClaims::bridged_list(const std::vector<std::size_t>& positions) const
{
    Json list = Json::array();
    for (std::size_t position : positions)
        list.push_back(m_bridged[position]);
    return list;
}

// Expects wanted to be normalized already, as the stored codes are. A claim without diagnoses
// gives false.
bool PracticeClaims::bridged_diagnosis_holds(std::size_t position, const std::string& wanted) const
{
    const auto& codes = m_diagnoses[position];
    return std::any_of(codes.begin(), codes.end(),
                       [&](const std::string& code) { return ClaimQueries::diagnosis_cell_holds(code, wanted); });
}
