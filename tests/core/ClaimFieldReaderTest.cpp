/*
 * Checks that a stored claim gives the same answers whichever key scheme it was saved in. One
 * table of keys and expected texts drives three tests: it is asked of a form-saved claim, of a
 * catalogue-saved claim, and of copies in which the asked key itself has been overwritten. Further
 * tests build small data maps by hand to pin down how split cells are joined into amounts, dates,
 * names, addresses and codes, and what happens with imported or malformed data. The first and last
 * tests guard the ground under the rest, comparing the fixtures and BoxFieldTable with PdfFieldMap
 * and FieldCatalogue.
 */
#include "form/BoxFieldTable.h"
#include "form/ClaimFieldReader.h"
#include "form/FieldCatalogue.h"
#include "form/PdfFieldMap.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Parses straight from the stream. Text mode is enough here because line ends between JSON tokens
// carry no meaning. A file that cannot be opened makes the parse fail.
Json load_fixture(const char* name)
{
    std::ifstream in(std::string(VERADESK_FIXTURES) + "/" + name);
    return Json::parse(in);
}

// Parsed on the first call and then shared by the tests, hence const; a test that needs to alter
// the claim takes a copy first.
const Json& form_claim()
{
    static const Json data = load_fixture("claim_form_saved.json");
    return data;
}

const Json& catalogue_claim()
{
    static const Json data = load_fixture("claim_catalogue_saved.json");
    return data;
}

// One question to the reader and its answer. The same expected text serves both fixtures, which is
// how the table proves that the schemes agree; the flag covers the boxes the catalogue cannot
// store.
struct KeyCase {
    // May be a box key, a form id, a catalogue id or a key nobody knows; the reader takes them all
    // through the same call.
    const char* key;
    // The text as the reader must hand it out, after joining and reformatting. An empty string
    // stands for a blank box as well as for an unknown key.
    const char* expected;
    // The fixed catalogue has no Box 24 (other than the form view's fixed date inputs) and no
    // Box 9b, so a claim saved from it has nothing there.
    bool in_catalogue_claim = true;
};

// Gives the third member of a row a readable name. Rows that leave it out take the default, true,
// and must have the same answer in both fixtures.
constexpr bool kFormOnly = false;

