/*
 * Checks the table that maps form field ids to a rectangle and a widget type, read through the
 * static PdfFieldMap::find and PdfFieldMap::all. One test compares sample rows exactly, one
 * follows a single column down the six service lines, and the last fixes the table's size and its
 * set of checkboxes. The two lists of ids below are the reference data, so a deliberate change of
 * the table has to be made in both places. No state is shared between the tests and they can run
 * in any order.
 */
#include "form/PdfFieldMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected row. The members correspond to those of PdfFieldPosition, and the id doubles as the
// failure message.
struct Row {
    const char* id;
    int x, y, width, height;
    const char* type;
};

// Rows stated for the blank form and its fallback table.
const Row kGivenRows[] = {
    {"page1_0_1_medicare", 18, 108, 10, 10, "checkbox"},
    {"page1_0_1a_insureds_id", 374, 104, 210, 15, "text_field"},
    {"page1_0_2_patient_s_name_last_first_middle_initial", 22, 128, 199, 14, "text_field"},
    {"page1_0_3_patients_birth_date_mm_dd_ccyy", 232, 131, 72, 11, "text_field"},
    {"page1_0_24a_1_dates_of_service_from_mm_dd_yy", 19, 538, 59, 12, "text_field"},
    {"page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs", 191, 538, 50, 12, "text_field"},
    {"page1_0_24j_1_provider_id_rendering_npi", 498, 540, 84, 10, "text_field"},
    {"page1_0_service_line_1", 20, 526, 454, 12, "text_field"},
    {"page1_0_28_total_charges_dollars", 379, 682, 48, 12, "text_field"},
    {"page1_0_33a_npi", 377, 742, 71, 12, "text_field"},
    {"page1_0_34_mailing_address_1", 368, 8, 199, 15, "text_field"},
    // Catalogue rows that share a widget's rectangle.
    {"page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a", 31,
     463, 24, 15, "text_field"},
    {"page1_0_33b_2_other_id_number", 461, 742, 122, 12, "text_field"},
};

// These are 37 distinct ids, the same number the last test counts in the table. Together the two
// checks fix the exact set: an extra checkbox breaks the count, and a swapped one breaks the
// lookup.
const char* const kCheckBoxes[] = {
    "page1_0_1_champva", "page1_0_1_feca_blk_lung", "page1_0_1_group_health_plan", "page1_0_1_medicaid",
    "page1_0_1_medicare", "page1_0_1_other", "page1_0_1_tricare_champus", "page1_0_3_patients_sex_f",
    "page1_0_3_patients_sex_m", "page1_0_6_patient_relationship_to_insured_child",
    "page1_0_6_patient_relationship_to_insured_other", "page1_0_6_patient_relationship_to_insured_self",
    "page1_0_6_patient_relationship_to_insured_spouse", "page1_0_8_patient_status_employed",
    "page1_0_8_patient_status_full_time", "page1_0_8_patient_status_married", "page1_0_8_patient_status_other",
    "page1_0_8_patient_status_part_time", "page1_0_8_patient_status_single", "page1_0_9b_other_insureds_sex_f",
    "page1_0_9b_other_insureds_sex_m", "page1_0_10a_employment_no", "page1_0_10a_employment_yes",
    "page1_0_10b_auto_accident_no", "page1_0_10b_auto_accident_yes", "page1_0_10c_other_accident_no",
    "page1_0_10c_other_accident_yes", "page1_0_11a_insureds_sex_f_2", "page1_0_11a_insureds_sex_m_2",
    "page1_0_11d_is_there_another_health_benefit_plan_no_4", "page1_0_11d_is_there_another_health_benefit_plan_yes_4",
    "page1_0_20_outside_lab_no_5", "page1_0_20_outside_lab_yes_5", "page1_0_25_ein_checkbox",
    "page1_0_25_ssn_checkbox", "page1_0_27_accept_assignment_for_govt_claims_see_back_no",
    "page1_0_27_accept_assignment_for_govt_claims_see_back_yes",
};

TEST(PdfFieldMap, HoldsTheGivenRows)
{
    for (const Row& row : kGivenRows) {
        const PdfFieldPosition* p = PdfFieldMap::find(row.id);
        // A missing id has to stop the test here, because the following lines read through the
        // pointer.
        ASSERT_NE(p, nullptr) << row.id;
        EXPECT_EQ(p->x, row.x) << row.id;
        EXPECT_EQ(p->y, row.y) << row.id;
        EXPECT_EQ(p->width, row.width) << row.id;
        EXPECT_EQ(p->height, row.height) << row.id;
        // The types are C strings, so they are compared by their characters and not by address.
        EXPECT_STREQ(p->type, row.type) << row.id;
    }
}

TEST(PdfFieldMap, ServiceLineDatesStepDownThePage)
{
    // The lines are 24 apart except the last step, 634 to 659, which is 25. A formula with a fixed
    // step would miss line six, so the positions are listed.
    const int expected_y[] = {538, 562, 586, 610, 634, 659};
    for (int line = 1; line <= 6; ++line) {
        const std::string id = "page1_0_24a_" + std::to_string(line) + "_dates_of_service_from_mm_dd_yy";
        const PdfFieldPosition* p = PdfFieldMap::find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->x, 19);
        EXPECT_EQ(p->y, expected_y[line - 1]) << id;
        // Width and height may differ by one between lines, so a range is accepted here while x
        // and y must be exact.
        EXPECT_GE(p->width, 59);
        EXPECT_LE(p->width, 60);
        EXPECT_GE(p->height, 11);
        EXPECT_LE(p->height, 12);
    }
}

TEST(PdfFieldMap, HasThirtySevenCheckBoxesAndTheRestText)
{
    ASSERT_EQ(PdfFieldMap::all().size(), 225u);
    int check_boxes = 0;
    for (const auto& entry : PdfFieldMap::all()) {
        const std::string type = entry.second.type;
        EXPECT_TRUE(type == "checkbox" || type == "text_field") << entry.first;
        // The comparison adds 1 for a checkbox and 0 for a text field.
        check_boxes += type == "checkbox";
    }
    EXPECT_EQ(check_boxes, 37);
    for (const char* id : kCheckBoxes) {
        const PdfFieldPosition* p = PdfFieldMap::find(id);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_STREQ(p->type, "checkbox") << id;
    }
    // An id the table lacks gives a null pointer, not a default position.
    EXPECT_EQ(PdfFieldMap::find("page1_0_header_carrier_name"), nullptr);
}

} // namespace
