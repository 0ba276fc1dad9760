// The claims as the practice-data answers read them: each claim read through the claim-field
// bridge once, whatever key scheme it was saved with.

#include "assistant/answers/PracticeClaims.h"
#include "reports/ReportGenerator.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

Json form_saved_claim()
{
    std::ifstream in(std::string(VERADESK_FIXTURES) + "/claim_form_saved.json");
    return Json{{"id", "record_a"}, {"name", "DOE, JANE A"}, {"createdAt", "2026-03-24T14:05:09"},
                {"status", "draft"}, {"data", Json::parse(in)}};
}

} // namespace

TEST(PracticeClaims, AFormSavedClaimReadsAsBoxValues)
{
    const Json bridged = PracticeClaims::bridged_claim(form_saved_claim());
    const Json& data = bridged["data"];
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"box2_patient_last_name", "DOE"},
        {"box33_billing_provider_name", "SPRINGFIELD FAMILY PRACTICE"},
        {"box11c_insurance_plan_name", "BLUE CROSS BLUE SHIELD - PPO"},
        {"box21_a_icd", "E11.9"}, // a Box 21 row's two cells read whole
        {"box21_c_icd", "Z79.4"},
        {"box24d_1_cpt_hcpcs", "99214"},
        {"box24d_3_modifier_a", "JZ"},
        {"box24f_1_charges", "150.00"}, // dollars and cents cells as one amount
        {"box28_total_charge", "208.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data.value(c.key, std::string("(missing)")), c.value) << c.key;
    // Empty boxes are left out; the claim's own members other than id, name and stamp too.
    EXPECT_FALSE(data.contains("box21_l_icd"));
    EXPECT_FALSE(bridged.contains("status"));
    EXPECT_EQ(bridged["createdAt"], "2026-03-24T14:05:09");
}

// The claim lists' reports are written from the bridged claims: their code columns must read as
// they do from the stored claim.
TEST(PracticeClaims, ReportsReadTheSameCodesFromTheBridgedClaim)
{
    const Json stored = form_saved_claim();
    const Json bridged = PracticeClaims::bridged_claim(stored);
    EXPECT_EQ(ReportGenerator::_extract_diagnoses(bridged).toStdString(),
              ReportGenerator::_extract_diagnoses(stored).toStdString());
    EXPECT_EQ(ReportGenerator::_extract_procedures(bridged).toStdString(),
              ReportGenerator::_extract_procedures(stored).toStdString());
    EXPECT_EQ(ReportGenerator::_extract_procedures(bridged).toStdString(), "99214, 83036, J1100");
}

TEST(PracticeClaims, BillingFiguresAndDiagnosisSearchFollowTheListPositions)
{
    Json second = form_saved_claim();
    second["id"] = "record_b";
    second["data"]["page1_0_28_total_charges_dollars"] = "";
    second["data"]["page1_0_28_total_charges_cents"] = "";
    const Json claims = Json::array({form_saved_claim(), "not a claim", second});
    const PracticeClaims read(claims);
    ASSERT_EQ(read.billed().size(), 2u); // objects only
    EXPECT_EQ(read.billed()[0].id, "record_a");
    EXPECT_EQ(read.billed()[0].billed_cents, 20825);
    EXPECT_EQ(read.billed()[1].id, "record_b");
    EXPECT_EQ(read.billed()[1].billed_cents, 15000 + 4550 + 1275); // no Box 28: the line charges
    EXPECT_TRUE(read.bridged_diagnosis_holds(0, "E11.9"));
    EXPECT_TRUE(read.bridged_diagnosis_holds(2, "Z794"));
    EXPECT_FALSE(read.bridged_diagnosis_holds(1, "E11.9"));
    EXPECT_FALSE(read.bridged_diagnosis_holds(2, "E11.65"));
}
