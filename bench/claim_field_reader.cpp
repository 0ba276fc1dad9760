// Reads 10,000 form-saved claims through the claim-field bridge, asking each for the keys the
// 837P export translates (about a hundred per claim), and prints the time taken.
#include "form/ClaimFieldReader.h"
#include "form/PdfFieldMap.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Sets every form id to empty first and then fills a few, so the reader meets both filled and
// empty boxes, as on a real claim.
Json sample_claim(int number)
{
    Json data = Json::object();
    for (const auto& [form_id, position] : PdfFieldMap::all()) {
        if (form_id.find("mailing_address") != std::string::npos)
            continue;
        data[form_id] = "";
    }
    data["page1_0_2_patient_s_name_last_first_middle_initial"] = "PATIENT" + std::to_string(number) + ", JANE A";
    // Month, day and two-digit year share one value, set apart by uneven runs of spaces, so the
    // reader is timed on padded text and not on a ready date.
    data["page1_0_3_patients_birth_date_mm_dd_ccyy"] = "  03      07       85";
    data["page1_0_3_patients_sex_f"] = "X";
    data["page1_0_1_group_health_plan"] = "X";
    data["page1_0_33_billing_provider_info_line1"] = "SPRINGFIELD FAMILY PRACTICE";
    // City, state and ZIP stand in one line here, while translated_keys asks for them under three
    // separate keys.
    data["page1_0_33_billing_provider_info_line3"] = "SPRINGFIELD IL 62702-1234";
    data["page1_0_33a_npi"] = "1093817465";
    data["page1_0_28_total_charges_dollars"] = "208";
    data["page1_0_28_total_charges_cents"] = "25";
    data["page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a"] = "E11";
    data["page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b"] = "9";
    for (int line = 1; line <= 3; ++line) {
        const std::string n = std::to_string(line);
        data["page1_0_24a_" + n + "_dates_of_service_from_mm_dd_yy"] = "   03     07     26";
        data["page1_0_24d_" + n + "_procedures_services_or_supplies_cpt_hcpcs"] = "99214";
        data["page1_0_24f_" + n + "_charges_dollars"] = "150";
        data["page1_0_24f_" + n + "_charges_cents"] = "00";
    }
    for (const char* id : {"page1_0_header_carrier_name", "page1_0_header_carrier_address",
                           "page1_0_header_carrier_city_state_zip", "page1_0_header_carrier_id"})
        data[id] = "";
    return data;
}

// The list has 31 single keys, 8 for each of the six service lines and 2 for each of the twelve
// diagnosis letters: 31 + 48 + 24 = 103 keys, or 1,030,000 lookups over 10,000 claims.
std::vector<std::string> translated_keys()
{
    std::vector<std::string> keys = {
        "_33_billing_provider_name", "_33a_npi", "_33_billing_provider_address", "_33_billing_provider_city",
        "_33_billing_provider_state", "_33_billing_provider_zip", "_25_federal_tax_id", "_2_patient_s_name",
        "_5_patient_s_address", "_5_city", "_5_state", "_5_zip_code", "_3_patients_birth_date", "_1a_insured_s_id",
        "_11_insured_s_policy_group_or_feca_number", "_11c_insurance_plan_name", "_1_medicare", "_1_medicaid",
        "_1_tricare", "_1_champva", "_1_group_health_plan", "_1_feca_blk_lung", "_26_patient_s_account_no",
        "_28_total_charge", "_27_accept_assignment_yes", "_23_prior_authorization_number",
        "_17_name_of_referring_provider", "_17a_id_number_of_referring_provider", "_32_service_facility_name",
        "_3_sex_m", "_3_sex_f"};
    for (int line = 1; line <= 6; ++line) {
        const std::string n = std::to_string(line);
        for (const char* stem : {"_24a_date_of_service_from_", "_24b_place_of_service_", "_24d_procedures_",
                                 "_24d_modifier_", "_24e_diagnosis_pointer_", "_24f_charges_", "_24g_days_units_",
                                 "_24j_rendering_provider_id_"})
            keys.push_back(stem + n);
    }
    // Each diagnosis is asked for under both spellings of its key, such as _21_diagnosis_a and
    // _21_a.
    for (char letter = 'a'; letter <= 'l'; ++letter) {
        keys.push_back(std::string("_21_diagnosis_") + letter);
        keys.push_back(std::string("_21_") + letter);
    }
    return keys;
}

} // namespace

int main()
{
    constexpr int kClaims = 10000;
    std::vector<Json> claims;
    claims.reserve(kClaims);
    for (int i = 0; i < kClaims; ++i)
        claims.push_back(sample_claim(i));
    // Claims and keys are complete before the clock starts, so building them is not timed.
    const auto keys = translated_keys();

    const auto start = std::chrono::steady_clock::now();
    // Counting the non-empty answers and printing the count keeps the lookups from being dropped
    // as unused work, and a changed count shows that the answers themselves changed.
    size_t answered = 0;
    for (const Json& data : claims) {
        // One reader per claim, made inside the timed loop, so whatever it prepares from the data
        // map counts towards the result along with the lookups.
        const ClaimFieldReader reader(data);
        for (const auto& key : keys)
            answered += reader.value(key).empty() ? 0 : 1;
    }
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    std::printf("claim_field_reader: %d claims x %zu keys in %.1f ms (%zu non-empty answers)\n", kClaims,
                keys.size(), elapsed.count(), answered);
    return 0;
}