// What every reader of claim data gets from the same claim, whichever scheme it was saved in.
const KeyCase kReaderKeys[] = {
    // claim scrubber
    {"_2_patient_name", "DOE, JANE A"},
    {"_3_patient_dob", "03/07/1985"},
    {"_3_patient_sex_m", ""},
    {"_3_patient_sex_f", "X"},
    {"_5_patient_address", "1234 MAPLE AVE"},
    {"_5_patient_city", "SPRINGFIELD"},
    {"_5_patient_state", "IL"},
    {"_5_patient_zip", "62704"},
    {"_1a_insured_id", "XOF123456789"},
    {"_1_medicare", ""},
    {"_1_medicaid", ""},
    {"_1_tricare", ""},
    {"_1_champva", ""},
    {"_1_group_health", "X"},
    {"_1_feca", ""},
    {"_1_other", ""},
    {"_21_dx_a", "E11.9"},
    {"_21_dx_b", "I10"},
    {"_21_dx_c", "Z79.4"},
    {"_21_dx_d", ""},
    {"_21_dx_e", ""}, // the form has four diagnosis rows
    {"_24_1_d_cpt", "99214", kFormOnly},
    {"_24_1_a_dos_from", "03/07/2026"},
    {"_24_1_f_charges", "150.00", kFormOnly},
    {"_24_1_e_dx_pointer", "AB", kFormOnly},
    {"_24_2_f_charges", "45.50", kFormOnly},
    {"_24_3_d_cpt", "J1100", kFormOnly},
    {"_24_3_a_dos_from", "03/07/2026"},
    {"_24_4_d_cpt", ""},
    {"_24_4_a_dos_from", ""},
    {"_33a_billing_npi", "1093817465"},
    {"_24_1_j_rendering_npi", "1467503129", kFormOnly},
    {"_24_1_b_pos", "11", kFormOnly},
    {"_28_total_charges", "208.25"},
    {"_12_patient_signature", "SIGNATURE ON FILE"},
    {"_33b_taxonomy", "ZZ207Q00000X"},
    // 837P export dialog: identities, sender address and the form keys it translates
    {"_33a_npi", "1093817465"},
    {"box_33a_npi", "1093817465"},
    {"_33_billing_provider_name", "SPRINGFIELD FAMILY PRACTICE"},
    {"box_33_billing_provider_name", "SPRINGFIELD FAMILY PRACTICE"},
    {"_25_federal_tax_id", "36-1234567"},
    {"box_25_federal_tax_id", "36-1234567"},
    {"_33_billing_provider_address", "900 N FIRST ST STE 200"},
    {"_33_billing_provider_city", "SPRINGFIELD"},
    {"_33_billing_provider_state", "IL"},
    {"_33_billing_provider_zip", "62702-1234"},
    {"_2_patient_s_name", "DOE, JANE A"},
    {"_5_patient_s_address", "1234 MAPLE AVE"},
    {"_5_city", "SPRINGFIELD"},
    {"_5_state", "IL"},
    {"_5_zip_code", "62704"},
    {"_3_patients_birth_date", "03/07/1985"},
    {"_1a_insured_s_id", "XOF123456789"},
    {"_11_insured_s_policy_group_or_feca_number", "GRP-44120"},
    {"_11c_insurance_plan_name", "BLUE CROSS BLUE SHIELD - PPO"},
    {"_1_group_health_plan", "X"},
    {"_1_feca_blk_lung", ""},
    {"_26_patient_s_account_no", "ACCT-20931"},
    {"_28_total_charge", "208.25"},
    {"_27_accept_assignment_yes", "X"},
    {"_23_prior_authorization_number", "PA778899"},
    {"_17_name_of_referring_provider", "DR ROBERT K MILLER MD"},
    {"_17a_id_number_of_referring_provider", "1588667638"}, // sent as an NPI: Box 17b
    {"_32_service_facility_name", "SPRINGFIELD MEDICAL CLINIC"},
    {"_24a_date_of_service_from_1", "03/07/2026"},
    {"_24a_date_of_service_from_2", "03/07/2026"},
    {"_24b_place_of_service_2", "11", kFormOnly},
    {"_24d_procedures_1", "99214", kFormOnly},
    {"_24d_procedures_3", "J1100", kFormOnly},
    {"_24d_modifier_1", "25", kFormOnly},
    {"_24e_diagnosis_pointer_3", "C", kFormOnly},
    {"_24f_charges_2", "45.50", kFormOnly},
    {"_24g_days_units_3", "2", kFormOnly},
    {"_24j_rendering_provider_id_1", "1467503129", kFormOnly},
    {"_21_diagnosis_a", "E11.9"},
    {"_21_b", "I10"},
    {"_21_c", "Z79.4"},
    {"_21_diagnosis_l", ""},
    {"_3_sex_m", ""},
    {"_3_sex_f", "X"},
    // 837P writer
    {"box33_billing_name", "SPRINGFIELD FAMILY PRACTICE"},
    {"box33a_billing_npi", "1093817465"},
    {"box_33_billing_provider_address", "900 N FIRST ST STE 200"},
    {"box_33_billing_provider_city", "SPRINGFIELD"},
    {"box_33_billing_provider_state", "IL"},
    {"box_33_billing_provider_zip", "62702-1234"},
    {"box25_federal_tax_id", "36-1234567"},
    {"box11_insured_policy", "GRP-44120"},
    {"box_11_group_number", "GRP-44120"},
    {"box11c_plan_name", "BLUE CROSS BLUE SHIELD - PPO"},
    {"box_11c_plan_name", "BLUE CROSS BLUE SHIELD - PPO"},
    {"box2_patient_last_name", "DOE"},
    {"box2_patient_first_name", "JANE"},
    {"box2_patient_name", "DOE, JANE A"},
    {"box_2_patient_name", "DOE, JANE A"},
    {"box1a_insured_id", "XOF123456789"},
    {"box_1a_insured_id", "XOF123456789"},
    {"box_5_address", "1234 MAPLE AVE"},
    {"box_5_city", "SPRINGFIELD"},
    {"box5_state", "IL"},
    {"box_5_state", "IL"},
    {"box_5_zip", "62704"},
    {"box3_patient_dob", "03/07/1985"},
    {"box3_patient_birth_date", "03/07/1985"},
    {"box3_patient_sex", "F"},
    {"box3_sex", "F"},
    {"box26_patient_account", "ACCT-20931"},
    {"box28_total_charge", "208.25"},
    {"box_28_total_charge", "208.25"},
    {"box24b_pos_1", "11", kFormOnly},
    {"box_24b_pos_1", "11", kFormOnly},
    {"box_27_accept_yes", "X"},
    {"box21_a_icd", "E11.9"},
    {"box21_b_icd", "I10"},
    {"box21_c_icd", "Z79.4"},
    {"box21_e_icd", ""},
    {"box21_diagnosis_1", "E11.9"},
    {"box21_diagnosis_3", "Z79.4"},
    {"box_21_diagnosis_1", "E11.9"},
    {"box_21_diagnosis_2", "I10"},
    {"box17_referring_name", "DR ROBERT K MILLER MD"},
    {"box17_name", "DR ROBERT K MILLER MD"},
    {"box17a_other_id", "1588667638"},
    {"box17a_referring_id", "1588667638"},
    {"box24j_rendering_npi_1", "1467503129", kFormOnly},
    {"box_24j_npi_1", "1467503129", kFormOnly},
    {"box_32_facility_name", "SPRINGFIELD MEDICAL CLINIC"},
    {"box24j_supervising_name", ""},
    {"box24j_supervising_npi", ""},
    {"box24d_cpt_2", "83036", kFormOnly},
    {"box_24d_cpt_3", "J1100", kFormOnly},
    {"box24d_cpt_4", ""},
    {"box24d_modifier_3", "JZ", kFormOnly},
    {"box_24d_modifier_1", "25", kFormOnly},
    {"box24f_charges_3", "12.75", kFormOnly},
    {"box_24f_charges_1", "150.00", kFormOnly},
    {"box24g_units_3", "2", kFormOnly},
    {"box_24g_units_1", "1", kFormOnly},
    {"box24e_diag_pointer_1", "AB", kFormOnly},
    {"box_24e_pointer_2", "A", kFormOnly},
    {"box24a_dos_from_2", "03/07/2026"},
    {"box24a_1_dos_from", "03/07/2026"},
    {"box_24a_dos_from_3_mm", "03"},
    {"box_24a_dos_from_3_dd", "07"},
    {"box_24a_dos_from_3_yy", "26"},
    {"box_24a_dos_from_5_mm", ""},
    {"box23_prior_auth", "PA778899"},
    {"box_23_prior_auth", "PA778899"},
    {"box1_medicare", ""},
    {"box1_medicaid", ""},
    {"box1_tricare", ""},
    {"box1_champva", ""},
    {"box1_group_health", "X"},
    {"box1_feca", ""},
    // receivables ageing
    {"box24f_1_charges", "150.00", kFormOnly},
    {"box24f_2_charges", "45.50", kFormOnly},
    {"box24f_6_charges", ""},
    // reports
    {"box24d_cpt_1", "99214", kFormOnly},
    {"box_24d_cpt_1", "99214", kFormOnly},
    {"box24a_dos_from_1", "03/07/2026"},
    {"box5_patient_address", "1234 MAPLE AVE"},
    {"box11c_insurance_plan", "BLUE CROSS BLUE SHIELD - PPO"},
    {"box9_other_insured_name", "DOE, JOHN B"},
    {"box9d_other_insurance_plan", "AETNA CHOICE POS II"},
    {"box24j_1_rendering_npi_2", "1467503129", kFormOnly},
    {"box24d_mod_1", "25", kFormOnly},
    {"box24g_days_units_1", "1", kFormOnly},
    {"box24c_emg_1", ""},
    {"box3_birth_date", "03/07/1985"},
    {"box5_patient_state", "IL"},
    {"box23_prior_authorization", "PA778899"},
    // Reports read box21_diagnosis_1..12 and _a.._l side by side; only the numbers mean a box,
    // so no diagnosis is counted twice.
    {"box21_diagnosis_a", ""},
    // assistant
    {"box1_group_health_plan", "X"},
    {"box1_other", ""},
    {"box11c_insurance_plan_name", "BLUE CROSS BLUE SHIELD - PPO"},
    {"box17_referring_provider_last_name", "MILLER"},
    {"box17_referring_provider_first_name", "ROBERT"},
    {"box21_l_icd", ""},
    {"box24b_2_pos", "11", kFormOnly},
    {"box24d_3_cpt_hcpcs", "J1100", kFormOnly},
    {"box24d_1_modifier_a", "25", kFormOnly},
    {"box24d_1_modifier_b", ""},
    {"box24f_3_charges", "12.75", kFormOnly},
    {"box24g_3_units", "2", kFormOnly},
    {"box32_service_facility_name", "SPRINGFIELD MEDICAL CLINIC"},
    {"box33_billing_provider_name", "SPRINGFIELD FAMILY PRACTICE"},
    // patient browser's line-1 columns
    {"_24a_dos", "03/07/2026"},
    {"_24f_charges", "150.00", kFormOnly},
    {"_24d_mod", "25", kFormOnly},
    // further composed values
    {"box1_insurance_type", "Group Health Plan"},
    {"box2_patient_middle_initial", "A"},
    {"box4_insured_last_name", "DOE"},
    {"box4_insured_first_name", "JOHN"},
    {"box5_patient_phone", "(217) 555-0134"},
    {"box6_relationship_code", "01"},
    {"box9b_other_insured_dob", "11/22/1960", kFormOnly},
    {"box9b_other_insured_sex", "M", kFormOnly},
    {"box10a_employment_related", "N"},
    {"box10b_auto_accident", "Y"},
    {"box10b_auto_accident_state", "IL"},
    {"box11a_insured_dob", "04/19/1958"},
    {"box11a_insured_sex", "M"},
    {"box11d_other_health_plan", "Y"},
    {"box12_date", "03/07/2026"},
    {"box14_date", "03/01/2026"},
    {"box15_other_date", ""},
    {"box16_unable_from", "03/02/2026"},
    {"box16_unable_to", "03/09/2026"},
    {"box17b_npi", "1588667638"},
    {"box20_outside_lab", "N"},
    {"box20_outside_lab_charges", ""},
    {"box24_supplemental_3", "N4 00641614325 UN2", kFormOnly},
    {"box25_id_type", "EIN"},
    {"box27_accept_assignment", "Y"},
    {"box29_amount_paid", "20.00"},
    {"box30_balance_due", "188.25"},
    {"box31_date", "03/07/2026"},
    {"box32_service_facility_city", "SPRINGFIELD"},
    {"box32_service_facility_state", "IL"},
    {"box32_service_facility_zip", "62702"},
    {"box32a_npi", "1902837465"},
    {"box33_billing_phone", "(217) 555-0199"},
    // the form's own cells under either scheme
    {"page1_0_33a_npi", "1093817465"},
    {"page1_0_3_patients_birth_date_mm_dd_ccyy", "  03      07       85"},
    {"_28_total_dollars", "208"},
    {"_21_dx_a2", "9"},
    {"page1_0_header_carrier_name", "BLUE CROSS BLUE SHIELD OF ILLINOIS"},
    {"_header_carrier_city_state_zip", "CHICAGO, IL 60680-4112"},
    // keys the form does not know
    {"box99_nothing", ""},
    {"", ""},
};

} // namespace

