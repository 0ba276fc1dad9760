/*
 * Turns claim form values into the box keys the 837P writer reads. One templated pass, translate,
 * does the work for both outputs and writes to a sink: ClaimMapSink keeps every key for the JSON
 * map, while SlotSink keeps only values whose key has a writer slot. The steps of that pass must
 * run in order, because a later put replaces an earlier one. The key tables are function-local
 * statics, built on first use and only read afterwards, so the batch functions' threads can share
 * them. Sender settings are worked out separately, from the saved identities and one claim's Box
 * 33.
 */
#include "x12/EdiClaimTranslator.h"

#include "common/JsonText.h"
#include "common/ParallelChunks.h"

#include "form/ClaimFieldReader.h"
#include "x12/CityStateZip.h"
#include "x12/EdiWriterKeys.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Text made only of blanks, tabs and line ends becomes empty, so a sender identity saved as spaces
// falls back to its default just like a missing one.
std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// A key the translator writes: its name and, when the 837P writer reads it, its slot.
struct WriterKey {
    std::string name;
    // Negative means the key has no slot: SlotSink drops such a write, while ClaimMapSink goes by
    // the name and still stores it.
    int slot = -1;
};

WriterKey writer_key(std::string name)
{
    // Looked up before the return statement moves the name away; after the move the name could no
    // longer be searched for.
    const int slot = EdiWriterKeys::slot(name);
    return {std::move(name), slot};
}

// The claim map: keys in first-written order; a later write replaces the value in place.
class ClaimMapSink final {
public:
    void put(std::string_view key, std::string_view value)
    {
        // The search works on the view, so a string for the key is only allocated when the key is
        // new.
        if (!replace(key, value))
            add(std::string(key), value);
    }
    void put(const WriterKey& key, std::string_view value) { put(key.name, value); }
    // The value under "box" followed by `rest`.
    void put_box(std::string_view rest, std::string_view value)
    {
        // The full key is built first because the search needs it whole; when it is new, the same
        // string is moved into the entry instead of being copied.
        std::string key = "box";
        key += rest;
        if (!replace(key, value))
            add(std::move(key), value);
    }

    // Good for one call: the keys and values are moved out of the entries, which leaves the sink
    // without usable content.
    Json take()
    {
        // The entries are unique already: build the object without a search per key.
        m_index.clear();
        Json data = Json::object();
        // Appending through the object's underlying container skips the duplicate check of a
        // normal insert. That is only valid because replace and add together never let a key into
        // the entries twice.
        auto& object = data.get_ref<Json::object_t&>();
        object.reserve(m_entries.size());
        for (auto& [key, value] : m_entries)
            object.Container::emplace_back(std::move(key), Json(std::move(value)));
        return data;
    }

private:
    // Returns false without changing anything when the key is not held yet, which tells the caller
    // to add it.
    bool replace(std::string_view key, std::string_view value)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return false;
        m_entries[found->second].second.assign(value);
        return true;
    }

    // The key must not be held already: a second entry of the same name would end up in the
    // finished object, since take does not check for duplicates.
    void add(std::string key, std::string_view value)
    {
        m_entries.emplace_back(std::move(key), std::string(value));
        // The index must view the key stored in the deque, not the parameter, which has been moved
        // from and dies when this call returns.
        m_index.emplace(m_entries.back().first, m_entries.size() - 1);
    }

    // A deque keeps its elements in place as it grows, so the index can view their keys.
    std::deque<std::pair<std::string, std::string>> m_entries;
    // Position in m_entries by key. The views are valid only as long as the entries' keys are
    // neither moved nor changed.
    std::unordered_map<std::string_view, size_t> m_index;
};

// The writer's slots only: what the claim map holds under the keys the writer reads.
class SlotSink final {
public:
    // Keeps a reference, so the claim must outlive the sink, and its values must already have one
    // element per writer slot, as a default-made EdiClaim has.
    explicit SlotSink(EdiClaim& claim)
        : m_claim(claim)
    {
    }

    void put(std::string_view key, std::string_view value) { put_slot(EdiWriterKeys::slot(key), value); }
    void put(const WriterKey& key, std::string_view value) { put_slot(key.slot, value); }
    void put_box(std::string_view rest, std::string_view value)
    {
        // A writer key is "box" and then '_' or a digit; form ids ("page1_0_...") never become one.
        if (!rest.empty() && (rest[0] == '_' || (rest[0] >= '0' && rest[0] <= '9')))
            put("box" + std::string(rest), value);
    }

private:
    void put_slot(int slot, std::string_view value)
    {
        // Keys without a slot are dropped here, so translate can offer every form value without
        // knowing which ones the writer uses.
        if (slot >= 0)
            m_claim.values[size_t(slot)].assign(value);
    }

