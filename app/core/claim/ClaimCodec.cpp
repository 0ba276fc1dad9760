/*
 * Two tables tie reader keys to members of Claim, and reading and writing both walk them. A read
 * asks for a box under its equivalent keys, then under ticked cells, then under a record's own
 * extra key. A write first reads the stored data back into a second Claim, compares the two box by
 * box, and touches the JSON just where the meaning differs. Vocabulary, built once from
 * BoxFieldTable, supplies the equivalent keys to both directions, so a value written under the
 * keys a record holds is found again by the next read. The key scheme for new cells is settled
 * before the first change.
 */
#include "claim/ClaimCodec.h"

#include "common/DateReader.h"
#include "common/Money.h"
#include "form/BoxFieldTable.h"
#include "form/CalendarDate.h"
#include "form/ClaimFieldReader.h"

#include <QString>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

// A box of the Claim: the reader key that names it (the bridge's binding says which cells and
// how they compose), a key outside the form's table that some records hold it under, and
// where it lives in the Claim.
struct Field {
    const char* key;
    const char* record_key; // nullptr when none
    // Returns a mutable reference so that one table serves both directions: read_data assigns
    // through it and write_data reads through it. That is why write_data works on non-const copies
    // of its claims.
    std::string& (*text)(Claim&);
};

// Service lines have no extra record key; read_box and write_box get nullptr in its place.
struct LineField {
    const char* key; // "{n}" is the line 1 to 6
    std::string& (*text)(ServiceLine&);
};

// The member is pasted after "c.", so nested paths and subscripts such as diagnoses[0] work. The
// lambda captures nothing, which is what lets it convert to the plain function pointer in Field.
#define BOX(key, member) {key, nullptr, [](Claim& c) -> std::string& { return c.member; }}
#define BOX_OR(key, record_key, member) {key, record_key, [](Claim& c) -> std::string& { return c.member; }}
#define LINE(key, member) {key, [](ServiceLine& l) -> std::string& { return l.member; }}

