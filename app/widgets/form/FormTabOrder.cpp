/*
 * Turns field ids into a tab sequence by matching them against an ordered list of id fragments.
 * The tables are joined once into a list of fragment and position pairs, and a lookup picks the
 * longest fragment found inside an id. Sorting then works on indices, so the caller's own list
 * stays as it is and can be read through the result. The order of the table entries is the order
 * of the cycle, so moving or inserting one shifts what follows it.
 */
#include "widgets/form/FormTabOrder.h"

#include <algorithm>
#include <numeric>

namespace {

// The 80 entries take positions 0 to 79 by their place in the array. Spellings must stay as they
// are, odd ones included, because an id is matched by containing the fragment exactly.
const char* const kHeadToBox20[] = {
    "header_carrier_name", "header_carrier_address", "header_carrier_city_state_zip", "header_carrier_id",
    "_1_medicare", "_1_medicaid", "_1_tricare", "_1_champva", "_1_group_health", "_1_feca", "_1_other",
    "_1a_insureds_id", "_2_patient_s_name", "_3_patients_birth_date", "_3_patients_sex_m", "_3_patients_sex_f",
    "_4_insureds_name", "_5_patients_address", "_5_patients_city", "_5_patients_state", "_5_patients_zip",
    "_5_patients_phone_area", "_5_patients_phone_number", "_6_patient_relationship_to_insured_self",
    "_6_patient_relationship_to_insured_spouse", "_6_patient_relationship_to_insured_child",
    "_6_patient_relationship_to_insured_other", "_7_insureds_address", "_7_insureds_city", "_7_insureds_state",
    "_7_insureds_zip", "_7_insureds_phone_area", "_7_insureds_phone_number", "_8_patient_status_single",
    "_8_patient_status_married", "_8_patient_status_other", "_8_patient_status_employed",
    "_8_patient_status_full_time", "_8_patient_status_part_time", "_9_other_insureds_name",
    "_9a_other_insureds_policy", "_9b_other_insureds_date_of_birth", "_9b_other_insureds_sex_m",
    "_9b_other_insureds_sex_f", "_9c_employers_name", "_9d_other_insurance_plan", "_10a_employment_yes",
    "_10a_employment_no", "_10b_auto_accident_yes", "_10b_auto_accident_no", "_10_place_state",
    "_10c_other_accident_yes", "_10c_other_accident_no", "_10d_reserved", "_11_insureds_policy_group",
    "_11a_insureds_date_of_birth", "_11a_insureds_sex_m", "_11a_insureds_sex_f", "_11b_employer_name",
    "_11c_insureds_insurance_plan", "_11d_is_there_another_health_benefit_plan_yes",
    "_11d_is_there_another_health_benefit_plan_no",
    "_12_patients_or_authorized_persons_signature_i_authorize_signed",
    "_12_patients_or_authorized_persons_signature_i_authorize_date", "_13_insureds_or_authorized",
    "_14_first_date", "_15_if_patient", "_16_dates_parient_unable_to_work_in_current_occupation_from",
    "_16_dates_parient_unable_to_work_in_current_occupation_to", "_17_name_of_referring",
    "_17a_name_of_referring", "_17a_non_npi", "_17b_name_of_referring",
    "_18_hospitalizaion_dates_related_to_current_services_from",
    "_18_hospitalizaion_dates_related_to_current_services_to", "_19_reserved", "_20_outside_lab_yes",
    "_20_outside_lab_no", "_20_outside_lab_charges_dollars", "_20_outside_lab_charges_cents",
};

// Box 21 cells in reading order: catalogue id fragment, form id fragment.
const char* const kBox21[][2] = {
    {"_21_dx_a", "_21_1a"}, {"_21_dx_a2", "_21_1b"}, {"_21_dx_b", "_21_2a"}, {"_21_dx_b2", "_21_2b"},
    {"_21_dx_c", "_21_3a"}, {"_21_dx_c2", "_21_3b"}, {"_21_dx_d", "_21_4a"}, {"_21_dx_d2", "_21_4b"},
};

const char* const kBox22And23[] = {
    "_22_medicaid_resubmission_code", "_22_medicaid_resubmission_original", "_23_prior_authorization",
};

// One service line; %1 is the line number.
const char* const kServiceLine[] = {
    "service_line_%1", "_24i_%1_id", "_24j_%1_provider_id_rendering", "_24a_%1_dates_of_service_from",
    "_24a_%1_dates_of_service_to", "_24b_%1_place", "_24c_%1_emg",
    "_24d_%1_procedures_services_or_supplies_cpt_hcpcs",
    "_24d_%1_procedures_services_or_supplies_modifier_box1",
    "_24d_%1_procedures_services_or_supplies_modifier_box2",
    "_24d_%1_procedures_services_or_supplies_modifier_box3",
    "_24d_%1_procedures_services_or_supplies_modifier_box4", "_24e_%1_diagnosis", "_24f_%1_charges_dollars",
    "_24f_%1_charges_cents", "_24g_%1_days", "_24h_%1_epsdt", "_24j_%1_provider_id_rendering_npi",
};

const char* const kBox25To33[] = {
    "_25_federal_tax_id_number", "_25_ssn_checkbox", "_25_ein_checkbox", "_26_patient_s_account",
    "_27_accept_assignment_for_govt_claims_see_back_yes", "_27_accept_assignment_for_govt_claims_see_back_no",
    "_28_total_charges_dollars", "_28_total_charges_cents", "_29_amount_paid_charges_dollars",
    "_29_amount_paid_charges_cents", "_30_balance_due_charges_dollars", "_30_balance_due_charges_cents",
    "_31_signature_of_physician", "_31_date", "_32_service_facility_location_information_line1",
    "_32_service_facility_location_information_line2", "_32_service_facility_location_information_line3",
    "_32a_npi", "_32b_other", "_33_billing_provider_phone_area", "_33_billing_provider_phone_number",
    "_33_billing_provider_info_line1", "_33_billing_provider_info_line2", "_33_billing_provider_info_line3",
    "_33a_npi", "_33b_2_other",
};

std::vector<FormTabOrder::Pattern> build_patterns()
{
    std::vector<FormTabOrder::Pattern> list;
    int position = 0;
    auto add = [&](const QString& fragment) { list.push_back({fragment, position++}); };
    for (const char* fragment : kHeadToBox20)
        add(QLatin1String(fragment));
    for (const auto& cell : kBox21) {
        // Both spellings of a cell share one position: this push leaves the counter alone and the
        // add below moves it on. So "_21_dx_a" and "_21_1a" are both 80, and the next pair is 81.
        list.push_back({QLatin1String(cell[0]), position});
        add(QLatin1String(cell[1]));
    }
    for (const char* fragment : kBox22And23)
        add(QLatin1String(fragment));
    for (int line = 1; line <= 6; ++line)
        for (const char* fragment : kServiceLine)
            add(QString::fromLatin1(fragment).arg(line));
    for (const char* fragment : kBox25To33)
        add(QLatin1String(fragment));
    return list;
}

} // namespace