    EdiClaim& m_claim;
};

// One form value and all the writer keys it is stored under. The slots are looked up once, in the
// constructor, rather than again for each claim.
struct FixedField {
    const char* form_key;
    std::vector<WriterKey> writer_keys;

    FixedField(const char* form, std::initializer_list<const char*> writers)
        : form_key(form)
    {
        for (const char* key : writers)
            writer_keys.push_back(writer_key(key));
    }
};

const std::vector<FixedField>& fixed_fields()
{
    // Built by the first caller; the language makes other threads wait until a static local is
    // initialised, so a parallel batch may be that first caller.
    static const std::vector<FixedField> fields = {
        {"_33_billing_provider_name", {"box33_billing_name", "box_33_billing_provider_name"}},
        {"_33a_npi", {"box33a_billing_npi", "box_33a_npi"}},
        {"_33_billing_provider_address", {"box_33_billing_provider_address"}},
        {"_33_billing_provider_city", {"box_33_billing_provider_city"}},
        {"_33_billing_provider_state", {"box_33_billing_provider_state"}},
        {"_33_billing_provider_zip", {"box_33_billing_provider_zip"}},
        {"_25_federal_tax_id", {"box25_federal_tax_id", "box_25_federal_tax_id"}},
        {"_2_patient_s_name", {"box2_patient_name", "box_2_patient_name"}},
        {"_5_patient_s_address", {"box_5_address"}},
        {"_5_city", {"box_5_city"}},
        {"_5_state", {"box_5_state", "box5_state"}},
        {"_5_zip_code", {"box_5_zip"}},
        {"_3_patients_birth_date", {"box3_patient_dob", "box3_patient_birth_date"}},
        {"_1a_insured_s_id", {"box1a_insured_id", "box_1a_insured_id"}},
        {"_11_insured_s_policy_group_or_feca_number", {"box11_insured_policy", "box_11_group_number"}},
        {"_11c_insurance_plan_name", {"box11c_plan_name", "box_11c_plan_name"}},
        {"_1_medicare", {"box1_medicare"}},
        {"_1_medicaid", {"box1_medicaid"}},
        {"_1_tricare", {"box1_tricare"}},
        {"_1_champva", {"box1_champva"}},
        {"_1_group_health_plan", {"box1_group_health"}},
        {"_1_feca_blk_lung", {"box1_feca"}},
        {"_26_patient_s_account_no", {"box26_patient_account"}},
        {"_28_total_charge", {"box28_total_charge", "box_28_total_charge"}},
        {"_27_accept_assignment_yes", {"box_27_accept_yes"}},
        {"_23_prior_authorization_number", {"box23_prior_auth", "box_23_prior_auth"}},
        {"_17_name_of_referring_provider", {"box17_referring_name", "box17_name"}},
        {"_17a_id_number_of_referring_provider", {"box17a_other_id", "box17a_referring_id"}},
        {"_32_service_facility_name", {"box_32_facility_name"}},
        // Box 32's address and NPI, so the service facility loop carries the facility's own.
        {"box_32_facility_address", {"box_32_facility_address"}},
        {"box_32_facility_city", {"box_32_facility_city"}},
        {"box_32_facility_state", {"box_32_facility_state"}},
        {"box_32_facility_zip", {"box_32_facility_zip"}},
        {"box_32a_npi", {"box_32a_npi"}},
        {"box32_service_facility_city_state_zip", {"box32_service_facility_city_state_zip"}},
        // Boxes the writer reads under the bridge's own key names.
        {"box33_billing_city_state_zip", {"box33_billing_city_state_zip"}},
        {"box33_billing_phone", {"box33_billing_phone"}},
        {"box33b_taxonomy", {"box33b_taxonomy"}},
        {"box17a_qualifier", {"box17a_qualifier"}},
        {"box25_id_type", {"box25_id_type"}},
        {"_header_carrier_name", {"box_carrier_name"}},
        {"_header_carrier_id", {"box_carrier_id"}},
        {"_1_other", {"box1_other"}},
        {"box4_insured_name", {"box4_insured_name"}},
        {"box6_relationship_code", {"box6_relationship_code"}},
        {"box7_insured_address", {"box7_insured_address"}},
        {"box7_insured_city", {"box7_insured_city"}},
        {"box7_insured_state", {"box7_insured_state"}},
        {"box7_insured_zip", {"box7_insured_zip"}},
        {"box9_other_insured_name", {"box9_other_insured_name"}},
        {"box9a_other_insured_policy", {"box9a_other_insured_policy"}},
        {"box9d_other_insurance_plan", {"box9d_other_insurance_plan"}},
        {"box10a_employment_related", {"box10a_employment_related"}},
        {"box10b_auto_accident", {"box10b_auto_accident"}},
        {"box10c_other_accident", {"box10c_other_accident"}},
        {"box10b_auto_accident_state", {"box10b_auto_accident_state"}},
        {"box11a_insured_dob", {"box11a_insured_dob"}},
        {"box11a_insured_sex", {"box11a_insured_sex"}},
        {"box11d_other_health_plan", {"box11d_other_health_plan"}},
        {"box12_patient_signature", {"box12_patient_signature"}},
        {"box13_insured_signature", {"box13_insured_signature"}},
        {"box14_date", {"box14_date"}},
        {"box22_resubmission_code", {"box22_resubmission_code"}},
        {"box22_original_ref", {"box22_original_ref"}},
        {"box31_signature", {"box31_signature"}},
    };
    return fields;
}

