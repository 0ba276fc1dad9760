/*
 * Runs a small set of claims and postings through the billing overview at a fixed time and checks
 * each figure against amounts worked out by hand. The ageing is also compared with PostingsReader
 * on the same input, so the two computations cannot drift apart unnoticed. A second test checks
 * that the configurable lists are kept on disk between two BillingConfig objects.
 */
#include "StoreTestSupport.h"
#include "billing/BillingConfig.h"
#include "billing/BillingOverview.h"
#include "billing/ClaimIndex.h"
#include "billing/PostingsReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace store_test;

namespace {

// Ages, the current month and the trend all depend on this moment, so it is fixed rather than read
// from the clock.
const QDateTime kNow(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC);

// Aged by the first date of service; the claims were all typed in yesterday.
Json claim(const char* id, const char* service_date, const char* total, const char* plan)
{
    return Json{{"id", id},
                {"name", std::string("Claim ") + id},
                {"createdAt", "2026-03-19T08:00:00"},
                {"data",
                 {{"box2_patient_name", std::string("Patient ") + id},
                  {"box28_total_charge", total},
                  {"box11c_plan_name", plan},
                  {"box24a_dos_from_1", service_date}}}};
}

} // namespace

TEST(BillingOverview, FiguresComeFromTheStoredClaimsAndPostings)
{
    // The claims mix two- and four-digit years and a plain and a formatted amount, so reading
    // "$1,000.00" and "10/01/25" is part of the test. Claim b has no plan name, which forces the
    // payer to come from its postings.
    const Json claims = Json::array({claim("a", "03/10/26", "100.00", "Medicare"),
                                     claim("b", "01/05/2026", "$1,000.00", ""),
                                     claim("c", "10/01/25", "50.00", "Aetna"),
                                     claim("d", "03/01/26", "80.00", "Aetna")});
    // The last posting is the oldest by date. It still lowers b's balance, 1000 - 200 - 100 = 700,
    // but falls before the four months of the trend.
    const Json postings = Json::array({
        {{"claim_id", "a"}, {"type", "payment"}, {"date", "2026-03-15"}, {"amount", 60.0},
         {"contractual_adj", 40.0}, {"source", "MEDICARE"}, {"trace_number", "EFT1"}, {"clp01", "A-1"}},
        {{"claim_id", "b"}, {"type", "payment"}, {"date", "2026-01-20"}, {"amount", 200.0}, {"source", "CIGNA"}},
        {{"claim_id", "c"}, {"type", "denial"}, {"date", "2026-02-02"}, {"amount", 50.0},
         {"denial_code", "CO-50"}, {"status", "Pending"}, {"source", "AETNA"}},
        {{"claim_id", "b"}, {"type", "payment"}, {"date", "2025-11-30"}, {"amount", 100.0}, {"source", "OLD"}},
    });
    const ClaimIndex index(claims);
    const BillingOverview overview(index, postings, kNow);

    // Open: b 700 (74 days), c 50 (170 days), d 80 (19 days); a is paid in full.
    EXPECT_EQ(overview.total_ar().cents(), 83000);
    // The denial takes nothing off claim c, so it stays open with its full 50.
    EXPECT_EQ(overview.pending_claims(), 3);
    EXPECT_EQ(overview.collections_this_month().cents(), 6000);
    // One denial gives a third here; dividing by all four claims or all four postings would give
    // 25.
    EXPECT_DOUBLE_EQ(overview.denial_rate(), 100.0 / 3.0);
    EXPECT_EQ(overview.aging()[0].amount.cents(), 8000);
    // The same buckets as the store's ageing, which the assistant answers from.
    const Json aging = PostingsReader(claims, postings, kNow).get_ar_aging_data();
    const char* keys[] = {"current", "31-60", "61-90", "91-120", "over_120"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(overview.aging()[std::size_t(i)].count, aging[keys[i]]["count"].get<int>()) << keys[i];
        EXPECT_DOUBLE_EQ(overview.aging()[std::size_t(i)].amount.to_double(), aging[keys[i]]["amount"].get<double>());
    }
    // A bucket's percentage is its share of the total receivables: 700 of 830 is about 84.3.
    EXPECT_NEAR(overview.aging()[2].percent, 70000.0 / 830.0, 1e-9);

    const auto& trend = overview.collections_trend();
    EXPECT_EQ(trend[0].label + trend[1].label + trend[2].label + trend[3].label, "DecJanFebMar");
    // Trend percentages are relative to the highest month, not to the sum: January's 200 is 100
    // percent and March's 60 is 30 percent.
    EXPECT_EQ(trend[1].amount.cents(), 20000);
    EXPECT_DOUBLE_EQ(trend[1].percent, 100.0);
    EXPECT_DOUBLE_EQ(trend[3].percent, 30.0);

    // By payer: Box 11c, else the claim's last payment's payer.
    ASSERT_EQ(overview.receivables().size(), 2u);
    // Claim a is settled, so Medicare has no row. CIGNA is the payer for b because its payment has
    // the later date, although the one from OLD stands later in the array.
    EXPECT_EQ(overview.receivables()[0].payer, "Aetna");
    EXPECT_EQ(overview.receivables()[0].buckets[0].cents(), 8000);
    EXPECT_EQ(overview.receivables()[0].buckets[4].cents(), 5000);
    EXPECT_EQ(overview.receivables()[1].payer, "CIGNA");
    EXPECT_EQ(overview.receivables()[1].buckets[2].cents(), 70000);
    EXPECT_EQ(overview.total_outstanding(), overview.total_ar());

    ASSERT_EQ(overview.payments().size(), 3u);
    EXPECT_EQ(overview.payments()[0].claim_number, "A-1");
    EXPECT_EQ(overview.payments()[0].billed.cents(), 10000);
    EXPECT_EQ(overview.payments()[0].adjustment.cents(), 4000);
    ASSERT_EQ(overview.denials().size(), 1u);
    // The index counts in the whole postings array, not among the denials alone.
    EXPECT_EQ(overview.denials()[0].posting_index, 2u);
    EXPECT_EQ(overview.denials()[0].service_date, "10/01/2025");
    EXPECT_EQ(overview.denials()[0].code, "CO-50");
}

TEST(BillingConfig, ListsSurviveARestartAndStartFromTheBuiltInEntries)
{
    // The inner scope destroys the first object before the second opens the same folder, so what
    // the second one returns must have come from the file.
    QTemporaryDir temp;
    {
        BillingConfig config(temp.path());
        EXPECT_EQ(config.entries("carc").size(), 39u);
        EXPECT_EQ(config.entries("carc").back(), "OA-23 - Claim Impact Forward");
        EXPECT_EQ(config.reason_text("CO-50"), "Non-covered Service");
        // Reading the built-in entries writes nothing; the file appears only through a change.
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("billing_config.json")));
        EXPECT_TRUE(config.add("carc", "CO-999 - Made Up").ok);
        EXPECT_TRUE(config.replace("status", 0, "Pending Payer").ok);
        EXPECT_TRUE(config.remove("payer", 0).ok);
        // An index past the end is refused and reported through ok.
        EXPECT_FALSE(config.remove("payer", 99).ok);
    }
    BillingConfig again(temp.path());
    EXPECT_EQ(again.entries("carc").back(), "CO-999 - Made Up");
    EXPECT_EQ(again.entries("status").front(), "Pending Payer");
    // Removing the first payer moved the next one, Medicaid, to the front.
    EXPECT_EQ(again.payer_names().front(), "Medicaid");
    EXPECT_EQ(read_json(temp.filePath("billing_config.json")).size(), 7u);
}