TEST(ClaimFieldReader, FixturesHoldExactlyWhatTheFormSaves)
{
    const Json& form = form_claim();
    // The loops below look up known ids only and would pass over a stray key, so the total is
    // fixed as well. A failure stops the test here, before single cells are looked up.
    ASSERT_EQ(form.size(), 225u);
    for (const auto& [form_id, position] : PdfFieldMap::all()) {
        // The mailing address widgets are part of the form but are not saved with the claim, so
        // for them the test demands absence.
        const bool mailing = form_id.find("mailing_address") != std::string::npos;
        // Comparing the two flags checks both directions at once: a saved widget that is missing
        // fails, and so does a mailing cell that is present.
        EXPECT_EQ(form.contains(form_id), !mailing) << form_id;
        // The mailing test also guards the lookup below, since a const Json must not be indexed
        // with a key it does not hold.
        if (!mailing && std::string(position.type) == "checkbox") {
            // Asking for a string makes the test fail on a check box stored as true or false; the
            // form saves "X" or an empty text.
            const std::string value = form[form_id].get<std::string>();
            EXPECT_TRUE(value == "X" || value.empty()) << form_id;
        }
    }
    // Named one by one because the loop above only goes through the ids of PdfFieldMap.
    for (const char* id : {"page1_0_header_carrier_name", "page1_0_header_carrier_address",
                           "page1_0_header_carrier_city_state_zip", "page1_0_header_carrier_id"})
        EXPECT_TRUE(form.contains(id)) << id;

    const Json& catalogue = catalogue_claim();
    ASSERT_EQ(catalogue.size(), 124u); // 110 catalogue fields, 4 header inputs, 10 service dates
    for (const auto& field : FieldCatalogue::CMS1500_FIELDS()) {
        // Catalogue ids that contain "carrier" must not appear in the saved claim; every other
        // catalogue id must.
        const bool header = field.id.find("carrier") != std::string::npos;
        EXPECT_EQ(catalogue.contains(field.id), !header) << field.id;
    }
}