// The order here is the order in which write_data visits the boxes, and so the order in which new
// keys are added. Date and amount boxes bind their text member; a date's kind stays as the Claim's
// own types set it.
const std::vector<Field>& fields()
{
    static const std::vector<Field> all = {
        BOX_OR("page1_0_header_carrier_name", "box_carrier_name", payer.name),
        BOX("page1_0_header_carrier_address", payer.street),
        BOX("page1_0_header_carrier_city_state_zip", payer.city_state_zip),
        BOX_OR("page1_0_header_carrier_id", "box_carrier_id", payer.payer_id),
        BOX("box1_insurance_type", payer.insurance_type),
        BOX("box1a_insured_id", insured.member_id),
        BOX("box2_patient_name", patient.name),
        BOX("box3_patient_dob", patient.birth_date.text),
        BOX("box3_patient_sex", patient.sex),
        BOX("box4_insured_name", insured.name),
        BOX("box5_patient_address", patient.street),
        BOX("box5_patient_city", patient.city),
        BOX("box5_patient_state", patient.state),
        BOX("box5_patient_zip", patient.zip),
        BOX("box5_patient_phone", patient.phone),
        BOX("box6_relationship_code", condition.relationship),
        BOX("box7_insured_address", insured.street),
        BOX("box7_insured_city", insured.city),
        BOX("box7_insured_state", insured.state),
        BOX("box7_insured_zip", insured.zip),
        BOX("box7_insured_phone", insured.phone),
        BOX("box9_other_insured_name", other_insured.name),
        BOX("box9a_other_insured_policy", other_insured.member_id),
        BOX("box9b_other_insured_dob", other_insured.birth_date.text),
        BOX("box9b_other_insured_sex", other_insured.sex),
        BOX("box9c_employer_name", other_insured.employer),
        BOX("box9d_other_insurance_plan", other_insured.plan_name),
        BOX("box10a_employment_related", condition.employment),
        BOX("box10b_auto_accident", condition.auto_accident),
        BOX("box10_place_state", condition.auto_accident_state),
        BOX("box10c_other_accident", condition.other_accident),
        BOX("box10d_claim_codes", condition.claim_codes),
        BOX("box11_insured_policy", insured.group),
        BOX("box11a_insured_dob", insured.birth_date.text),
        BOX("box11a_insured_sex", insured.sex),
        BOX("box11b_employer_name", insured.employer),
        BOX("box11c_plan_name", insured.plan_name),
        BOX("box11d_other_health_plan", condition.other_plan),
        BOX("box12_patient_signature", condition.patient_signature),
        BOX("box12_date", dates.signed_on.text),
        BOX("box13_insured_signature", condition.insured_signature),
        BOX("box14_date", dates.current_illness.text),
        BOX("box15_other_date", dates.other.text),
        BOX("box16_unable_from", dates.unable_from.text),
        BOX("box16_unable_to", dates.unable_to.text),
        BOX("box17_referring_name", referring.name),
        BOX("box17a_qualifier", referring.qualifier),
        BOX("box17a_non_npi_id", referring.other_id),
        BOX("box17b_npi", referring.npi),
        BOX("box18_hospitalization_from", dates.hospital_from.text),
        BOX("box18_hospitalization_to", dates.hospital_to.text),
        BOX("box19_additional_info", condition.additional_info),
        BOX("box20_outside_lab", condition.outside_lab),
        BOX("box20_outside_lab_charges", condition.outside_lab_charges.text),
        BOX("box21_a_icd", diagnoses[0]),
        BOX("box21_b_icd", diagnoses[1]),
        BOX("box21_c_icd", diagnoses[2]),
        BOX("box21_d_icd", diagnoses[3]),
        BOX("box22_resubmission_code", condition.resubmission_code),
        BOX("box22_original_ref", condition.original_reference),
        BOX("box23_prior_auth", identifiers.prior_authorization),
        BOX("box25_federal_tax_id", billing.tax_id),
        BOX("box25_id_type", billing.tax_id_type),
        BOX("box26_patient_account", identifiers.account),
        BOX("box27_accept_assignment", condition.accept_assignment),
        BOX("box28_total_charge", totals.charges.text),
        BOX("box29_amount_paid", totals.paid.text),
        BOX("box30_balance_due", totals.balance.text),
        BOX("box31_signature", billing.signature),
        BOX("box31_date", dates.provider_signed.text),
        BOX("box32_service_facility_name", facility.name),
        BOX("box32_service_facility_address", facility.street),
        BOX("box32_service_facility_city_state_zip", facility.city_state_zip),
        BOX("box32a_npi", facility.npi),
        BOX("box32b_other_id", facility.other_id),
        BOX("box33_billing_phone", billing.phone),
        BOX("box33_billing_name", billing.name),
        BOX("box33_billing_address", billing.street),
        BOX("box33_billing_city_state_zip", billing.city_state_zip),
        BOX("box33a_npi", billing.npi),
        BOX("box33b_other_id", billing.other_id),
    };
    return all;
}

// Some modifier keys carry the line number in the middle, so a key can't be formed by appending
// the number; line_key replaces the placeholder wherever it stands.
const std::vector<LineField>& line_fields()
{
    static const std::vector<LineField> all = {
        LINE("box24a_dos_from_{n}", from.text),
        LINE("box24a_dos_to_{n}", to.text),
        LINE("box24b_pos_{n}", place_of_service),
        LINE("box24c_emg_{n}", emergency),
        LINE("box24d_cpt_{n}", procedure),
        LINE("box24d_modifier_{n}", modifiers[0]),
        LINE("box24d_{n}_modifier_b", modifiers[1]),
        LINE("box24d_{n}_modifier_c", modifiers[2]),
        LINE("box24d_{n}_modifier_d", modifiers[3]),
        LINE("box24e_diag_pointer_{n}", diagnosis_pointer),
        LINE("box24f_charges_{n}", charges.text),
        LINE("box24g_units_{n}", units),
        LINE("box24h_epsdt_{n}", epsdt),
        LINE("box24i_qual_{n}", id_qualifier),
        LINE("box24j_rendering_id_{n}", rendering_id),
        LINE("box24j_rendering_npi_{n}", rendering_npi),
        LINE("box24_supplemental_{n}", supplemental),
    };
    return all;
}

