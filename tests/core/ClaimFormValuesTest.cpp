/*
 * Checks the way from a stored claim into the inputs of a form and back into storage.
 * ClaimFormValues::values_for_inputs takes the claim and the ids of the form's inputs and returns
 * values under those ids; merged_for_save later puts the form's values over the stored claim.
 * ClaimFieldReader serves as the judge of the round trip, since the same question must get the
 * same answer before and after. The last two tests cover the helpers for split diagnosis codes and
 * for typed dates.
 */
#include "form/ClaimFieldReader.h"
#include "form/FieldCatalogue.h"
#include "form/PdfFieldMap.h"
#include "records/ClaimFormValues.h"
#include "records/DiagnosisCells.h"
#include "form/CalendarDate.h"

#include <gtest/gtest.h>

namespace {

// These are the PDF form's ids, the ones a saved claim is written under. Keys starting with "_" in
// the tests below are the catalogue's or the readers' names for the same boxes.
const char* const kBox2 = "page1_0_2_patient_s_name_last_first_middle_initial";
const char* const kTotalDollars = "page1_0_28_total_charges_dollars";
const char* const kTotalCents = "page1_0_28_total_charges_cents";
const char* const kLine1Cpt = "page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs";
const char* const kRow1Left =
    "page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a";
const char* const kRow1Right =
    "page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b";

// The ids of the form's inputs, as the form lays them: every box field but the mailing block.
std::vector<std::string> form_input_ids()
{
    std::vector<std::string> ids;
    // Taking the ids from PdfFieldMap keeps the tests in step with the form: a box added to the
    // map becomes an input here as well.
    for (const auto& entry : PdfFieldMap::all())
        if (entry.first.find("mailing_address") == std::string::npos)
            ids.push_back(entry.first);
    return ids;
}

// A missing key and a value that is not text both give an empty string. Tests that care whether an
// id is present or holds a boolean therefore look at the JSON itself.
std::string text_at(const Json& values, const char* id)
{
    const auto it = values.find(id);
    return it == values.end() || !it->is_string() ? std::string() : it->get<std::string>();
}

} // namespace

