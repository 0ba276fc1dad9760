/*
 * Builds, once per process, the index that turns a claim key into the form cells it stands for.
 * Two literal tables feed it: Table's constructor expands the rows into a fixed list of cells,
 * then binds each cell's own ids, then the extra names, and last the composed values. The order
 * matters, since later steps point into the cell list and may take over an id bound earlier.
 * Lookups answer from hash maps, and contradictions between rows are collected as text instead of
 * stopping the build.
 */
#include "form/BoxFieldTable.h"

#include "form/HeaderCarrierFields.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <unordered_map>

// How the table is used
// ---------------------
// A claim holds its values under the keys the form wrote: form ids ("page1_0_33a_npi"), or
// catalogue ids ("_33a_npi") when the form worked from the fixed catalogue. The code that reads
// claims asks for other names: the scrubber for "_33a_billing_npi", the 837P export for
// "_33_billing_provider_name" and the writer for "box33a_billing_npi", the receivables, reports
// and assistant for "box28_total_charge", "box24f_1_charges" and the like. ClaimFieldReader
// answers all of them from this table:
//
// - CELLS lists every box field of the form once: its form id, its catalogue id (empty where the
//   catalogue has no entry) and the reader keys that mean exactly that cell's text. "{n}" in a
//   row stands for the service line 1 to 6.
// - VALUES lists the reader keys whose value is made from one or more cells: amounts split into
//   dollars and cents, the parts of a name or of a city/state/ZIP line, dates spaced for the
//   printed cells, the M/F or Yes/No pairs of check boxes, a Box 21 row's two cells.
//
// A key is bound once. A key that the data holds itself (claims imported with box keys) is
// answered from the data first; only a catalogue id that readers also use as the name of a
// composed box (the Box 21 rows, the Box 3 birth date) is always composed from its cells.
// Where a key ends up in an 837P element that must carry an NPI it is bound to the NPI box
// (17b, the NPI half of 24J, 32a, 33a), whatever other id its name suggests.