const std::vector<FormTabOrder::Pattern>& FormTabOrder::patterns()
{
    // Built on the first call and kept, so the reference handed out stays valid for the rest of
    // the program.
    static const std::vector<Pattern> list = build_patterns();
    return list;
}

int FormTabOrder::position_of(const QString& field_id)
{
    // The fragments are all in lower case and the search is case-sensitive, so the id is lowered
    // first.
    const QString id = field_id.toLower();
    int best_position = kUnmatched;
    int best_length = -1;
    for (const Pattern& pattern : patterns()) {
        // Strictly longer wins, so of two equally long fragments the earlier one stays.
        if (pattern.fragment.size() > best_length && id.contains(pattern.fragment)) {
            // Length decides because some fragments are contained in others. An id with
            // "_21_dx_a2" also contains "_21_dx_a"; the 9 characters beat the 8, so it gets
            // position 81 and not 80.
            best_length = pattern.fragment.size();
            best_position = pattern.position;
        }
    }
    return best_position;
}

std::vector<int> FormTabOrder::order(const std::vector<QString>& field_ids)
{
    std::vector<std::pair<int, QString>> keys;
    keys.reserve(field_ids.size());
    // The pair compares by position first and by id second. Ids without a match carry 9999, far
    // above the last table position of 224, so they come at the end in alphabetical order.
    for (const QString& id : field_ids)
        keys.emplace_back(position_of(id), id.toLower());
    std::vector<int> indices(field_ids.size());
    std::iota(indices.begin(), indices.end(), 0);
    // The sort moves indices and leaves the keys in place. Being stable, it keeps the given order
    // for ids that differ only in case.
    std::stable_sort(indices.begin(), indices.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
    return indices;
}