// A claim stored under the readers' keys opens with its values in the form's boxes, taken apart
// where the form splits a box.
TEST(ClaimFormValuesTest, ReaderKeysFillTheFormsBoxes)
{
    // The claim mixes spellings, and several boxes need converting: the amount has a dollar sign,
    // a comma and one decimal, the sex is in lower case, the two phone numbers are punctuated
    // differently, and one service date comes as three separate parts.
    const Json data = {
        {"_2_patient_s_name", "Doe, Jane"},
        {"_28_total_dollars", "150"},
        {"_28_total_cents", "00"},
        {"box24d_cpt_1", "99213"},
        {"box24d_cpt_2", "93000"},
        {"box29_amount_paid", "$1,250.5"},
        {"_21_dx_a", "E11.9"},
        {"box3_patient_sex", "f"},
        {"box4_insured_last_name", "Roe"},
        {"box4_insured_first_name", "Ann"},
        {"box33_billing_city", "Springfield"},
        {"box33_billing_state", "IL"},
        {"box33_billing_zip", "62704"},
        {"box5_patient_phone", "(555) 123-4567"},
        {"box7_insured_phone", "555.987.6543"},
        {"box24a_dos_from_1", "03/07/2026"},
        {"box_24a_dos_from_2_mm", "04"},
        {"box_24a_dos_from_2_dd", "15"},
        {"box_24a_dos_from_2_yy", "26"},
        {"box10b_auto_accident", "N"},
        {"notes", "not a box"},
    };
    const Json values = ClaimFormValues::values_for_inputs(data, form_input_ids());
    // Worked results: "$1,250.5" is split into 1250 and 50, "555.987.6543" into 555 and 987-6543,
    // and the parts 04, 15 and 26 become one spaced date. City, state and ZIP go the other way and
    // are joined into a single line.
    const std::pair<const char*, const char*> expected[] = {
        {kBox2, "Doe, Jane"},
        {kTotalDollars, "150"},
        {kTotalCents, "00"},
        {kLine1Cpt, "99213"},
        {"page1_0_24d_2_procedures_services_or_supplies_cpt_hcpcs", "93000"},
        {"page1_0_29_amount_paid_charges_dollars", "1250"},
        {"page1_0_29_amount_paid_charges_cents", "50"},
        {kRow1Left, "E11"},
        {kRow1Right, "9"},
        {"page1_0_3_patients_sex_f", "X"},
        {"page1_0_4_insureds_name_last_first_middle_initial", "Roe, Ann"},
        {"page1_0_33_billing_provider_info_line3", "Springfield, IL 62704"},
        {"page1_0_5_patients_phone_area_code", "555"},
        {"page1_0_5_patients_phone_number", "123-4567"},
        {"page1_0_7_insureds_phone_area_code", "555"},
        {"page1_0_7_insureds_phone_number", "987-6543"},
        {"page1_0_24a_1_dates_of_service_from_mm_dd_yy", "   03     07     26"},
        {"page1_0_24a_2_dates_of_service_from_mm_dd_yy", "   04     15     26"},
        {"page1_0_10b_auto_accident_no", "X"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(text_at(values, id), text) << id;
    // The unticked half of a pair gets no entry at all. text_at() would show an empty string for a
    // blank entry too, so presence is checked directly.
    EXPECT_FALSE(values.contains("page1_0_3_patients_sex_m"));
    EXPECT_FALSE(values.contains("page1_0_10b_auto_accident_yes"));
    EXPECT_FALSE(values.contains("notes"));

    // What the form then saves reads back as the claim read before (values already in the
    // readers' own form: "$1,250.5" and "f" come back as "1250.50" and "F").
    Json saved = Json::object();
    // Plays the part of the form being saved: every input is written, blank ones included, so the
    // reader also has to cope with empty cells around the filled ones.
    for (const std::string& id : form_input_ids())
        saved[id] = text_at(values, id.c_str());
    const ClaimFieldReader before(data);
    const ClaimFieldReader after(saved);
    // Box 28 shows the idea: before, 150.00 is composed from the catalogue's two cells, and
    // afterwards from the form's two cells.
    for (const char* key : {"_2_patient_s_name", "box28_total_charge", "box24d_cpt_1", "_21_dx_a",
                            "box4_insured_last_name", "box33_billing_zip",
                            "box5_patient_phone", "box24a_dos_from_1", "box10b_auto_accident"})
        EXPECT_EQ(after.value(key), before.value(key)) << key;
}

// A value stored under the input's own id comes before one stored under another key of the same
// box, and it is passed on with its JSON type, so true stays true and does not become "X".
TEST(ClaimFormValuesTest, OwnValuesWinAndKeepTheirType)
{
    const Json data = {
        {kBox2, "Form, Own"},
        {"_2_patient_s_name", "Other, Key"},
        {"page1_0_3_patients_sex_m", true},
        {"box3_patient_sex", "F"},
        {kLine1Cpt, ""},
        {"box24d_cpt_1", "99213"},
        {"page1_0_19_reserved_for_local_use", ""},
    };
    const Json values = ClaimFormValues::values_for_inputs(data, form_input_ids());
    EXPECT_EQ(values[kBox2], Json("Form, Own"));
    EXPECT_EQ(values["page1_0_3_patients_sex_m"], Json(true));
    // The choice is made for each cell by itself. The F cell has no value of its own and takes the
    // tick from "box3_patient_sex", even though the M cell is already set.
    EXPECT_EQ(values["page1_0_3_patients_sex_f"], Json("X"));
    EXPECT_EQ(values[kLine1Cpt], Json("99213")); // a blank own value gives way
    // Nothing else in the claim speaks for this box, so its own blank value is kept.
    EXPECT_EQ(values["page1_0_19_reserved_for_local_use"], Json(""));
}

// A form working from the catalogue reads a claim the PDF form saved, and the other way round.
TEST(ClaimFormValuesTest, CatalogueAndFormIdsMeetThroughTheirBox)
{
    std::vector<std::string> catalogue_ids;
    for (const auto& field : FieldCatalogue::CMS1500_FIELDS())
        catalogue_ids.push_back(field.id);
    const Json form_saved = {{kBox2, "Doe, John"}, {kTotalDollars, "75"}};
    // The ids passed in decide the keys that come out; the stored form ids serve only to find the
    // box. The opposite direction appears in the first test, where "_28_total_dollars" fills the
    // form's dollars cell.
    const Json values = ClaimFormValues::values_for_inputs(form_saved, catalogue_ids);
    EXPECT_EQ(values["_2_patient_s_name"], Json("Doe, John"));
    EXPECT_EQ(values["_28_total_dollars"], Json("75"));
}

// Saving over a claim writes the form's ids first, drops every stored key of a box the form
// holds, and keeps keys of no box and of boxes the form has no input for.
TEST(ClaimFormValuesTest, SavingDropsOnlyKeysOfBoxesTheFormHolds)
{
    const Json stored = {
        {"notes", "keep me"},
        {"_2_patient_s_name", "Doe, Jane"},
        {"box28_total_charge", "150.00"},
        {"box24d_cpt_1", "99213"},
        {"page1_0_34_mailing_address_1", "PO Box 1"},
        {"box2_patient_last_name", "Doe"},
        {"custom_flag", true},
    };
    // Nearly every input is blank here. A blank still counts as the form's word on its box, so the
    // stored 150.00 and 99213 must go and not reappear after the save.
    Json form = Json::object();
    for (const std::string& id : form_input_ids())
        form[id] = "";
    form[kBox2] = "Doe, Jane Q";
    const Json merged = ClaimFormValues::merged_for_save(stored, form);
    // Of the seven stored keys, four belong to boxes the form holds and are dropped, which leaves
    // three.
    EXPECT_EQ(merged.size(), form.size() + 3);
    EXPECT_EQ(merged[kBox2], Json("Doe, Jane Q"));
    // Reading by position relies on Json keeping the order of insertion; with sorted keys
    // "custom_flag" would come first. The kept keys follow the form's values in their stored
    // order.
    auto it = merged.begin();
    std::advance(it, form.size());
    EXPECT_EQ(it.key(), "notes");
    EXPECT_EQ((++it).key(), "page1_0_34_mailing_address_1");
    EXPECT_EQ((++it).key(), "custom_flag");
    for (const char* dropped : {"_2_patient_s_name", "box28_total_charge", "box24d_cpt_1", "box2_patient_last_name"})
        EXPECT_FALSE(merged.contains(dropped)) << dropped;

    // A form of few boxes keeps what it cannot hold: Box 28 has only its dollars cell here.
    const Json partial = ClaimFormValues::merged_for_save(stored, {{kTotalDollars, "200"}});
    EXPECT_TRUE(partial.contains("box28_total_charge"));
    // This small form has no input for Box 2, so the stored name stays, while the full form above
    // replaced it.
    EXPECT_TRUE(partial.contains("_2_patient_s_name"));
}

TEST(DiagnosisCellsTest, SplitsAtThePointAndFindsTheRow)
{
    // Blanks around the code are dropped before the split. A point at the end gives an empty right
    // half, while a code without a point, or with nothing before it, gives no result, so callers
    // have to test the result before using it.
    const auto split = DiagnosisCells::split(" E11.9 ");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->left, "E11");
    EXPECT_EQ(split->right, "9");
    EXPECT_EQ(DiagnosisCells::split("E11.")->right, "");
    EXPECT_FALSE(DiagnosisCells::split("E11"));
    EXPECT_FALSE(DiagnosisCells::split(".9"));

    // The row is found from its right-hand cell here, and the answer names both cells. Catalogue
    // ids have rows of their own, and a cell outside Box 21 has none.
    const auto row = DiagnosisCells::row_of(kRow1Right);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->left, kRow1Left);
    EXPECT_EQ(row->right, kRow1Right);
    EXPECT_EQ(DiagnosisCells::row_of("_21_dx_d")->right, "_21_dx_d2");
    EXPECT_FALSE(DiagnosisCells::row_of(kBox2));
}