#undef BOX
#undef BOX_OR
#undef LINE

std::string line_key(const char* pattern, int line)
{
    std::string key = pattern;
    const auto at = key.find("{n}");
    return at == std::string::npos ? key : key.replace(at, 3, std::to_string(line));
}

// Empty text counts as blank too, since the search then finds nothing either.
bool is_blank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// True when the text is exactly one X apart from spaces around it: " x " is a tick, "XX" and "X X"
// are not. Equal first and last positions prove there is a single character, and the npos test
// keeps empty text from being indexed.
bool is_ticked(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first != std::string::npos && first == last && (text[first] == 'X' || text[first] == 'x');
}

// Keys that mean the same value of the same cells: the bridge answers each of them alike, and a
// record of box keys may hold the box under any one. The first is the key asked for.
class Vocabulary {
public:
    // Built on first use and kept for the rest of the run, so the references cell_keys returns
    // stay valid.
    static const Vocabulary& get()
    {
        static const Vocabulary instance;
        return instance;
    }

    // The key asked for comes first, then the others in BoxFieldTable order; read_box takes the
    // first that has text, so this order decides which one wins. A key the table doesn't bind has
    // no equivalents and is returned alone.
    std::vector<std::string> aliases(const std::string& key) const
    {
        std::vector<std::string> out{key};
        const BoxBinding* binding = BoxFieldTable::binding(key);
        if (!binding)
            return out;
        const auto group = m_groups.find(signature(*binding));
        if (group == m_groups.end())
            return out;
        // A composed box's cells are written as cells, never given the whole value.
        const bool composed = binding->kind != BoxValue::Text;
        for (const std::string& other : group->second) {
            if (other != key && !(composed && BoxFieldTable::slot(other) >= 0))
                out.push_back(other);
        }
        return out;
    }