namespace {

// One form cell, or six when form_id holds {n}. The pointers refer to string literals, so a row
// owns no text; Table copies what it keeps into std::string.
struct CellRow {
    const char* form_id;
    // Copied as written, with no line number put in for {n}. A service-line row therefore leaves
    // it empty: one id repeated for six lines would be reported as a duplicate.
    const char* catalogue_id;
    std::vector<const char*> keys;
};

// One composed value. If one of its cells is unknown the whole row is left out, so no binding is
// built from part of its cells.
struct ValueRow {
    BoxValue kind;
    // Order counts, because the binding keeps it: dollars before cents, area code before number,
    // left diagnosis cell before right. Catalogue ids are refused here by cell_for.
    std::vector<const char*> cells; // form ids
    std::vector<const char*> keys;
    // Runs parallel to cells: in the Box 6 row the third cell, child, goes with the third code,
    // 19. Adding or moving a cell means doing the same to its code.
    std::vector<const char*> codes; // Choice only
};

// Row order fixes the cell numbers, and with them the slots, after the header carrier cells. A row
// added in the middle shifts the slots of the cells behind it, so slot numbers should not be
// stored between program versions. Form ids are compared byte for byte, so odd spellings such as
// "parient" must stay as they are. Cells like the Box 28 dollars and cents have no extra keys here
// because value_rows names their combined amount.
const std::vector<CellRow>& cell_rows()
{
    static const std::vector<CellRow> rows = {
        // Box 1
        {"page1_0_1_medicare", "_1_medicare", {"box1_medicare", "box_1_medicare"}},
        {"page1_0_1_medicaid", "_1_medicaid", {"box1_medicaid", "box_1_medicaid"}},
        {"page1_0_1_tricare_champus", "_1_tricare_champus", {"_1_tricare", "box1_tricare", "box_1_tricare"}},
        {"page1_0_1_champva", "_1_champva", {"box1_champva", "box_1_champva"}},
        {"page1_0_1_group_health_plan", "_1_group_health_plan",
         {"_1_group_health", "box1_group_health", "box1_group_health_plan", "box_1_group_health_plan"}},
        {"page1_0_1_feca_blk_lung", "_1_feca_blk_lung", {"_1_feca", "box1_feca", "box1_feca_blk_lung", "box_1_feca"}},
        {"page1_0_1_other", "_1_other", {"box1_other", "box_1_other"}},
        {"page1_0_1a_insureds_id", "_1a_insureds_id",
         {"_1a_insured_id", "_1a_insured_s_id", "box1a_insured_id", "box_1a_insured_id"}},
        // Box 2 to 4
        {"page1_0_2_patient_s_name_last_first_middle_initial", "_2_patient_s_name",
         {"_2_patient_name", "box2_patient_name", "box_2_patient_name", "page1_0__2_patient_s_name",
          "page1_0_2_patient_s_name", "page1_0__2_patient_s_name_last_first_middle_initial",
          "_2_patient_s_name_last_first_middle_initial"}},
        {"page1_0_3_patients_birth_date_mm_dd_ccyy", "_3_patients_birth_date", {}},
        {"page1_0_3_patients_sex_m", "_3_patients_sex_m", {"_3_patient_sex_m", "_3_sex_m", "box3_sex_m"}},
        {"page1_0_3_patients_sex_f", "_3_patients_sex_f", {"_3_patient_sex_f", "_3_sex_f", "box3_sex_f"}},
        {"page1_0_4_insureds_name_last_first_middle_initial", "_4_insureds_name",
         {"box4_insured_name", "box_4_insured_name"}},
        // Box 5
        {"page1_0_5_patients_address_no_street", "_5_patients_address",
         {"_5_patient_address", "_5_patient_s_address", "box_5_address", "box5_patient_address", "box5_address"}},
        {"page1_0_5_patients_city", "_5_patients_city",
         {"_5_patient_city", "_5_city", "box_5_city", "box5_patient_city", "box5_city"}},
        {"page1_0_5_patients_state", "_5_patients_state",
         {"_5_patient_state", "_5_state", "box_5_state", "box5_state", "box5_patient_state"}},
        {"page1_0_5_patients_zip_code", "_5_patients_zip_code",
         {"_5_patient_zip", "_5_zip_code", "box_5_zip", "box5_zip", "box5_patient_zip"}},
        {"page1_0_5_patients_phone_area_code", "_5_patients_phone_area", {}},
        {"page1_0_5_patients_phone_number", "_5_patients_phone_number", {}},
        // Box 6
        {"page1_0_6_patient_relationship_to_insured_self", "_6_self", {"box6_self"}},
        {"page1_0_6_patient_relationship_to_insured_spouse", "_6_spouse", {"box6_spouse"}},
        {"page1_0_6_patient_relationship_to_insured_child", "_6_child", {"box6_child"}},
        {"page1_0_6_patient_relationship_to_insured_other", "_6_other", {"box6_other"}},
        // Box 7
        {"page1_0_7_insureds_address_no_street", "_7_insureds_address", {"box7_insured_address", "box_7_address"}},
        {"page1_0_7_insureds_city", "_7_insureds_city", {"box7_insured_city", "box_7_city"}},
        {"page1_0_7_insureds_state", "_7_insureds_state", {"box7_insured_state", "box_7_state"}},
        {"page1_0_7_insureds_zip_code", "_7_insureds_zip", {"box7_insured_zip", "box_7_zip"}},
        {"page1_0_7_insureds_phone_area_code", "_7_insureds_phone_area", {}},
        {"page1_0_7_insureds_phone_number", "_7_insureds_phone", {}},
        // Box 8
        {"page1_0_8_patient_status_single", "_8_single", {"box8_single"}},
        {"page1_0_8_patient_status_married", "_8_married", {"box8_married"}},
        {"page1_0_8_patient_status_other", "_8_other", {"box8_other"}},
        {"page1_0_8_patient_status_employed", "_8_employed", {"box8_employed"}},
        {"page1_0_8_patient_status_full_time", "_8_ft_student", {"box8_full_time_student"}},
        {"page1_0_8_patient_status_part_time", "_8_pt_student", {"box8_part_time_student"}},
        // Box 9
        {"page1_0_9_other_insureds_name", "_9_other_insureds_name",
         {"box9_other_insured_name", "box_9_other_insured_name"}},
        {"page1_0_9a_other_insureds_policy_or_group_number", "_9a_policy",
         {"box9a_other_insured_policy", "box_9a_other_insured_policy"}},
        {"page1_0_9b_other_insureds_date_of_birth_mm_dd_ccyy", "", {}},
        {"page1_0_9b_other_insureds_sex_m", "", {"box9b_other_insured_sex_m"}},
        {"page1_0_9b_other_insureds_sex_f", "", {"box9b_other_insured_sex_f"}},
        {"page1_0_9c_employers_name_or_school_name", "_9c_employer", {"box9c_employer_name"}},
        {"page1_0_9d_other_insurance_plan_name_or_program_name", "_9d_plan_name",
         {"box9d_other_insurance_plan", "box9d_other_insurance_plan_name", "box_9d_other_plan_name"}},
        // Box 10
        {"page1_0_10a_employment_yes", "_10a_employment_yes", {"box10a_employment_yes"}},
        {"page1_0_10a_employment_no", "_10a_employment_no", {"box10a_employment_no"}},
        {"page1_0_10b_auto_accident_yes", "_10b_auto_yes", {"box10b_auto_accident_yes"}},
        {"page1_0_10b_auto_accident_no", "_10b_auto_no", {"box10b_auto_accident_no"}},
        {"page1_0_10c_other_accident_yes", "_10c_other_yes", {"box10c_other_accident_yes"}},
        {"page1_0_10c_other_accident_no", "_10c_other_no", {"box10c_other_accident_no"}},
        {"page1_0_10_place_state", "_10_place_state", {"box10b_auto_accident_state", "box10_place_state"}},
        {"page1_0_10d_reserved_for_local_use", "_10d_reserved", {"box10d_claim_codes", "box10d_reserved"}},
        // Box 11
        {"page1_0_11_insureds_policy_group", "_11_insureds_policy",
         {"_11_insured_s_policy_group_or_feca_number", "box11_insured_policy", "box_11_group_number",
          "box11_group_number"}},
        {"page1_0_11a_insureds_date_of_birth_mm_dd_ccyy", "_11a_insureds_dob", {}},
        {"page1_0_11a_insureds_sex_m_2", "_11a_sex_m", {"box11a_insured_sex_m"}},
        {"page1_0_11a_insureds_sex_f_2", "_11a_sex_f", {"box11a_insured_sex_f"}},
        {"page1_0_11b_employer_name_or_school", "_11b_employer", {"box11b_employer_name"}},
        {"page1_0_11c_insureds_insurance_plan_name", "_11c_plan_name",
         {"_11c_insurance_plan_name", "box11c_plan_name", "box_11c_plan_name", "box11c_insurance_plan_name",
          "box11c_insurance_plan"}},
        {"page1_0_11d_is_there_another_health_benefit_plan_yes_4", "_11d_other_plan_yes", {"box11d_other_plan_yes"}},
        {"page1_0_11d_is_there_another_health_benefit_plan_no_4", "_11d_other_plan_no", {"box11d_other_plan_no"}},
        // Box 12 and 13
        {"page1_0_12_patients_or_authorized_persons_signature_i_authorize_signed", "_12_patient_signature",
         {"box12_patient_signature", "box_12_patient_signature"}},
        {"page1_0_12_patients_or_authorized_persons_signature_i_authorize_date", "_12_date", {}},
        {"page1_0_13_insureds_or_authorized_persons_signature_i_authorize", "_13_insured_signature",
         {"box13_insured_signature"}},
        // Box 14 to 16
        {"page1_0_14_first_date_of_current_illness_symptom_or_injury_accident_or_pregnancy_lmp_mm_dd_yy",
         "_14_date_illness", {}},
        {"page1_0_15_if_patient_has_had_same_or_similar_illness_give_first_date_mm_dd_yy", "_15_other_date", {}},
        {"page1_0_16_dates_parient_unable_to_work_in_current_occupation_from_mm_dd_yy", "_16_unable_from", {}},
        {"page1_0_16_dates_parient_unable_to_work_in_current_occupation_to_mm_dd_yy", "_16_unable_to", {}},
        // Box 17. Every referring-provider id that the 837P sends with the NPI qualifier is bound to 17b.
        {"page1_0_17_name_of_referring_provider_or_other_source", "_17_referring_name",
         {"_17_name_of_referring_provider", "box17_referring_name", "box17_name", "box_17_referring_name"}},
        {"page1_0_17a_name_of_referring_provider_or_other_source", "_17a_qual", {"box17a_qualifier"}},
        {"page1_0_17a_non_npi_id_number", "_17a_id", {"box17a_non_npi_id"}},
        {"page1_0_17b_name_of_referring_provider_or_other_source_npi", "_17b_npi",
         {"box17b_referring_npi", "box17b_npi", "box_17b_npi", "_17a_id_number_of_referring_provider",
          "box17a_other_id", "box17a_referring_id"}},
        // Box 18 to 20
        {"page1_0_18_hospitalizaion_dates_related_to_current_services_from_mm_dd_yy", "_18_hosp_from", {}},
        {"page1_0_18_hospitalizaion_dates_related_to_current_services_to_mm_dd_yy", "_18_hosp_to", {}},
        {"page1_0_19_reserved_for_local_use", "_19_additional_info",
         {"box19_additional_info", "box19_additional_claim_info"}},
        {"page1_0_20_outside_lab_yes_5", "_20_outside_lab_yes", {"box20_outside_lab_yes"}},
        {"page1_0_20_outside_lab_no_5", "_20_outside_lab_no", {"box20_outside_lab_no"}},
        {"page1_0_20_outside_lab_charges_dollars", "_20_charges_dollars", {}},
        {"page1_0_20_outside_lab_charges_cents", "_20_charges_cents", {}},
        // Box 21: four rows of a left and a right cell; the row-4 left cell's id ends in "4b" too.
        {"page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a",
         "_21_dx_a", {}},
        {"page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b",
         "_21_dx_a2", {}},
        {"page1_0_21_2a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2a",
         "_21_dx_b", {}},
        {"page1_0_21_2b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2b",
         "_21_dx_b2", {}},
        {"page1_0_21_3a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_3a",
         "_21_dx_c", {}},
        {"page1_0_21_3b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_3b",
         "_21_dx_c2", {}},
        {"page1_0_21_4a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b",
         "_21_dx_d", {}},
        {"page1_0_21_4b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b",
         "_21_dx_d2", {}},
        // Box 22 and 23
        {"page1_0_22_medicaid_resubmission_code", "_22_resubmission_code",
         {"box22_resubmission_code", "box_22_resubmission_code"}},
        {"page1_0_22_medicaid_resubmission_original_ref_number", "_22_original_ref",
         {"box22_original_ref", "box22_original_ref_number"}},
        {"page1_0_23_prior_authorization_number", "_23_prior_auth",
         {"_23_prior_authorization_number", "box23_prior_auth", "box_23_prior_auth", "box23_prior_authorization"}},
        // Box 24, service line {n}
        {"page1_0_24a_{n}_dates_of_service_from_mm_dd_yy", "", {}},
        {"page1_0_24a_{n}_dates_of_service_to_mm_dd_yy", "", {}},
        {"page1_0_24b_{n}_place_of_service", "",
         {"_24_{n}_b_pos", "_24b_place_of_service_{n}", "box24b_pos_{n}", "box_24b_pos_{n}", "box24b_{n}_pos"}},
        {"page1_0_24c_{n}_emg", "", {"box24c_emg_{n}", "box24c_{n}_emg", "box_24c_emg_{n}"}},
        {"page1_0_24d_{n}_procedures_services_or_supplies_cpt_hcpcs", "",
         {"_24_{n}_d_cpt", "_24d_procedures_{n}", "box24d_cpt_{n}", "box_24d_cpt_{n}", "box24d_{n}_cpt_hcpcs",
          "box24d_{n}_cpt"}},
        // The single-modifier keys mean the first modifier cell.
        {"page1_0_24d_{n}_procedures_services_or_supplies_modifier_box1", "",
         {"_24d_modifier_{n}", "box24d_modifier_{n}", "box_24d_modifier_{n}", "box24d_mod_{n}",
          "box24d_{n}_modifier_a", "box24d_{n}_modifier"}},
        {"page1_0_24d_{n}_procedures_services_or_supplies_modifier_box2", "", {"box24d_{n}_modifier_b"}},
        {"page1_0_24d_{n}_procedures_services_or_supplies_modifier_box3", "", {"box24d_{n}_modifier_c"}},
        {"page1_0_24d_{n}_procedures_services_or_supplies_modifier_box4", "", {"box24d_{n}_modifier_d"}},
        {"page1_0_24e_{n}_diagnosis_pointer", "",
         {"_24_{n}_e_dx_pointer", "_24e_diagnosis_pointer_{n}", "box24e_diag_pointer_{n}", "box_24e_pointer_{n}",
          "box24e_{n}_diagnosis_pointer", "box24e_{n}_pointer"}},
        {"page1_0_24f_{n}_charges_dollars", "", {}},
        {"page1_0_24f_{n}_charges_cents", "", {}},
        {"page1_0_24g_{n}_days_or_units", "",
         {"_24_{n}_g_units", "_24g_days_units_{n}", "box24g_units_{n}", "box_24g_units_{n}", "box24g_{n}_units",
          "box24g_days_units_{n}"}},
        {"page1_0_24h_{n}_epsdt_family_plan", "", {"box24h_epsdt_{n}", "box24h_{n}_epsdt"}},
        {"page1_0_24i_{n}_id_qual", "", {"box24i_qual_{n}", "box24i_{n}_id_qual"}},
        {"page1_0_24j_{n}_provider_id_rendering", "", {"box24j_rendering_id_{n}", "box24j_{n}_rendering_id"}},
        {"page1_0_24j_{n}_provider_id_rendering_npi", "",
         {"_24_{n}_j_rendering_npi", "_24j_rendering_provider_id_{n}", "box24j_rendering_npi_{n}",
          "box_24j_npi_{n}", "box24j_{n}_rendering_npi", "box24j_1_rendering_npi_{n}"}},
        {"page1_0_service_line_{n}", "", {"box24_supplemental_{n}", "box24_{n}_supplemental"}},
        // Box 25 to 27
        {"page1_0_25_federal_tax_id_number_ssn_ein", "_25_federal_tax_id",
         {"box25_federal_tax_id", "box_25_federal_tax_id"}},
        {"page1_0_25_ssn_checkbox", "_25_ssn", {"box25_ssn"}},
        {"page1_0_25_ein_checkbox", "_25_ein", {"box25_ein"}},
        {"page1_0_26_patient_s_account_no", "_26_patient_account",
         {"_26_patient_s_account_no", "box26_patient_account", "box_26_patient_account", "box26_account_number"}},
        {"page1_0_27_accept_assignment_for_govt_claims_see_back_yes", "_27_accept_yes",
         {"_27_accept_assignment_yes", "box_27_accept_yes", "box27_accept_yes"}},
        {"page1_0_27_accept_assignment_for_govt_claims_see_back_no", "_27_accept_no",
         {"box_27_accept_no", "box27_accept_no"}},
        // Box 28 to 30
        {"page1_0_28_total_charges_dollars", "_28_total_dollars", {}},
        {"page1_0_28_total_charges_cents", "_28_total_cents", {}},
        {"page1_0_29_amount_paid_charges_dollars", "_29_paid_dollars", {}},
        {"page1_0_29_amount_paid_charges_cents", "_29_paid_cents", {}},
        {"page1_0_30_balance_due_charges_dollars", "_30_balance_dollars", {}},
        {"page1_0_30_balance_due_charges_cents", "_30_balance_cents", {}},
        // Box 31
        {"page1_0_31_signature_of_physician_or_supplier", "_31_signature", {"box31_signature", "box31_provider_signature"}},
        {"page1_0_31_date", "_31_date", {}},
        // Box 32: name, street, city/state/ZIP on three lines
        {"page1_0_32_service_facility_location_information_line1", "_32_facility_1",
         {"_32_service_facility_name", "box_32_facility_name", "box32_service_facility_name", "box32_facility_name"}},
        {"page1_0_32_service_facility_location_information_line2", "_32_facility_2",
         {"box32_service_facility_address", "box_32_facility_address"}},
        {"page1_0_32_service_facility_location_information_line3", "_32_facility_3",
         {"box32_service_facility_city_state_zip"}},
        {"page1_0_32a_npi", "_32a_npi", {"box32a_facility_npi", "box_32a_npi", "box32a_npi"}},
        {"page1_0_32b_other_id_number", "_32b_other", {"box32b_other_id", "box_32b_other_id"}},
        // Box 33: phone, then name, street, city/state/ZIP on three lines
        {"page1_0_33_billing_provider_phone_area_code", "_33_phone_area", {}},
        {"page1_0_33_billing_provider_phone_number", "_33_phone", {}},
        {"page1_0_33_billing_provider_info_line1", "_33_billing_1",
         {"_33_billing_provider_name", "box33_billing_name", "box_33_billing_provider_name",
          "box33_billing_provider_name"}},
        {"page1_0_33_billing_provider_info_line2", "_33_billing_2",
         {"_33_billing_provider_address", "box_33_billing_provider_address", "box33_billing_address",
          "box33_billing_provider_address"}},
        {"page1_0_33_billing_provider_info_line3", "_33_billing_3", {"box33_billing_city_state_zip"}},
        {"page1_0_33a_npi", "_33a_npi", {"_33a_billing_npi", "box33a_billing_npi", "box_33a_npi", "box33a_npi"}},
        {"page1_0_33b_2_other_id_number", "_33b_other",
         {"_33b_taxonomy", "box33b_other_id", "box_33b_other_id", "box33b_taxonomy"}},
        // The carrier block's own widgets; the form view lays its header carrier inputs there instead.
        {"page1_0_34_mailing_address_1", "", {}},
        {"page1_0_34_mailing_address_2", "", {}},
        {"page1_0_34_mailing_address_3", "", {}},
        {"page1_0_34_mailing_address_4", "", {}},
    };
    return rows;
}

const std::vector<ValueRow>& value_rows()
{
    // Some keys here are also catalogue ids: _21_dx_a to _21_dx_d and _3_patients_birth_date.
    // These rows are bound last and replace the plain one-cell binding; without the key in its
    // row, the id would mean the single cell again.
    static const std::vector<ValueRow> rows = {
        // Box 1
        {BoxValue::Choice,
         {"page1_0_1_medicare", "page1_0_1_medicaid", "page1_0_1_tricare_champus", "page1_0_1_champva",
          "page1_0_1_group_health_plan", "page1_0_1_feca_blk_lung", "page1_0_1_other"},
         {"box1_insurance_type"},
         {"Medicare", "Medicaid", "TRICARE", "CHAMPVA", "Group Health Plan", "FECA", "Other"}},
        // Box 2
        {BoxValue::PersonLast, {"page1_0_2_patient_s_name_last_first_middle_initial"},
         {"box2_patient_last_name", "box_2_patient_last_name"}, {}},
        {BoxValue::PersonFirst, {"page1_0_2_patient_s_name_last_first_middle_initial"},
         {"box2_patient_first_name", "box_2_patient_first_name"}, {}},
        {BoxValue::PersonMiddle, {"page1_0_2_patient_s_name_last_first_middle_initial"},
         {"box2_patient_middle_initial"}, {}},
        // Box 3
        {BoxValue::BirthDate, {"page1_0_3_patients_birth_date_mm_dd_ccyy"},
         {"_3_patient_dob", "_3_patients_birth_date", "box3_patient_dob", "box3_patient_birth_date",
          "box3_birth_date", "box3_dob"},
         {}},
        {BoxValue::Choice, {"page1_0_3_patients_sex_m", "page1_0_3_patients_sex_f"},
         {"box3_patient_sex", "box3_sex"}, {"M", "F"}},
        // Box 4
        {BoxValue::PersonLast, {"page1_0_4_insureds_name_last_first_middle_initial"}, {"box4_insured_last_name"}, {}},
        {BoxValue::PersonFirst, {"page1_0_4_insureds_name_last_first_middle_initial"}, {"box4_insured_first_name"}, {}},
        // Box 5
        {BoxValue::Phone, {"page1_0_5_patients_phone_area_code", "page1_0_5_patients_phone_number"},
         {"box5_patient_phone", "box_5_phone"}, {}},
        // Box 6: the 837P individual relationship codes
        {BoxValue::Choice,
         {"page1_0_6_patient_relationship_to_insured_self", "page1_0_6_patient_relationship_to_insured_spouse",
          "page1_0_6_patient_relationship_to_insured_child", "page1_0_6_patient_relationship_to_insured_other"},
         {"box6_relationship_code"}, {"18", "01", "19", "G8"}},
        // Box 7
        {BoxValue::Phone, {"page1_0_7_insureds_phone_area_code", "page1_0_7_insureds_phone_number"},
         {"box7_insured_phone"}, {}},
        // Box 9
        {BoxValue::BirthDate, {"page1_0_9b_other_insureds_date_of_birth_mm_dd_ccyy"}, {"box9b_other_insured_dob"}, {}},
        {BoxValue::Choice, {"page1_0_9b_other_insureds_sex_m", "page1_0_9b_other_insureds_sex_f"},
         {"box9b_other_insured_sex"}, {"M", "F"}},
        // Box 10
        {BoxValue::Choice, {"page1_0_10a_employment_yes", "page1_0_10a_employment_no"},
         {"box10a_employment_related"}, {"Y", "N"}},
        {BoxValue::Choice, {"page1_0_10b_auto_accident_yes", "page1_0_10b_auto_accident_no"},
         {"box10b_auto_accident"}, {"Y", "N"}},
        {BoxValue::Choice, {"page1_0_10c_other_accident_yes", "page1_0_10c_other_accident_no"},
         {"box10c_other_accident"}, {"Y", "N"}},
        // Box 11
        {BoxValue::BirthDate, {"page1_0_11a_insureds_date_of_birth_mm_dd_ccyy"}, {"box11a_insured_dob"}, {}},
        {BoxValue::Choice, {"page1_0_11a_insureds_sex_m_2", "page1_0_11a_insureds_sex_f_2"},
         {"box11a_insured_sex"}, {"M", "F"}},
        {BoxValue::Choice,
         {"page1_0_11d_is_there_another_health_benefit_plan_yes_4",
          "page1_0_11d_is_there_another_health_benefit_plan_no_4"},
         {"box11d_other_health_plan"}, {"Y", "N"}},
        // Box 12 to 18 dates
        {BoxValue::Date, {"page1_0_12_patients_or_authorized_persons_signature_i_authorize_date"},
         {"box12_date", "box12_signature_date"}, {}},
        {BoxValue::Date,
         {"page1_0_14_first_date_of_current_illness_symptom_or_injury_accident_or_pregnancy_lmp_mm_dd_yy"},
         {"box14_date_current_illness", "box14_date"}, {}},
        {BoxValue::Date, {"page1_0_15_if_patient_has_had_same_or_similar_illness_give_first_date_mm_dd_yy"},
         {"box15_other_date"}, {}},
        {BoxValue::Date, {"page1_0_16_dates_parient_unable_to_work_in_current_occupation_from_mm_dd_yy"},
         {"box16_unable_from"}, {}},
        {BoxValue::Date, {"page1_0_16_dates_parient_unable_to_work_in_current_occupation_to_mm_dd_yy"},
         {"box16_unable_to"}, {}},
        {BoxValue::ProviderLast, {"page1_0_17_name_of_referring_provider_or_other_source"},
         {"box17_referring_provider_last_name", "box17_referring_last_name"}, {}},
        {BoxValue::ProviderFirst, {"page1_0_17_name_of_referring_provider_or_other_source"},
         {"box17_referring_provider_first_name", "box17_referring_first_name"}, {}},
        {BoxValue::Date, {"page1_0_18_hospitalizaion_dates_related_to_current_services_from_mm_dd_yy"},
         {"box18_hospitalization_from"}, {}},
        {BoxValue::Date, {"page1_0_18_hospitalizaion_dates_related_to_current_services_to_mm_dd_yy"},
         {"box18_hospitalization_to"}, {}},
        // Box 20
        {BoxValue::Choice, {"page1_0_20_outside_lab_yes_5", "page1_0_20_outside_lab_no_5"},
         {"box20_outside_lab"}, {"Y", "N"}},
        {BoxValue::Money, {"page1_0_20_outside_lab_charges_dollars", "page1_0_20_outside_lab_charges_cents"},
         {"box20_outside_lab_charges", "box20_charges"}, {}},
        // Box 21, rows A to D (the scrubber's letters E to L have no cells on this form)
        {BoxValue::Diagnosis,
         {"page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a",
          "page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b"},
         {"_21_dx_a", "_21_diagnosis_a", "_21_a", "box21_a_icd", "box21_diagnosis_1", "box_21_diagnosis_1"}, {}},
        {BoxValue::Diagnosis,
         {"page1_0_21_2a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2a",
          "page1_0_21_2b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2b"},
         {"_21_dx_b", "_21_diagnosis_b", "_21_b", "box21_b_icd", "box21_diagnosis_2", "box_21_diagnosis_2"}, {}},
        {BoxValue::Diagnosis,
         {"page1_0_21_3a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_3a",
          "page1_0_21_3b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_3b"},
         {"_21_dx_c", "_21_diagnosis_c", "_21_c", "box21_c_icd", "box21_diagnosis_3", "box_21_diagnosis_3"}, {}},
        {BoxValue::Diagnosis,
         {"page1_0_21_4a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b",
          "page1_0_21_4b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b"},
         {"_21_dx_d", "_21_diagnosis_d", "_21_d", "box21_d_icd", "box21_diagnosis_4", "box_21_diagnosis_4"}, {}},
        // Box 24, service line {n}. "box24a_1_dos_from" is line 1's from-date in this scheme.
        {BoxValue::Date, {"page1_0_24a_{n}_dates_of_service_from_mm_dd_yy"},
         {"_24_{n}_a_dos_from", "_24a_date_of_service_from_{n}", "box24a_dos_from_{n}", "box24a_{n}_dos_from",
          "box_24a_dos_from_{n}"},
         {}},
        {BoxValue::DateMonth, {"page1_0_24a_{n}_dates_of_service_from_mm_dd_yy"}, {"box_24a_dos_from_{n}_mm"}, {}},
        {BoxValue::DateDay, {"page1_0_24a_{n}_dates_of_service_from_mm_dd_yy"}, {"box_24a_dos_from_{n}_dd"}, {}},
        {BoxValue::DateYear2, {"page1_0_24a_{n}_dates_of_service_from_mm_dd_yy"}, {"box_24a_dos_from_{n}_yy"}, {}},
        {BoxValue::Date, {"page1_0_24a_{n}_dates_of_service_to_mm_dd_yy"},
         {"_24_{n}_a_dos_to", "box24a_dos_to_{n}", "box24a_{n}_dos_to", "box_24a_dos_to_{n}"}, {}},
        {BoxValue::Money, {"page1_0_24f_{n}_charges_dollars", "page1_0_24f_{n}_charges_cents"},
         {"_24_{n}_f_charges", "_24f_charges_{n}", "box24f_charges_{n}", "box_24f_charges_{n}", "box24f_{n}_charges"},
         {}},
        // The patient browser's line-1 columns
        {BoxValue::Date, {"page1_0_24a_1_dates_of_service_from_mm_dd_yy"}, {"_24a_dos"}, {}},
        {BoxValue::Text, {"page1_0_24b_1_place_of_service"}, {"_24b_pos"}, {}},
        {BoxValue::Text, {"page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs"}, {"_24d_cpt"}, {}},
        {BoxValue::Text, {"page1_0_24d_1_procedures_services_or_supplies_modifier_box1"}, {"_24d_mod"}, {}},
        {BoxValue::Text, {"page1_0_24e_1_diagnosis_pointer"}, {"_24e_diag"}, {}},
        {BoxValue::Money, {"page1_0_24f_1_charges_dollars", "page1_0_24f_1_charges_cents"}, {"_24f_charges"}, {}},
        {BoxValue::Text, {"page1_0_24g_1_days_or_units"}, {"_24g_units"}, {}},
        // Box 25, 27
        {BoxValue::Choice, {"page1_0_25_ssn_checkbox", "page1_0_25_ein_checkbox"}, {"box25_id_type"},
         {"SSN", "EIN"}},
        {BoxValue::Choice,
         {"page1_0_27_accept_assignment_for_govt_claims_see_back_yes",
          "page1_0_27_accept_assignment_for_govt_claims_see_back_no"},
         {"box27_accept_assignment"}, {"Y", "N"}},
        // Box 28 to 31
        {BoxValue::Money, {"page1_0_28_total_charges_dollars", "page1_0_28_total_charges_cents"},
         {"_28_total_charges", "_28_total_charge", "box28_total_charge", "box_28_total_charge",
          "box28_total_charges"},
         {}},
        {BoxValue::Money, {"page1_0_29_amount_paid_charges_dollars", "page1_0_29_amount_paid_charges_cents"},
         {"box29_amount_paid", "box_29_amount_paid"}, {}},
        {BoxValue::Money, {"page1_0_30_balance_due_charges_dollars", "page1_0_30_balance_due_charges_cents"},
         {"box30_balance_due", "box_30_balance_due"}, {}},
        {BoxValue::Date, {"page1_0_31_date"}, {"box31_date"}, {}},
        // Box 32 line 3
        {BoxValue::AddressCity, {"page1_0_32_service_facility_location_information_line3"},
         {"box32_service_facility_city", "box_32_facility_city"}, {}},
        {BoxValue::AddressState, {"page1_0_32_service_facility_location_information_line3"},
         {"box32_service_facility_state", "box_32_facility_state"}, {}},
        {BoxValue::AddressZip, {"page1_0_32_service_facility_location_information_line3"},
         {"box32_service_facility_zip", "box_32_facility_zip"}, {}},
        // Box 33 phone and line 3
        {BoxValue::Phone, {"page1_0_33_billing_provider_phone_area_code", "page1_0_33_billing_provider_phone_number"},
         {"box33_billing_phone", "box_33_billing_provider_phone"}, {}},
        {BoxValue::AddressCity, {"page1_0_33_billing_provider_info_line3"},
         {"_33_billing_provider_city", "box_33_billing_provider_city", "box33_billing_city"}, {}},
        {BoxValue::AddressState, {"page1_0_33_billing_provider_info_line3"},
         {"_33_billing_provider_state", "box_33_billing_provider_state", "box33_billing_state"}, {}},
        {BoxValue::AddressZip, {"page1_0_33_billing_provider_info_line3"},
         {"_33_billing_provider_zip", "box_33_billing_provider_zip", "box33_billing_zip"}, {}},
    };
    return rows;
}

std::string expand(const char* pattern, int line)
{
    std::string text = pattern;
    static const std::string marker = "{n}";
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), std::to_string(line));
    return text;
}