// Typed text may have a two-digit year, unlike in CalendarDate::from_text, which refuses it.
// Without separators, six or eight digits are needed, so "0307" is no date. Impossible days and
// incomplete dates give an invalid QDate, which compares equal to QDate().
TEST(SpacedDateTest, ReadsTypedDates)
{
    const std::pair<const char*, QDate> cases[] = {
        {"030726", QDate(2026, 3, 7)},   {"03072026", QDate(2026, 3, 7)}, {"3/7/26", QDate(2026, 3, 7)},
        {"03-07-2026", QDate(2026, 3, 7)}, {"03 07 26", QDate(2026, 3, 7)}, {"   03     07     26", QDate(2026, 3, 7)},
        {"02/30/26", QDate()},           {"0307", QDate()},               {"3/7", QDate()},
        {"ab/cd/26", QDate()},           {"", QDate()},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(CalendarDate::from_typed(text), date) << text;
    EXPECT_EQ(CalendarDate::spaced("page1_0_24a_6_dates_of_service_to_mm_dd_yy", QDate(2026, 12, 15)),
              QString("   12     15     26"));
    // The line number and the "to" side make no difference, but a date in another box, such as Box
    // 31, is not a service date.
    EXPECT_TRUE(CalendarDate::is_service_date("page1_0_24a_6_dates_of_service_to_mm_dd_yy"));
    EXPECT_FALSE(CalendarDate::is_service_date("page1_0_31_date"));
}