TEST(ClaimFieldReader, AnswersEveryReaderKeyFromAFormSavedClaim)
{
    const ClaimFieldReader reader(form_claim());
    // EXPECT rather than ASSERT, so one run lists every key that answers wrongly, each with its
    // name. A single reader serves all rows, so no answer may depend on what was asked before.
    for (const auto& c : kReaderKeys)
        EXPECT_EQ(reader.value(c.key), c.expected) << c.key;
}

TEST(ClaimFieldReader, AnswersEveryReaderKeyFromACatalogueSavedClaim)
{
    const ClaimFieldReader reader(catalogue_claim());
    for (const auto& c : kReaderKeys) {
        if (std::string_view(c.key) == "page1_0_3_patients_birth_date_mm_dd_ccyy") // same cell, catalogue id
            continue;
        // Rows marked kFormOnly must come back empty, which shows that the reader makes nothing up
        // for boxes without a cell. "_24_1_f_charges" is "150.00" in the form claim and "" here,
        // while "_24_1_a_dos_from" is a date in both.
        EXPECT_EQ(reader.value(c.key), c.in_catalogue_claim ? c.expected : "") << c.key;
    }
    // Asking for a cell by its form id gives the stored text with its spacing, even though this
    // claim keeps it under a catalogue id. Keys such as "box3_patient_dob" give the same date as
    // 03/07/1985.
    EXPECT_EQ(reader.value("page1_0_3_patients_birth_date_mm_dd_ccyy"), "  03      07       85");
}