// Decides whether a row is repeated for the service lines. It is asked about form ids only, so {n}
// in a key of a row whose cells lack it would stay in the key as literal text.
bool is_line_pattern(const char* pattern)
{
    return std::string_view(pattern).find("{n}") != std::string_view::npos;
}

// Lines a row expands to: 1 to 6 for service-line rows, a single pass (0) otherwise.
std::vector<int> lines_of(bool per_line)
{
    // The 0 stands for "no line": callers test it and use the pattern as it is instead of calling
    // expand, so 0 cannot serve as a real line number.
    return per_line ? std::vector<int>{1, 2, 3, 4, 5, 6} : std::vector<int>{0};
}

// Holds the cells and the maps over them. Maps and bindings point into members of the same object,
// so a copied Table would still refer to the original's cells and keys; table() keeps one instance
// in place.
struct Table {
    // Filled by build_cells and not resized afterwards. Bindings keep BoxCell pointers and
    // slot_index keeps views of the id strings, and a reallocation would leave both dangling.
    std::vector<BoxCell> cells;
    // Only grows: a binding that a later row replaces stays here, though binding_index no longer
    // points to it.
    std::deque<BoxBinding> bindings;           // stable addresses
    // A short string may keep its characters inside the string object, so a view is good only
    // while that object stays put. push_back on a deque does not move earlier elements; on a
    // vector it may.
    std::deque<std::string> key_storage;       // the map's keys point into it
    // Cell i has slot 2i for its form id and 2i+1 for its catalogue id, so cell 10 has 20 and 21.
    // Half the slot, rounded down, is the cell, and odd or even tells which id was used.
    std::unordered_map<std::string_view, int> slot_index;
    std::unordered_map<std::string_view, const BoxBinding*> binding_index;
    std::unordered_map<std::string_view, bool> explicit_key; // bound by a table row, not a cell id
    // Each bound key once, in the order it was first bound; replacing a binding adds no second
    // entry.
    std::vector<std::string> keys;
    // Collects the clashes instead of stopping at the first, so one run shows them together.
    std::vector<std::string> conflicts;