struct LineField {
    const char* form_prefix;
    std::vector<const char*> writer_prefixes; // each followed by the line number
    bool single_date = false;                 // also written to box24a_1_dos_from
    const char* suffix = "";                  // after the line number, in the form key and the writer keys
};

const std::vector<LineField>& line_fields()
{
    static const std::vector<LineField> fields = {
        {"_24a_date_of_service_from_", {"box24a_dos_from_"}, true},
        {"_24b_place_of_service_", {"box24b_pos_", "box_24b_pos_"}},
        {"_24d_procedures_", {"box24d_cpt_", "box_24d_cpt_"}},
        {"_24d_modifier_", {"box24d_modifier_", "box_24d_modifier_"}},
        {"_24e_diagnosis_pointer_", {"box24e_diag_pointer_", "box_24e_pointer_"}},
        {"_24f_charges_", {"box24f_charges_", "box_24f_charges_"}},
        {"_24g_days_units_", {"box24g_units_", "box_24g_units_"}},
        {"_24j_rendering_provider_id_", {"box24j_rendering_npi_", "box_24j_npi_"}},
        {"box24a_dos_to_", {"box24a_dos_to_"}},
        {"box24d_", {"box24d_"}, false, "_modifier_b"},
        {"box24d_", {"box24d_"}, false, "_modifier_c"},
        {"box24d_", {"box24d_"}, false, "_modifier_d"},
        {"box24_supplemental_", {"box24_supplemental_"}},
    };
    return fields;
}

// The per-line and per-letter keys, spelled out once.
struct LineKeys {
    std::string form_key;
    std::vector<WriterKey> writer_keys;
};

// Outer index is the form line minus one; inner index is the field's position in line_fields().
// The line loop in translate pairs the two tables by that position, so both must keep the same
// order.
const std::vector<std::vector<LineKeys>>& line_keys()
{
    static const std::vector<std::vector<LineKeys>> keys = [] {
        std::vector<std::vector<LineKeys>> all;
        for (int line = 1; line <= 6; ++line) {
            const std::string number = std::to_string(line);
            std::vector<LineKeys> fields;
            for (const auto& field : line_fields()) {
                LineKeys k{field.form_prefix + number + field.suffix, {}};
                for (const char* prefix : field.writer_prefixes)
                    k.writer_keys.push_back(writer_key(prefix + number + field.suffix));
                fields.push_back(std::move(k));
            }
            all.push_back(std::move(fields));
        }
        return all;
    }();
    return keys;
}

struct DiagnosisKeys {
    std::string form_key;
    std::string short_form_key;
    std::vector<WriterKey> writer_keys;
};

// For i = 3 the letter is "c": the form keys are "_21_diagnosis_c" and "_21_c", and the writer
// keys "box21_c_icd", "box21_diagnosis_3" and "box_21_diagnosis_3". Twelve entries run from a to
// l.
const std::vector<DiagnosisKeys>& diagnosis_keys()
{
    static const std::vector<DiagnosisKeys> keys = [] {
        std::vector<DiagnosisKeys> all;
        for (int i = 1; i <= 12; ++i) {
            const std::string letter(1, char('a' + i - 1));
            all.push_back({"_21_diagnosis_" + letter,
                           "_21_" + letter,
                           {writer_key("box21_" + letter + "_icd"), writer_key("box21_diagnosis_" + std::to_string(i)),
                            writer_key("box_21_diagnosis_" + std::to_string(i))}});
        }
        return all;
    }();
    return keys;
}