TEST(ClaimFieldReader, AKeyTheDataHoldsItselfWins)
{
    for (const auto& c : kReaderKeys) {
        const std::string key = c.key;
        // The table's last row has an empty key, which names no box to overwrite.
        if (key.empty())
            continue;
        // Can be null, as the check below allows for. A key without a binding is not skipped:
        // "box99_nothing" has to return its imported text too.
        const BoxBinding* binding = BoxFieldTable::binding(key);
        // The form's own cells of a composed box ("_21_dx_a") are always composed.
        if (binding && binding->key_is_cell && binding->kind != BoxValue::Text)
            continue;
        // A fresh copy for each key, so that an earlier overwritten cell cannot influence a later
        // answer.
        Json data = form_claim();
        // The text is neither a date nor an amount nor a check mark, so getting it back unchanged
        // shows that a directly held value skips all conversion.
        data[key] = "IMPORTED 1";
        EXPECT_EQ(ClaimFieldReader(data).value(key), "IMPORTED 1") << key;
    }
}

TEST(ClaimFieldReader, ReadsAClaimImportedWithBoxKeys)
{
    // Holds box keys only, with no form cells behind them, and mixes in a number, booleans and a
    // null, as imported JSON may.
    const Json data = Json::parse(R"json({
        "box2_patient_name": "ROE, RICHARD",
        "box2_patient_last_name": "ROE",
        "box3_patient_dob": "1970-05-04",
        "box21_a_icd": "J45.909",
        "box24d_cpt_1": "99213",
        "box24f_charges_1": "100",
        "box28_total_charge": "$1,250.00",
        "box33a_billing_npi": 1093817465,
        "box1_medicare": true,
        "box1_medicaid": false,
        "box11c_plan_name": null
    })json");
    const ClaimFieldReader reader(data);
    // Values held under the asked key come back as written: the date stays "1970-05-04" and the
    // amount keeps its "$" and comma. Other spellings are not searched, so "box21_diagnosis_1" is
    // empty although "box21_a_icd" has a code. A number becomes its digits, true becomes "X", and
    // false and null become empty.
    const std::pair<const char*, const char*> cases[] = {
        {"box2_patient_name", "ROE, RICHARD"},
        {"box2_patient_last_name", "ROE"},
        {"box2_patient_first_name", ""}, // no form cell behind it in this claim
        {"box3_patient_dob", "1970-05-04"},
        {"box21_a_icd", "J45.909"},
        {"box21_diagnosis_1", ""},
        {"box24d_cpt_1", "99213"},
        {"box24f_charges_1", "100"},
        {"box28_total_charge", "$1,250.00"},
        {"box33a_billing_npi", "1093817465"},
        {"box1_medicare", "X"},
        {"box1_medicaid", ""},
        {"box11c_plan_name", ""},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(reader.value(key), expected) << key;
}

