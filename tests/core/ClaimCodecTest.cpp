// ClaimCodec reads every kind of stored claim into a Claim and writes one back without
// disturbing what it does not change.

#include "claim/ClaimCodec.h"
#include "form/BoxFieldTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Opened in binary so that the bytes arrive as stored, which the byte-for-byte round trip below
// depends on. A file that cannot be opened gives an empty string here, so the failure only shows
// when the caller parses it.
std::string file_text(const std::string& name)
{
    std::ifstream in(std::string(VERADESK_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stored claims of the fixtures: data maps as the form saves them (form ids, catalogue ids)
// and records of the 837P golden inputs (form ids and an imported claim of box keys).
const std::vector<std::string>& stored_claim_files()
{
    // Names are relative to VERADESK_FIXTURES. A file added here must be laid out as a two-space
    // dump with one closing newline and must survive both loops over this list: the round trip
    // into itself and the copy into each blank scheme.
    static const std::vector<std::string> files = {
        "claim_form_saved.json",         "claim_catalogue_saved.json",   "edi837_auto_accident.json",
        "edi837_box_claim.json",         "edi837_dependent_child.json",  "edi837_hostile_text.json",
        "edi837_medicare_medigap.json",  "edi837_resubmission.json",     "edi837_self.json",
        "edi837_six_lines.json",         "edi837_sole_practitioner_ssn.json",
    };
    return files;
}

// The "data" member alone decides the shape: a record wraps its boxes in it, while a bare data map
// has the box keys at the top level.
bool is_record(const Json& stored)
{
    return stored.contains("data");
}

// Has to choose by the same test as write_stored(), so that a claim goes back in the shape it came
// from.
Claim read_stored(const Json& stored)
{
    return is_record(stored) ? ClaimCodec::read(stored) : ClaimCodec::read_data(stored);
}

void write_stored(const Claim& claim, Json& stored)
{
    if (is_record(stored))
        ClaimCodec::write(claim, stored);
    else
        ClaimCodec::write_data(claim, stored);
}

// The blank data of each key scheme: every cell of the form-saved fixtures emptied, and a
// record of box keys that holds nothing yet.
std::vector<Json> blank_data()
{
    // The order matters to callers: index 0 holds form ids, index 1 catalogue ids and index 2 no
    // keys at all. EveryBoxOfTheClaimIsABoxOfTheForm takes index 0 for its form ids.
    std::vector<Json> blanks;
    for (const char* name : {"claim_form_saved.json", "claim_catalogue_saved.json"}) {
        Json data = Json::parse(file_text(name));
        // The cells are emptied, not removed, because the keys left behind are what marks the data
        // as belonging to one scheme or the other.
        for (auto& [key, value] : data.items())
            value = "";
        blanks.push_back(data);
    }
    blanks.push_back(Json::object());
    return blanks;
}

// Two claims mean the same when writing one over the other's data changes nothing: the keys
// the write changed or added, empty when none.
std::string changed_keys(const Claim& a, const Json& data_of_b)
{
    // The write goes into a copy, so the caller's data stays as the reference to compare with.
    Json copy = data_of_b;
    ClaimCodec::write_data(a, copy);
    std::string changed;
    for (auto it = copy.begin(); it != copy.end(); ++it) {
        // The contains() test has to come first: data_of_b is const, and looking up a missing key
        // with [] in a const object is not allowed. Walking the copy rather than the original is
        // what brings added keys to light.
        if (!data_of_b.contains(it.key()) || data_of_b[it.key()] != it.value())
            changed += it.key() + "=" + it.value().dump() + " ";
    }
    return changed;
}

// The first line where two texts differ, to show instead of two whole files.
std::string first_difference(const std::string& a, const std::string& b)
{
    std::istringstream x(a), y(b);
    std::string line_a, line_b;
    for (int line = 1;; ++line) {
        const bool more_a = bool(std::getline(x, line_a));
        const bool more_b = bool(std::getline(y, line_b));
        if (!more_a && !more_b)
            return std::string();
        if (more_a != more_b || line_a != line_b)
            return "line " + std::to_string(line) + ": " + (more_a ? line_a : "(end)") + " | " +
                   (more_b ? line_b : "(end)");
    }
}

} // namespace

TEST(ClaimCodec, ReadingAndWritingBackKeepsEveryByteOfEveryStoredClaim)
{
    for (const std::string& name : stored_claim_files()) {
        SCOPED_TRACE(name);
        const std::string bytes = file_text(name);
        Json stored = Json::parse(bytes);
        // The claim is read in full before the write starts, and the write goes into the very
        // object it was read from, so whatever the codec leaves alone is still there to be
        // compared.
        write_stored(read_stored(stored), stored);
        // The fixtures are stored as a two-space dump plus a newline, so this also fails when keys
        // change their order, not just their values.
        EXPECT_EQ(first_difference(stored.dump(2) + "\n", bytes), "");
    }
    // The report store's claims carry members the codec does not know (createdAt, status).
    Json store = Json::parse(file_text("reports/store.json"));
    // The store is compared with its own dump from before the writes, not with the file's bytes,
    // so the layout of that file plays no part.
    const std::string before = store.dump(2);
    for (Json& record : store["claims"])
        ClaimCodec::write(ClaimCodec::read(record), record);
    EXPECT_EQ(first_difference(store.dump(2), before), "");
}

TEST(ClaimCodec, ReadsTheBoxesOfAFormSavedClaimTyped)
{
    // This fixture is a bare data map, so it goes to read_data(); read() is for records with a
    // "data" member.
    const Claim claim = ClaimCodec::read_data(Json::parse(file_text("claim_form_saved.json")));
    EXPECT_EQ(claim.patient.name, "DOE, JANE A");
    EXPECT_EQ(claim.patient.name_parts().first, "JANE");
    // The form keeps this date as spaced text with a two-digit year, "  03      07       85", and
    // the typed box has to bring back the full year 1985.
    EXPECT_EQ(claim.patient.birth_date.date(), QDate(1985, 3, 7));
    EXPECT_EQ(claim.patient.sex, "F");
    EXPECT_EQ(claim.insured.name, "DOE, JOHN B");
    EXPECT_EQ(claim.condition.relationship, "01");
    EXPECT_EQ(claim.payer.insurance_type, "Group Health Plan");
    EXPECT_EQ(claim.payer.name, "BLUE CROSS BLUE SHIELD OF ILLINOIS");
    EXPECT_EQ(claim.payer.payer_id, "00621");
    // The array counts from 0 while the form letters its rows, so index 0 is row A and index 2 is
    // row C.
    EXPECT_EQ(claim.diagnoses[0], "E11.9");
    EXPECT_EQ(claim.diagnoses[2], "Z79.4");
    EXPECT_EQ(claim.lines[0].from.date(), QDate(2026, 3, 7));
    EXPECT_EQ(claim.lines[0].procedure, "99214");
    EXPECT_EQ(claim.lines[0].modifiers[0], "25");
    // Amounts are compared as whole cents, 12.75 being 1275, which keeps rounding out of the test.
    EXPECT_EQ(claim.lines[2].charges.or_zero().cents(), 1275);
    // The fixture fills three service lines, so the fourth has to read as empty and not as a line
    // with zero charges.
    EXPECT_TRUE(claim.lines[3].empty());
    EXPECT_EQ(claim.line_charges(), claim.totals.charges.or_zero()); // 150.00 + 45.50 + 12.75 = 208.25
    EXPECT_EQ(claim.billing.phone, "(217) 555-0199");
    EXPECT_EQ(claim.billing.npi, "1093817465");
}

TEST(ClaimCodec, ReadsAClaimImportedWithBoxKeysUnderAnyOfTheirSpellings)
{
    const Claim claim = ClaimCodec::read(Json::parse(file_text("edi837_box_claim.json")));
    EXPECT_EQ(claim.identifiers.record_id, "record_0a1b2c3d4e5f");
    EXPECT_EQ(claim.payer.insurance_type, "Medicare"); // "box1_medicare": "X"
    EXPECT_EQ(claim.payer.name, "Medicare Part B Southern");
    EXPECT_EQ(claim.patient.street, "1420 Bayshore Dr., Apt #4"); // "box_5_address"
    EXPECT_EQ(claim.patient.birth_date.date(), QDate(1951, 4, 9));
    EXPECT_EQ(claim.referring.npi, "1649283755");               // "box17a_referring_id" means 17b
    // The currency sign and the grouping comma are dropped and absent cents count as 00: 1250 *
    // 100 = 125000.
    EXPECT_EQ(claim.lines[0].charges.or_zero().cents(), 125000); // "$1,250"
    EXPECT_EQ(claim.lines[2].from.date(), QDate(2026, 3, 2));    // "2026-3-2"
    EXPECT_EQ(claim.condition.accept_assignment, "Y");           // "box_27_accept_yes": "X"
    EXPECT_EQ(claim.facility.npi, "1902837461");
}

TEST(ClaimCodec, AClaimWrittenIntoBlankDataOfEachSchemeReadsBackTheSame)
{
    for (const std::string& name : stored_claim_files()) {
        const Json stored = Json::parse(file_text(name));
        // Both branches are const lvalues, so this binds to the stored object itself without a
        // copy; stored has to outlive it.
        const Json& data = is_record(stored) ? stored["data"] : stored;
        const Claim claim = ClaimCodec::read_data(data);
        int scheme = 0;
        // Taken by value because the write below fills it in.
        for (Json blank : blank_data()) {
            SCOPED_TRACE(name + " into scheme " + std::to_string(scheme++));
            // The lambda runs at once, ahead of write_data(), since afterwards the original keys
            // could not be told from added ones.
            const std::vector<std::string> keys_before = [&] {
                std::vector<std::string> keys;
                for (auto it = blank.begin(); it != blank.end(); ++it)
                    keys.push_back(it.key());
                return keys;
            }();
            ClaimCodec::write_data(claim, blank);
            // Two checks: the claim read back from the filled blank must change nothing in the
            // source data, so no box was lost on the way; then writing the first claim a second
            // time must change nothing in the blank, so the write is stable.
            EXPECT_EQ(changed_keys(ClaimCodec::read_data(blank), data), "");
            EXPECT_EQ(changed_keys(claim, blank), "");
            // The cells that were there keep their places.
            size_t i = 0;
            // Added keys may only follow the old ones. For the blank without keys there is nothing
            // to compare and the loop ends at once.
            for (auto it = blank.begin(); it != blank.end() && i < keys_before.size(); ++it, ++i)
                EXPECT_EQ(it.key(), keys_before[i]);
        }
    }
}

TEST(ClaimCodec, WritesAChangedBoxIntoTheCellsTheFormSplitsItInto)
{
    const Json saved = Json::parse(file_text("claim_form_saved.json"));
    Claim claim = ClaimCodec::read_data(saved);
    // The edits are made in spellings the form does not use, so the write has to convert them:
    // this one must lose its sign and comma and be split into "1175" and "05".
    claim.totals.charges.text = "$1,175.05";
    claim.patient.birth_date.text = "4/9/51";
    // One value in the claim but two check boxes on the form: the M cell must be marked and the F
    // cell cleared in the same write.
    claim.patient.sex = "M";
    claim.diagnoses[1] = "I10.1";
    claim.lines[1].from.text = "03/08/2026";
    claim.billing.phone = "(312) 555-0100";
    claim.identifiers.account = "";
    Json data = saved;
    ClaimCodec::write_data(claim, data);

    // The seven edits above touch these eleven cells. A diagnosis is split at its point, a phone
    // number after its area code, and dates are padded to the spacing of their cell.
    const std::pair<const char*, const char*> changed[] = {
        {"page1_0_28_total_charges_dollars", "1175"},
        {"page1_0_28_total_charges_cents", "05"},
        {"page1_0_3_patients_birth_date_mm_dd_ccyy", "  04      09       51"},
        {"page1_0_3_patients_sex_m", "X"},
        {"page1_0_3_patients_sex_f", ""},
        {"page1_0_21_2a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2a", "I10"},
        {"page1_0_21_2b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2b", "1"},
        {"page1_0_24a_2_dates_of_service_from_mm_dd_yy", "   03     08     26"},
        {"page1_0_33_billing_provider_phone_area_code", "312"},
        {"page1_0_33_billing_provider_phone_number", "555-0100"},
        {"page1_0_26_patient_s_account_no", ""},
    };
    // Starting from the saved data and overwriting keys it already has keeps their order, so
    // comparing the dumps checks position as well as value.
    Json expected = saved;
    for (const auto& [key, value] : changed)
        expected[key] = value;
    EXPECT_EQ(first_difference(data.dump(2), expected.dump(2)), ""); // nothing else changed, nothing moved
    const Claim back = ClaimCodec::read_data(data);
    EXPECT_EQ(back.patient.birth_date.date(), QDate(1951, 4, 9));
    EXPECT_EQ(back.totals.charges.or_zero().cents(), 117505);

    // The same amount written another way, or the same day, is no change.
    Claim same = ClaimCodec::read_data(saved);
    // The cells hold 208 and 25. The write has to compare amounts and days by meaning, otherwise
    // merely loading and saving a claim could rewrite its cells.
    same.totals.charges.text = "$208.25";
    same.lines[0].from.text = "2026-03-07";
    Json untouched = saved;
    ClaimCodec::write_data(same, untouched);
    EXPECT_EQ(untouched.dump(), saved.dump());
}

TEST(ClaimCodec, WritesAnImportedClaimUnderTheKeysItAlreadyHolds)
{
    Json record = Json::parse(file_text("edi837_box_claim.json"));
    record["data"]["x_unknown_member"] = "kept";
    const std::string unknown_before = record.dump();
    Claim claim = ClaimCodec::read(record);
    claim.patient.street = "1 Ocean Dr";
    claim.lines[0].charges.text = "99.00";
    claim.payer.insurance_type = "Medicaid";
    claim.identifiers.record_name = "Renamed";
    claim.lines[4].procedure = "99213"; // a box it never held
    ClaimCodec::write(claim, record);

    const Json& data = record["data"];
    // The box has several spellings. The new street must land under the one the record already
    // uses, and no second spelling may appear beside it.
    EXPECT_EQ(data["box_5_address"], "1 Ocean Dr");
    EXPECT_FALSE(data.contains("box5_patient_address"));
    EXPECT_EQ(data["box24f_charges_1"], "99.00");
    // The old choice is cleared to an empty string and its key stays. The new choice is checked by
    // reading the record back, which leaves open the key it was stored under.
    EXPECT_EQ(data["box1_medicare"], "");
    EXPECT_EQ(ClaimCodec::read(record).payer.insurance_type, "Medicaid");
    // Index 4 of the claim's lines becomes suffix 5 in the box key.
    EXPECT_EQ(data["box24d_cpt_5"], "99213");
    EXPECT_EQ(record["name"], "Renamed");
    EXPECT_EQ(data["x_unknown_member"], "kept");
    EXPECT_EQ(record.begin().key(), "id");
}

TEST(ClaimCodec, EveryBoxOfTheClaimIsABoxOfTheForm)
{
    // Written into blank form ids, a claim with every box filled leaves no key of another scheme.
    Claim claim = ClaimCodec::read_data(Json::parse(file_text("claim_form_saved.json")));
    // The saved claim leaves these boxes blank or does not reach them, so they are filled by hand;
    // the last line, index 5, is included.
    claim.lines[5].procedure = "99215";
    claim.lines[5].supplemental = "N412345678";
    claim.referring.other_id = "G12345";
    Json blank = blank_data()[0];
    const size_t cells = blank.size();
    ClaimCodec::write_data(claim, blank);
    // An unchanged count means the write found an existing cell for each box and added no key; the
    // loop then confirms that each key has a slot in the form's table.
    EXPECT_EQ(blank.size(), cells);
    for (auto it = blank.begin(); it != blank.end(); ++it)
        EXPECT_GE(BoxFieldTable::slot(it.key()), 0) << it.key();
}