// Step 1: every value under its own id, and under the box-prefixed spellings of that id.
template <typename Sink>
void copy_generic(const Json& form_values, Sink& out)
{
    for (auto it = form_values.begin(); it != form_values.end(); ++it) {
        const std::string_view id = it.key();
        // Owns the text of a numeric value while `text` views it, so it has to live until the puts
        // below are done.
        std::string number;
        std::string_view text;
        if (it->is_string())
            text = it->get_ref<const std::string&>();
        else if (it->is_number())
            text = number = it->dump();
        // Nulls, booleans, lists and objects leave the text empty and are skipped here together
        // with empty strings, so no key is written for them.
        if (text.empty())
            continue;
        out.put(id, text);
        // The id "_5_city" is stored three times: as it stands, here as "box_5_city", and below
        // without its underscore as "box5_city". An id that already begins with "box" is stored
        // only under itself.
        if (id.substr(0, 3) != "box")
            out.put_box(id, text);
        if (!id.empty() && id[0] == '_')
            out.put_box(id.substr(1), text);
    }
}

const WriterKey& single_date_key()
{
    static const WriterKey key = writer_key("box24a_1_dos_from");
    return key;
}

const std::array<WriterKey, 2>& sex_keys()
{
    static const std::array<WriterKey, 2> keys = {writer_key("box3_patient_sex"), writer_key("box3_sex")};
    return keys;
}

// One shared empty object that lasts for the whole program, so callers can bind a reference to it
// in place of missing form values.
const Json& no_values()
{
    static const Json empty = Json::object();
    return empty;
}

// Steps 1 to 5, written to `out` in this order: a later step's key replaces an earlier value.
template <typename Sink>
void translate(const Json& form_values, Sink& out)
{
    // Iterating with key() works on objects only, so anything else is replaced by the empty object
    // and yields a claim without values. Both choices are lvalues, so nothing is copied.
    const Json& values = form_values.is_object() ? form_values : no_values();
    const ClaimFieldReader reader(values);

    // Runs first because it is the least specific step: its values stand only where no later step
    // finds text for the same key.
    copy_generic(values, out);

    for (const auto& field : fixed_fields()) {
        const std::string text = reader.value(field.form_key);
        // Skipping an empty value matters: writing it would wipe out what the generic copy had
        // already stored under the writer key.
        if (text.empty())
            continue;
        for (const auto& key : field.writer_keys)
            out.put(key, text);
    }

    const auto& lines = line_keys();
    for (int line = 1; line <= 6; ++line) {
        // The field index picks from two tables at once: the keys for this line, and the
        // single_date flag that is the same for every line.
        for (size_t f = 0; f < line_fields().size(); ++f) {
            const LineKeys& keys = lines[size_t(line - 1)][f];
            const std::string text = reader.value(keys.form_key);
            if (text.empty())
                continue;
            // The single-date key ends up with the date of the last line that has one.
            if (line_fields()[f].single_date)
                out.put(single_date_key(), text);
            for (const auto& key : keys.writer_keys)
                out.put(key, text);
        }
    }

    for (const auto& diagnosis : diagnosis_keys()) {
        // The short form key is asked only when the long one is empty. With "_21_diagnosis_b"
        // empty and "_21_b" holding a code, that code goes to all three writer keys for the second
        // diagnosis.
        std::string code = reader.value(diagnosis.form_key);
        if (code.empty())
            code = reader.value(diagnosis.short_form_key);
        if (code.empty())
            continue;
        for (const auto& key : diagnosis.writer_keys)
            out.put(key, code);
    }

    // Only an exact "X" counts as ticked, and M is tested first, so it wins when both boxes are
    // ticked. With neither ticked nothing is written, and a sex that came in under a box key stays
    // as it was copied.
    const char* sex = reader.value("_3_sex_m") == "X" ? "M" : reader.value("_3_sex_f") == "X" ? "F" : nullptr;
    if (sex) {
        for (const auto& key : sex_keys())
            out.put(key, sex);
    }
}