TEST(ClaimFieldReader, ComposesSplitBoxes)
{
    struct Case {
        // Written as a list of pairs, which Json turns into an object. The outer braces are needed
        // even around a single pair; without them the key and value would become an array of two
        // strings.
        Json data;
        const char* key;
        const char* expected;
    };
    // Empty dollars beside filled cents count as 0, so "75" cents gives "0.75". Dollars that
    // already carry a decimal point are kept as they are, and two blank cells give an empty text,
    // not "0.00". Outer spaces are cut but a grouping comma stays.
    const std::string dollars = "page1_0_28_total_charges_dollars";
    // A single digit means that many cents, not tenths of a dollar: "150" and "5" give "150.05".
    // Blank cents beside filled dollars become "00".
    const std::string cents = "page1_0_28_total_charges_cents";
    // Spaced, slashed, ISO and undivided forms all end up as MM/DD/YYYY: "030726" splits into 03,
    // 07 and 26 and gives 03/07/2026. Text that is no real day, such as month 13 or February 30,
    // or that is incomplete, comes back as typed with only its outer spaces removed, so the user's
    // entry is not lost.
    const std::string dos = "page1_0_24a_1_dates_of_service_from_mm_dd_yy";
    // Two-digit birth years must land in the right century: 85 gives 1985 and 99 gives 1999, while
    // 05 gives 2005. A year already written with four digits is kept.
    const std::string dob = "page1_0_3_patients_birth_date_mm_dd_ccyy";
    // With a comma the surname stands before it, with or without a space after it. Without one the
    // last word is the surname, so "JANE A. DOE" gives DOE and the initial A without its point. A
    // single word counts as the surname and leaves the first name empty.
    const std::string name = "page1_0_2_patient_s_name_last_first_middle_initial";
    // Titles and degrees are removed before the name is split. That decides what a comma means: in
    // "SMITH, JOHN" the surname comes first, but in "JOHN SMITH, MD" only a degree follows the
    // comma, so the name is read in its natural order. Upper and lower case stay as typed.
    const std::string referring = "page1_0_17_name_of_referring_provider_or_other_source";
    // One cell holds city, state and ZIP, which are taken apart from the right because a city may
    // have several words, as SAN JOSE does. The comma is optional and does not stay with the city.
    // When the ZIP is missing, the state must still be kept out of the city.
    const std::string line3 = "page1_0_33_billing_provider_info_line3";
    // Left half of the diagnosis row. It may already hold the whole code, "E11.9", and then comes
    // back unchanged; a code without a right half, like "I10", gets no point added.
    const std::string dx_left =
        "page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a";
    // Right half of the same row. Exactly one point must end up between the halves, whoever
    // supplies it: "E11" and "9", "E11." and "65", "Z79" and ".4" give E11.9, E11.65 and Z79.4.
    const std::string dx_right =
        "page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b";
    // Each row holds just the cells it needs, so the answer cannot come from another part of a
    // claim. Rows with ids like "_28_total_dollars" repeat a rule under the catalogue scheme. For
    // check boxes, a lower-case "x" marks as well as "X", and the marked box decides the text,
    // such as "18" for self; with neither box of a pair marked the result is empty.
    const Case cases[] = {
        // amounts
        {{{dollars, "150"}, {cents, ""}}, "box28_total_charge", "150.00"},
        {{{dollars, "150"}, {cents, "5"}}, "box28_total_charge", "150.05"},
        {{{dollars, ""}, {cents, "75"}}, "box28_total_charge", "0.75"},
        {{{dollars, " 1,250 "}, {cents, "00"}}, "box28_total_charge", "1,250.00"},
        {{{dollars, "150.00"}, {cents, ""}}, "box28_total_charge", "150.00"},
        {{{dollars, ""}, {cents, ""}}, "box28_total_charge", ""},
        {{{"_28_total_dollars", "99"}, {"_28_total_cents", "10"}}, "box28_total_charge", "99.10"},
        // dates
        {{{dos, "   03     07     26"}}, "box24a_1_dos_from", "03/07/2026"},
        {{{dos, "3/7/26"}}, "box24a_1_dos_from", "03/07/2026"},
        {{{dos, "03/07/2026"}}, "box24a_1_dos_from", "03/07/2026"},
        {{{dos, "030726"}}, "box24a_1_dos_from", "03/07/2026"},
        {{{dos, "03072026"}}, "box24a_1_dos_from", "03/07/2026"},
        {{{dos, "2026-03-07"}}, "box24a_1_dos_from", "03/07/2026"},
        {{{dos, "02/30/26"}}, "box24a_1_dos_from", "02/30/26"}, // no such day: as typed
        {{{dos, " 13 07 26 "}}, "box24a_1_dos_from", "13 07 26"},
        {{{dos, "03 07"}}, "box24a_1_dos_from", "03 07"},
        {{{dob, "  03      07       85"}}, "box3_patient_dob", "03/07/1985"},
        {{{dob, "  01      02       05"}}, "box3_patient_dob", "01/02/2005"},
        {{{dob, "  12      31       99"}}, "box3_patient_dob", "12/31/1999"},
        {{{dob, "03/07/1985"}}, "box3_patient_dob", "03/07/1985"},
        {{{dob, "  03      07       85"}}, "_3_patients_birth_date", "03/07/1985"},
        // names
        {{{name, "DOE, JANE A"}}, "box2_patient_last_name", "DOE"},
        {{{name, "DOE,JANE"}}, "box2_patient_first_name", "JANE"},
        {{{name, "DOE,JANE"}}, "box2_patient_middle_initial", ""},
        {{{name, "JANE A. DOE"}}, "box2_patient_last_name", "DOE"},
        {{{name, "JANE A. DOE"}}, "box2_patient_middle_initial", "A"},
        {{{name, "CHER"}}, "box2_patient_last_name", "CHER"},
        {{{name, "CHER"}}, "box2_patient_first_name", ""},
        {{{"_2_patient_s_name", "O'NEIL, MARY"}}, "box2_patient_last_name", "O'NEIL"},
        {{{referring, "SMITH, JOHN"}}, "box17_referring_provider_last_name", "SMITH"},
        {{{referring, "JOHN A SMITH MD"}}, "box17_referring_provider_last_name", "SMITH"},
        {{{referring, "JOHN SMITH, MD"}}, "box17_referring_provider_first_name", "JOHN"},
        {{{referring, "JOHN SMITH, MD"}}, "box17_referring_provider_last_name", "SMITH"},
        {{{referring, "Dr. Andrew Jones M.D."}}, "box17_referring_provider_first_name", "Andrew"},
        // city, state and ZIP
        {{{line3, "SPRINGFIELD IL 62702-1234"}}, "box_33_billing_provider_zip", "62702-1234"},
        {{{line3, "SAN JOSE, CA 95112"}}, "box_33_billing_provider_city", "SAN JOSE"},
        {{{line3, "SAN JOSE, CA 95112"}}, "box_33_billing_provider_state", "CA"},
        {{{line3, "CHICAGO,IL 60601"}}, "box_33_billing_provider_state", "IL"},
        {{{line3, "CHICAGO IL"}}, "box_33_billing_provider_zip", ""},
        {{{line3, "CHICAGO IL"}}, "box_33_billing_provider_city", "CHICAGO"},
        // Box 21 rows
        {{{dx_left, "E11"}, {dx_right, "9"}}, "box21_a_icd", "E11.9"},
        {{{dx_left, "E11.9"}, {dx_right, ""}}, "box21_a_icd", "E11.9"},
        {{{dx_left, "E11."}, {dx_right, "65"}}, "box21_a_icd", "E11.65"},
        {{{dx_left, "Z79"}, {dx_right, ".4"}}, "box21_a_icd", "Z79.4"},
        {{{dx_left, " I10 "}}, "_21_dx_a", "I10"},
        {{{"_21_dx_a", "E11"}, {"_21_dx_a2", "9"}}, "_21_dx_a", "E11.9"},
        // pairs of check boxes
        {{{"page1_0_3_patients_sex_m", "X"}, {"page1_0_3_patients_sex_f", ""}}, "box3_patient_sex", "M"},
        {{{"page1_0_3_patients_sex_m", ""}, {"page1_0_3_patients_sex_f", "x"}}, "box3_sex", "F"},
        {{{"page1_0_3_patients_sex_m", ""}, {"page1_0_3_patients_sex_f", ""}}, "box3_sex", ""},
        {{{"_10a_employment_yes", "X"}}, "box10a_employment_related", "Y"},
        {{{"page1_0_1_medicare", "X"}}, "box1_insurance_type", "Medicare"},
        {{{"page1_0_6_patient_relationship_to_insured_self", "X"}}, "box6_relationship_code", "18"},
        {{{"page1_0_25_ssn_checkbox", "X"}}, "box25_id_type", "SSN"},
        // a JSON value that is not text counts as its text
        {{{dollars, 150}, {cents, "00"}}, "box28_total_charge", "150.00"},
        {{{"page1_0_1_medicare", true}}, "box1_medicare", "X"},
    };
    // The message adds the row's data, since many rows share a key and the key alone would not say
    // which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(ClaimFieldReader(c.data).value(c.key), c.expected) << c.key << " from " << c.data.dump();
}