    // The steps depend on this order. Cells come first because all bindings point to them. The
    // cells' own ids come before the rows because bind lets a row replace an id; the other way
    // round, an id already named by a row would be recorded as a conflict.
    Table()
    {
        build_cells();
        bind_cell_ids();
        bind_cell_keys();
        bind_value_rows();
    }

    // Works in two passes: the first collects every cell, the second numbers and indexes them.
    // Indexing while still collecting would put views into slot_index that the next growth of the
    // vector could leave dangling.
    void build_cells()
    {
        // Header carrier cells take the lowest numbers. They pass the same duplicate checks as the
        // rows below, and bind_cell_ids binds their ids too.
        for (const auto& header : HeaderCarrierFields::all())
            cells.push_back({header.form_id, header.catalogue_id});
        for (const auto& row : cell_rows()) {
            for (int line : lines_of(is_line_pattern(row.form_id)))
                cells.push_back({line ? expand(row.form_id, line) : row.form_id, row.catalogue_id});
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i].index = i;
            // emplace leaves an existing entry alone, so on a duplicate the first cell keeps the
            // id and the later one is only reported.
            if (!slot_index.emplace(cells[i].form_id, int(2 * i)).second)
                conflicts.push_back("form id twice: " + cells[i].form_id);
            // Form ids and catalogue ids share one map, so a catalogue id equal to an earlier form
            // id is caught here too. A cell without a catalogue entry is passed over, and its odd
            // slot stays unused.
            if (!cells[i].catalogue_id.empty() && !slot_index.emplace(cells[i].catalogue_id, int(2 * i + 1)).second)
                conflicts.push_back("catalogue id twice: " + cells[i].catalogue_id);
        }
    }

    // Finds a cell by form id for the row steps. The pointer stays good because the cell list no
    // longer changes. An unknown id gives null and a conflict entry, and the caller then drops the
    // row, or just that line of it.
    const BoxCell* cell_for(const std::string& form_id)
    {
        const auto it = slot_index.find(form_id);
        // An odd slot means the name is a catalogue id. Rows must use form ids, so it is refused
        // like an unknown one.
        if (it == slot_index.end() || it->second % 2 != 0) {
            conflicts.push_back("unknown form id " + form_id);
            return nullptr;
        }
        return &cells[size_t(it->second / 2)];
    }

    // Keeps a copy of the key and returns a view of that copy. The caller's string may be a
    // temporary from expand, gone once bind returns, so a view of it must not go into the maps.
    std::string_view store(const std::string& key)
    {
        key_storage.push_back(key);
        return key_storage.back();
    }

    // A cell id may be taken over once by a row that names it; any other second binding is a fault.
    void bind(const std::string& key, BoxBinding binding, bool is_explicit)
    {
        // First finds out whether the key is itself a cell id of either sort, and notes its slot.
        // The binding came in by value, so the mark belongs to this key and does not carry over to
        // the caller's next one.
        const auto own = slot_index.find(key);
        if (own != slot_index.end()) {
            binding.own_slot = own->second;
            // key_is_cell becomes true only if the id belongs to a cell this binding reads.
            // _21_dx_a is the catalogue id of the left Box 21 cell, and the composed binding reads
            // that cell, so it is set.
            for (const BoxCell* cell : binding.cells)
                binding.key_is_cell = binding.key_is_cell || cell == &cells[size_t(own->second / 2)];
        }
        const auto found = binding_index.find(key);
        if (found != binding_index.end()) {
            // The first row to name a key wins: a second one is recorded and leaves the map as it
            // was. A binding made from a cell's own id has false here and goes on to be replaced.
            if (explicit_key[found->first]) {
                conflicts.push_back(key);
                return;
            }
        } else {
            keys.push_back(key);
        }
        bindings.push_back(binding);
        // A replaced binding reuses the view already in the map, so the key's text is stored once.
        // That view points into key_storage, not into the map, so a rehash below does not affect
        // it.
        const std::string_view stored = found != binding_index.end() ? found->first : store(key);
        // For _21_dx_a, bind_cell_ids first binds the left cell as not explicit. The first
        // Diagnosis row then names the key, gets past the check above, and this line points it to
        // a new binding with both cells. Its flag turns true, so a further row naming it is a
        // conflict.
        binding_index[stored] = &bindings.back();
        explicit_key[stored] = is_explicit;
    }

    // Makes every cell reachable by its own ids before rows add names. It passes false for
    // is_explicit, which is what lets a row redefine an id later.
    void bind_cell_ids()
    {
        for (const auto& cell : cells) {
            BoxBinding binding;
            // The loop variable is a reference, so this is the address of the element in cells,
            // not of a copy. keys_of relies on that when it compares pointers.
            binding.cells = {&cell};
            bind(cell.form_id, binding, false);
            if (!cell.catalogue_id.empty())
                bind(cell.catalogue_id, binding, false);
        }
    }

    // Binds the extra names from cell_rows, each to one cell. It repeats the expansion done in
    // build_cells, so the form ids it looks up are ones that build_cells has made.
    void bind_cell_keys()
    {
        for (const auto& row : cell_rows()) {
            for (int line : lines_of(is_line_pattern(row.form_id))) {
                const BoxCell* cell = cell_for(line ? expand(row.form_id, line) : row.form_id);
                if (!cell)
                    continue;
                BoxBinding binding;
                binding.cells = {cell};
                for (const char* key : row.keys)
                    bind(line ? expand(key, line) : key, binding, true);
            }
        }
    }

    // Binds the composed values. By now the extra names of cell_rows are firm and only the cells'
    // own ids can be taken over, so a key listed in both tables keeps its one-cell meaning and is
    // reported.
    void bind_value_rows()
    {
        for (const auto& row : value_rows()) {
            bool per_line = false;
            // One cell with {n} is enough to repeat the whole row. A cell without it in the same
            // row would then be shared by the six lines, since expand returns it unchanged.
            for (const char* form_id : row.cells)
                per_line = per_line || is_line_pattern(form_id);
            for (int line : lines_of(per_line)) {
                BoxBinding binding;
                binding.kind = row.kind;
                for (const char* code : row.codes)
                    binding.codes.push_back(code);
                // Goes through all cells before the row is judged, so each unknown id is reported,
                // not just the first.
                for (const char* form_id : row.cells) {
                    if (const BoxCell* cell = cell_for(line ? expand(form_id, line) : form_id))
                        binding.cells.push_back(cell);
                }
                // A missing cell would move the later ones forward, and cells and codes would no
                // longer match by position: without its first cell, the Box 3 sex row would pair
                // the F cell with M. The incomplete row is skipped instead.
                if (binding.cells.size() != row.cells.size())
                    continue;
                for (const char* pattern : row.keys)
                    bind(line ? expand(pattern, line) : pattern, binding, true);
            }
        }
    }
};