// fn(i) for every i below n, by several threads when the batch is large; fn(i) must touch
// only its own claim.
template <typename Fn>
void for_each_claim(std::size_t n, const Fn& fn)
{
    constexpr std::size_t kPerThreadAtLeast = 500;
    // Each call gets a half-open range of indexes. The lambda captures by reference, which relies
    // on parallel_chunks finishing all ranges before it returns.
    parallel_chunks(n, kPerThreadAtLeast, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            fn(i);
    });
}

} // namespace

Json EdiClaimTranslator::build_claim_dict(const Json& form_values)
{
    ClaimMapSink out;
    translate(form_values, out);
    Json claim = Json::object();
    claim["data"] = out.take(); // moved: an initializer list would copy the whole map
    return claim;
}

// Only the values are filled: id, claim number and line controls stay empty here, and
// EdiExportBatch::build sets the id afterwards.
EdiClaim EdiClaimTranslator::translate_claim(const Json& form_values)
{
    EdiClaim claim;
    SlotSink out(claim);
    translate(form_values, out);
    return claim;
}

Json EdiClaimTranslator::build_claim_dicts(const std::vector<const Json*>& form_values)
{
    Json out = Json::array();
    auto& claims = out.get_ref<Json::array_t&>();
    // Sized before the threads start, so each of them assigns to an element that already exists
    // and the array never reallocates under another thread.
    claims.resize(form_values.size());
    // A null pointer in the list gives a claim with an empty data map, so result i still belongs
    // to input i.
    for_each_claim(form_values.size(), [&](std::size_t i) {
        claims[i] = build_claim_dict(form_values[i] ? *form_values[i] : no_values());
    });
    return out;
}

std::vector<EdiClaim> EdiClaimTranslator::translate_claims(const std::vector<const Json*>& form_values)
{
    // One default claim per input from the start, for the same reason as in build_claim_dicts: the
    // threads fill fixed places and the order is kept.
    std::vector<EdiClaim> claims(form_values.size());
    for_each_claim(form_values.size(), [&](std::size_t i) {
        claims[i] = translate_claim(form_values[i] ? *form_values[i] : no_values());
    });
    return claims;
}

Json EdiClaimTranslator::sender_settings(const Json& identities, const Json& form_values)
{
    // A missing key, or identities that are not an object, give empty text; a number counts as its
    // text, so an identity saved without quotes still works.
    auto identity = [&](const char* key) {
        if (!identities.is_object())
            return std::string();
        const auto found = identities.find(key);
        return found == identities.end() ? std::string() : trimmed(JsonText::string_or_number(*found));
    };
    auto or_default = [](std::string value, const char* fallback) {
        return value.empty() ? std::string(fallback) : value;
    };
    std::string tax_id = identity("sender_tax_id");
    // Only hyphens are removed: "12-3456789" becomes "123456789".
    tax_id.erase(std::remove(tax_id.begin(), tax_id.end(), '-'), tax_id.end());

    static const Json empty = Json::object();
    const ClaimFieldReader reader(form_values.is_object() ? form_values : empty);
    // Box 33's last line read whatever its punctuation; the reader's parts only for claims
    // that carry them apart.
    const std::string line3 = reader.value("box33_billing_city_state_zip");
    const CityStateZip place = CityStateZip::parse(line3);
    // The choice depends on the whole line, not on the part. Once the combined line has text, all
    // three parts come from parsing it, even one that parsed as empty; the separate fields count
    // only when the line is empty.
    auto part = [&](const std::string& parsed, const char* key) {
        return line3.empty() ? reader.value(key) : parsed;
    };
    // Tax id, NPI, address and phone have no default and may be empty. The usage indicator is not
    // set here; EdiExportBatch::build adds it before writing.
    return Json{
        {"sender_id", or_default(identity("sender_id"), "SENDER")},
        {"name", or_default(identity("sender_name"), "MEDICAL PRACTICE")},
        {"tax_id", tax_id},
        {"npi", identity("sender_npi")},
        {"taxonomy", or_default(identity("sender_taxonomy"), "207Q00000X")},
        {"receiver_id", or_default(identity("receiver_id"), "RECEIVER")},
        {"receiver_name", or_default(identity("receiver_name"), "CLEARINGHOUSE")},
        {"address", reader.value("_33_billing_provider_address")},
        {"city", part(place.city, "_33_billing_provider_city")},
        {"state", part(place.state, "_33_billing_provider_state")},
        {"zip", part(place.zip, "_33_billing_provider_zip")},
        {"phone", reader.value("box33_billing_phone")},
    };
}