TEST(ClaimFieldReader, ToleratesDataThatIsNoMap)
{
    // A null, an array and a plain string: none has members to look up by key, so the reader must
    // give an empty text instead of letting the lookup throw.
    for (const Json& data : {Json(), Json::array({1, 2}), Json("text")}) {
        const ClaimFieldReader reader(data);
        EXPECT_EQ(reader.value("box28_total_charge"), "");
        // raw() is a separate way into the data and has to hold to the same rule as value().
        EXPECT_EQ(reader.raw("box28_total_charge"), "");
    }
}

TEST(BoxFieldTable, DescribesEveryFormWidgetOnceAndBindsNoKeyTwice)
{
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // keys concerned.
    EXPECT_EQ(BoxFieldTable::conflicts(), std::vector<std::string>{});
    // The table has four cells more than the widget map. With the size fixed, the lookups below
    // show that each widget has a cell of its own and that no further ones slip in.
    EXPECT_EQ(BoxFieldTable::cells().size(), PdfFieldMap::all().size() + 4);
    for (const auto& [form_id, position] : PdfFieldMap::all()) {
        const BoxCell* cell = BoxFieldTable::cell(form_id);
        // ASSERT because the next line dereferences the pointer.
        ASSERT_NE(cell, nullptr) << form_id;
        // Finding a cell is not enough: it must carry the very id that was asked for, so two
        // widgets that shared one cell would fail here.
        EXPECT_EQ(cell->form_id, form_id);
    }
    for (const auto& field : FieldCatalogue::CMS1500_FIELDS()) {
        // cell() accepts catalogue ids as well as form ids, and this loop makes the same check
        // from that side: each catalogue field must lead to a cell that names it.
        const BoxCell* cell = BoxFieldTable::cell(field.id);
        ASSERT_NE(cell, nullptr) << field.id;
        EXPECT_EQ(cell->catalogue_id, field.id);
    }
    // Every key the table lists must resolve, or a reader that relies on the list would meet a
    // null binding.
    for (const auto& key : BoxFieldTable::keys())
        EXPECT_NE(BoxFieldTable::binding(key), nullptr) << key;
}