// The first call from an accessor builds the table, and C++ runs that initialization once even
// with several threads. Afterwards it is only read, so the references and pointers handed out stay
// good until static objects are destroyed at exit.
const Table& table()
{
    static const Table instance;
    return instance;
}

} // namespace

const std::vector<BoxCell>& BoxFieldTable::cells()
{
    return table().cells;
}

// Accepts a form id or a catalogue id, as both slots of a pair lead to the same cell. Names that
// only readers use, such as box28_total_charge, give null here; binding resolves those.
const BoxCell* BoxFieldTable::cell(std::string_view id)
{
    const int found = slot(id);
    // The test for a negative slot must come before the division: -1 / 2 is 0 in C++, so an
    // unknown id would otherwise return the first cell.
    return found < 0 ? nullptr : &table().cells[size_t(found / 2)];
}

// Gives -1 for a name that is no cell id. Other results lie between 0 and slot_count() - 1, so
// they can index an array of that size.
int BoxFieldTable::slot(std::string_view id)
{
    const auto& index = table().slot_index;
    const auto found = index.find(id);
    return found == index.end() ? -1 : found->second;
}

// Counts two slots for each cell even where there is no catalogue id: 10 cells give 20. Some odd
// numbers in the range are therefore never returned by slot.
size_t BoxFieldTable::slot_count()
{
    return 2 * table().cells.size();
}