    // Every key that holds this one cell's own text: form id, catalogue id, the others.
    const std::vector<std::string>& cell_keys(const BoxCell& cell) const { return m_cell_keys[cell.index]; }

private:
    // Relies on two properties of BoxFieldTable: every key it lists has a binding, and every
    // cell's index is below the number of cells, because the index addresses m_cell_keys directly.
    Vocabulary()
    {
        for (const std::string& key : BoxFieldTable::keys())
            m_groups[signature(*BoxFieldTable::binding(key))].push_back(key);
        m_cell_keys.resize(BoxFieldTable::cells().size());
        // A cell's own ids first, even where a reader uses one as the name of its whole box.
        for (const BoxCell& cell : BoxFieldTable::cells()) {
            auto& keys = m_cell_keys[cell.index];
            keys.push_back(cell.form_id);
            if (!cell.catalogue_id.empty())
                keys.push_back(cell.catalogue_id);
            for (const std::string& key : BoxFieldTable::keys_of(cell)) {
                // A cell's form id or catalogue id may also turn up among its reader keys; the
                // search keeps each key once and leaves the ids in front.
                if (std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(key);
            }
        }
    }

    // Two keys are equivalent when kind, cells in order and codes all agree. Kind 2 over cells 14
    // and 15 with codes Y and N would give "2:14:15|Y|N". The codes belong in it because the same
    // check boxes read with other codes answer another value.
    static std::string signature(const BoxBinding& binding)
    {
        std::string text = std::to_string(int(binding.kind));
        for (const BoxCell* cell : binding.cells)
            text += ":" + std::to_string(cell->index);
        for (const std::string& code : binding.codes)
            text += "|" + code;
        return text;
    }

    // From a binding's signature to the keys that share it.
    std::map<std::string, std::vector<std::string>> m_groups;
    std::vector<std::vector<std::string>> m_cell_keys;
};

// ---- reading ----

std::string read_box(const ClaimFieldReader& reader, const std::string& key, const char* record_key)
{
    const auto& vocabulary = Vocabulary::get();
    // Blank answers are passed over, so an empty key doesn't hide an equivalent one that has text.
    // A box of nothing but blanks ends up read as empty, and write_data then leaves those blanks
    // alone when the claim's value is empty too.
    for (const std::string& alias : vocabulary.aliases(key)) {
        std::string value = reader.value(alias);
        if (!is_blank(value))
            return value;
    }
    // A row of check boxes of a record of box keys: a tick under one of the cell's keys.
    const BoxBinding* binding = BoxFieldTable::binding(key);
    if (binding && binding->kind == BoxValue::Choice) {
        // Cells and codes run in parallel, and the shorter list sets the limit. The first ticked
        // cell wins: if the second cell is ticked and the first is not, the answer is codes[1].
        for (size_t i = 0; i < binding->cells.size() && i < binding->codes.size(); ++i) {
            for (const std::string& cell_key : vocabulary.cell_keys(*binding->cells[i])) {
                if (is_ticked(reader.raw(cell_key)))
                    return binding->codes[i];
            }
        }
    }
    // Last resort, so a value under the form's table outranks the extra key.
    return record_key ? reader.raw(record_key) : std::string();
}

// A missing member and one that is not a string both read as empty text.
std::string member_text(const Json& record, const char* member)
{
    const auto it = record.find(member);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ---- writing ----

enum class Scheme { FormIds, CatalogueIds, BoxKeys };

// An even slot marks a form id, an odd one a catalogue id, and a negative one a key that is no
// cell id. One form id decides for the whole record, even after catalogue ids have been seen. Data
// without any cell id, empty data included, counts as box keys.
Scheme scheme_of(const Json& data)
{
    bool catalogue = false;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const int slot = BoxFieldTable::slot(it.key());
        if (slot >= 0 && slot % 2 == 0)
            return Scheme::FormIds;
        catalogue = catalogue || slot >= 0;
    }
    return catalogue ? Scheme::CatalogueIds : Scheme::BoxKeys;
}

// Same meaning: the same cents, the same day, else the same text.
bool same_meaning(const std::string& a, const std::string& b, const BoxBinding* binding)
{
    if (a == b)
        return true;
    if (!binding)
        return false;
    // "$1,250" and "1250.00" are the same cents, so the stored spelling is kept. If either side
    // can't be read as an amount, differing texts count as different.
    if (binding->kind == BoxValue::Money) {
        const auto x = Money::parse(a);
        const auto y = Money::parse(b);
        return x && y && *x == *y;
    }
    if (binding->kind == BoxValue::Date || binding->kind == BoxValue::BirthDate) {
        const DateKind kind = binding->kind == BoxValue::BirthDate ? DateKind::Birth : DateKind::Event;
        const QDate x = DateReader::read(a, kind);
        // The validity test is needed because two invalid QDates compare equal; without it, any
        // two unreadable texts would pass as the same day and an edit between them would be lost.
        return x.isValid() && x == DateReader::read(b, kind);
    }
    return false;
}

// The text of each cell of a box for a value, as the form would hold it.
std::vector<std::string> cell_texts(const BoxBinding& binding, const std::string& value)
{
    const auto& cells = binding.cells;
    std::vector<std::string> texts(cells.size());
    switch (binding.kind) {
    case BoxValue::Money:
        if (const auto amount = Money::parse(value)) {
            // Cut at the point, "-1234.50" gives "-1234" and "50"; the sign stays with the
            // dollars.
            const std::string plain = amount->format_plain(); // "-1234.50"
            const auto point = plain.find('.');
            texts[0] = plain.substr(0, point);
            if (texts.size() > 1)
                texts[1] = plain.substr(point + 1);
        } else {
            // Text that is no amount goes whole into the first cell, so what was typed is not
            // lost.
            texts[0] = value;
        }
        break;
    case BoxValue::Date:
    case BoxValue::BirthDate: {
        const QDate date =
            DateReader::read(value, binding.kind == BoxValue::BirthDate ? DateKind::Birth : DateKind::Event);
        // The layout depends on the cell's form id, which is why it is passed along. Text that is
        // no date is kept as typed.
        texts[0] = date.isValid()
                       ? CalendarDate::spaced(QString::fromStdString(cells[0]->form_id), date).toStdString()
                       : value;
        break;
    }
    case BoxValue::Choice:
        // Every cell gets a text, "X" or empty, so moving from "Y" to "N" also clears the old
        // tick. An empty value clears the whole row.
        for (size_t i = 0; i < cells.size() && i < binding.codes.size(); ++i)
            texts[i] = !value.empty() && QString::fromStdString(value).compare(
                                             QString::fromStdString(binding.codes[i]), Qt::CaseInsensitive) == 0
                           ? "X"
                           : "";
        break;
    case BoxValue::Diagnosis: {
        // "E11.9" gives "E11" and "9". Without a point, substr takes the whole code into the first
        // cell and the second stays empty.
        const auto point = value.find('.');
        texts[0] = value.substr(0, point);
        if (texts.size() > 1 && point != std::string::npos)
            texts[1] = value.substr(point + 1);
        break;
    }
    case BoxValue::Phone: {
        // In "(305) 555-1234" the closing parenthesis is at 4, so substr(1, 3) gives "305"; the
        // search from 5 skips the space and the second cell gets "555-1234". A value that doesn't
        // open with a parenthesis goes whole into the last cell.
        const auto open = value.find('(');
        const auto close = value.find(')');
        if (texts.size() > 1 && open == 0 && close != std::string::npos) {
            texts[0] = value.substr(1, close - 1);
            const auto rest = value.find_first_not_of(' ', close + 1);
            texts[1] = rest == std::string::npos ? std::string() : value.substr(rest);
        } else {
            texts.back() = value;
        }
        break;
    }
    default: // Text; the part kinds (names, city lines) are not boxes of the Claim
        texts[0] = value;
        break;
    }
    return texts;
}

// Where a record would hold one cell it does not hold yet.
std::string new_cell_key(const BoxCell& cell, Scheme scheme)
{
    if (scheme == Scheme::CatalogueIds && !cell.catalogue_id.empty())
        return cell.catalogue_id;
    if (scheme == Scheme::BoxKeys) {
        for (const std::string& key : Vocabulary::get().cell_keys(cell)) {
            if (BoxFieldTable::slot(key) < 0)
                return key;
        }
    }
    return cell.form_id;
}

// Updates every place where the record already holds the box, and adds keys just when that did not
// store the value. Clearing a box sets held keys to empty text and does not erase them.
void write_box(Json& data, Scheme scheme, const std::string& key, const char* record_key, const std::string& value)
{
    const BoxBinding* binding = BoxFieldTable::binding(key);
    bool written = false;
    // All held equivalents are updated, not just the first; a stale one left behind could be the
    // one a later read picks.
    for (const std::string& alias : Vocabulary::get().aliases(key)) {
        if (data.contains(alias)) {
            data[alias] = value;
            written = true;
        }
    }
    if (record_key && data.contains(record_key)) {
        data[record_key] = value;
        written = true;
    }
    if (!binding || binding->cells.empty()) {
        if (!written)
            data[key] = value;
        return;
    }
    // A single-cell box is finished here. An empty value adds no key, so clearing a box the record
    // lacks leaves the data as it was.
    if (binding->kind == BoxValue::Text) { // the aliases are the cell's own keys
        if (!written && !value.empty())
            data[scheme == Scheme::BoxKeys ? key : new_cell_key(*binding->cells[0], scheme)] = value;
        return;
    }
    // A composed box: its cells, where the record holds them or where the form would put them.
    const std::vector<std::string> texts = cell_texts(*binding, value);
    bool any_cell = false;
    for (size_t i = 0; i < binding->cells.size(); ++i) {
        // Runs after the equivalent keys were written: where one key names both the whole box and
        // one of its cells, the cell's part has to be what remains.
        for (const std::string& cell_key : Vocabulary::get().cell_keys(*binding->cells[i])) {
            if (data.contains(cell_key)) {
                data[cell_key] = texts[i];
                any_cell = true;
            }
        }
    }
    // A held whole-value key already carries the new value, so missing cells need not be added.
    // For an empty value, the loop above has already emptied the held cells.
    if (written || value.empty())
        return;
    if (scheme == Scheme::BoxKeys && binding->kind != BoxValue::Choice) {
        data[key] = value;
        return;
    }
    // A row of check boxes with no cell in the record is stored as its code under the reader's
    // key. If some cell is held, control goes on to the cells: a record with just the "N" box,
    // changed to "Y", has that box emptied above and gains a ticked "Y" box below.
    if (scheme == Scheme::BoxKeys && !any_cell) {
        data[key] = value;
        return;
    }
    // The cells the record lacks, in the form's order.
    for (size_t i = 0; i < binding->cells.size(); ++i) {
        const auto& cell_keys = Vocabulary::get().cell_keys(*binding->cells[i]);
        const bool held = std::any_of(cell_keys.begin(), cell_keys.end(),
                                      [&data](const std::string& k) { return data.contains(k); });
        // Empty parts add no key: "E11" on a record without the box creates the category cell
        // alone.
        if (!held && !texts[i].empty())
            data[new_cell_key(*binding->cells[i], scheme)] = texts[i];
    }
}

// Compares through member_text, so a member that is not a string, such as a numeric id, is left
// untouched while the claim's value is empty.
void write_member(Json& record, const char* member, const std::string& value)
{
    if (member_text(record, member) == value)
        return;
    if (value.empty() && !record.contains(member))
        return;
    record[member] = value;
}

} // namespace

