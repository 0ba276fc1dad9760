// The claim scrubber over a busy practice's year of claims, as the 837P export checks them before
// it writes a batch: figures say whether the check can run on the interface thread.

#include "BenchSupport.h"

#include "rules/ClaimScrubber.h"

#include <cstdio>
#include <vector>

using namespace bench;

namespace {

// A form claim whose boxes hold what a real one does (dates, codes, amounts, NPIs), two service
// lines; every third claim lacks its billing NPI, so a third of them fail.
Json realistic_claim(int n)
{
    Json data = form_claim_data(n);
    const auto set = [&data](const char* id, const std::string& value) { data[id] = value; };
    set("page1_0_2_patient_s_name_last_first_middle_initial", "PATIENT" + std::to_string(n) + ", JANE A");
    set("page1_0_3_patients_birth_date_mm_dd_ccyy", "  03      07       85");
    set("page1_0_3_patients_sex_f", "X");
    set("page1_0_5_patients_state", "IL");
    set("page1_0_5_patients_zip_code", "62704");
    for (int row = 1; row <= 4; ++row) {
        const std::string r = std::to_string(row);
        const std::string tail = "_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_";
        data["page1_0_21_" + r + "a" + tail + (row == 4 ? "4b" : r + "a")] = row <= 2 ? (row == 1 ? "E11" : "I10") : "";
        data["page1_0_21_" + r + "b" + tail + r + "b"] = row == 1 ? "9" : "";
    }
    for (int line = 1; line <= 6; ++line) {
        const std::string l = std::to_string(line);
        const bool used = line <= 2;
        data["page1_0_24a_" + l + "_dates_of_service_from_mm_dd_yy"] = used ? "03 01 26" : "";
        data["page1_0_24a_" + l + "_dates_of_service_to_mm_dd_yy"] = used ? "03 01 26" : "";
        data["page1_0_24b_" + l + "_place_of_service"] = used ? "11" : "";
        data["page1_0_24d_" + l + "_procedures_services_or_supplies_cpt_hcpcs"] = used ? (line == 1 ? "99213" : "J1234") : "";
        data["page1_0_24e_" + l + "_diagnosis_pointer"] = used ? "AB" : "";
        data["page1_0_24f_" + l + "_charges_dollars"] = used ? "75" : "";
        data["page1_0_24f_" + l + "_charges_cents"] = used ? "00" : "";
        data["page1_0_24j_" + l + "_provider_id_rendering_npi"] = used ? "1234567893" : "";
    }
    set("page1_0_28_total_charges_dollars", "150");
    set("page1_0_28_total_charges_cents", "00");
    set("page1_0_33_billing_provider_info_line3", "SPRINGFIELD IL 62704-1234");
    set("page1_0_33a_npi", n % 3 == 0 ? "" : "1234567893");
    set("page1_0_32a_npi", "1245319599");
    set("page1_0_17b_name_of_referring_provider_or_other_source_npi", "1003000126");
    return data;
}

} // namespace

int main()
{
    constexpr int kClaims = 12500;
    std::vector<Json> values;
    std::vector<std::string> labels;
    values.reserve(kClaims);
    for (int n = 0; n < kClaims; ++n) {
        values.push_back(realistic_claim(n));
        labels.push_back(claim_id(n));
    }
    size_t failing = 0;
    const QDateTime now = QDateTime::currentDateTime();
    const double ms = median_ms(5, [&] {
        failing = 0;
        for (const Json& claim : values)
            failing += ClaimScrubber::validate(claim, now).has_errors();
    });
    std::printf("scrub %d form claims: %.1f ms (%.1f us per claim), %zu with errors\n", kClaims, ms,
                1000.0 * ms / kClaims, failing);
    const ScrubResult first = ClaimScrubber::validate(values[1], now);
    if (first.has_errors())
        std::printf("claim 1 (%s) fails on: %s\n", labels[1].c_str(), first.errors[0].field.c_str());
    return 0;
}