// Covers cell ids, extra names and composed values alike, and compares the key exactly, letter
// case included. An unknown key gives null, which callers must test for.
const BoxBinding* BoxFieldTable::binding(std::string_view key)
{
    const auto& index = table().binding_index;
    const auto found = index.find(key);
    return found == index.end() ? nullptr : found->second;
}

// Cell ids come first, then the extra names from cell_rows, then the composed names. Each entry
// has a binding, so binding() does not return null for it.
const std::vector<std::string>& BoxFieldTable::keys()
{
    return table().keys;
}

// Lists the keys that mean this cell's plain text and nothing else. It walks all keys and looks
// each one up again, so the cost grows with the whole table, not with the cell.
std::vector<std::string> BoxFieldTable::keys_of(const BoxCell& cell)
{
    std::vector<std::string> found;
    for (const std::string& key : keys()) {
        const BoxBinding* bound = binding(key);
        if (bound->kind == BoxValue::Text && bound->cells.size() == 1 && bound->cells.front() == &cell)
            found.push_back(key);
    }
    return found;
}

// Empty when the rows agree. An entry is either a bare key that a second row tried to bind, or a
// short message with an id that was unknown or given twice. Lookups still answer in both cases,
// and a key named by two rows keeps the first one's binding.
const std::vector<std::string>& BoxFieldTable::conflicts()
{
    return table().conflicts;
}