// Fills the boxes alone; the record's id, name and patient id lie outside the data map and stay
// empty here.
Claim ClaimCodec::read_data(const Json& data)
{
    Claim claim;
    const ClaimFieldReader reader(data);
    for (const Field& field : fields())
        field.text(claim) = read_box(reader, field.key, field.record_key);
    for (int n = 1; n <= Claim::kLines; ++n) {
        for (const LineField& field : line_fields())
            field.text(claim.lines[size_t(n - 1)]) = read_box(reader, line_key(field.key, n), nullptr);
    }
    return claim;
}

// A record that is not an object gives a claim with every box empty. The identifiers are set after
// read_data because that call returns a fresh Claim.
Claim ClaimCodec::read(const Json& record)
{
    static const Json kNoData = Json::object();
    const bool is_record = record.is_object();
    const auto data = is_record ? record.find("data") : record.end();
    Claim claim = read_data(is_record && data != record.end() ? *data : kNoData);
    if (is_record) {
        claim.identifiers.record_id = member_text(record, "id");
        claim.identifiers.record_name = member_text(record, "name");
        claim.identifiers.patient_id = member_text(record, "templateId");
    }
    return claim;
}

// Data that is not an object is replaced by an empty one before anything is read from it.
void ClaimCodec::write_data(const Claim& claim, Json& data)
{
    if (!data.is_object())
        data = Json::object();
    // Both the stored values and the scheme are taken before the first write. The keys write_box
    // adds could otherwise change the scheme or the values that later boxes are compared with.
    const Claim stored = read_data(data);
    const Scheme scheme = scheme_of(data);
    Claim wanted = claim;
    Claim current = stored;
    for (const Field& field : fields()) {
        const std::string& value = field.text(wanted);
        if (!same_meaning(value, field.text(current), BoxFieldTable::binding(field.key)))
            write_box(data, scheme, field.key, field.record_key, value);
    }
    for (int n = 1; n <= Claim::kLines; ++n) {
        for (const LineField& field : line_fields()) {
            const std::string key = line_key(field.key, n);
            const std::string& value = field.text(wanted.lines[size_t(n - 1)]);
            if (!same_meaning(value, field.text(current.lines[size_t(n - 1)]), BoxFieldTable::binding(key)))
                write_box(data, scheme, key, nullptr, value);
        }
    }
}

// The record's own members are written before "data" is looked up, so no insertion comes between
// finding that iterator and using it.
void ClaimCodec::write(const Claim& claim, Json& record)
{
    if (!record.is_object())
        record = Json::object();
    write_member(record, "id", claim.identifiers.record_id);
    write_member(record, "templateId", claim.identifiers.patient_id);
    write_member(record, "name", claim.identifiers.record_name);
    const auto data = record.find("data");
    if (data != record.end()) {
        write_data(claim, *data);
        return;
    }
    // A record without boxes gets its data member only when the claim has a box to put there.
    Json boxes = Json::object();
    // Starting from an empty object, write_data finds no cell ids, so the new data is written in
    // the box-key scheme.
    write_data(claim, boxes);
    if (!boxes.empty())
        record["data"] = std::move(boxes);
}
