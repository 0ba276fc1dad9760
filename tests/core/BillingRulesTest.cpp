/*
 * Checks the money rules on small hand-made postings: how old a claim is, which records count as
 * claims, how charges split between payer and patient, and which status follows. The helpers build
 * postings that all belong to claim "c", and balance_of runs them through a Ledger. The tables for
 * the split and the status both start from the resulting ClaimBalance, so a change in how postings
 * are read can fail both.
 */
#include "billing/AgeingRule.h"
#include "billing/ClaimStatusRule.h"
#include "billing/Ledger.h"
#include "billing/PostingRule.h"
#include "billing/PostingsReader.h"
#include "claim/TemplateRule.h"

#include <gtest/gtest.h>

namespace {

// The result is dereferenced unchecked, so pass only amounts that convert to Money.
Money dollars(double amount) { return *Money::from_double(amount); }

// A null adjustments value leaves the key out altogether, which differs from storing an empty
// list. The fixed claim id must match the one balance_of asks for.
Json payment(double paid, Json adjustments, const char* source = "Medicare")
{
    Json p = {{"claim_id", "c"}, {"type", "payment"}, {"date", "2026-03-01"}, {"amount", paid}, {"source", source}};
    if (!adjustments.is_null())
        p["adjustments"] = std::move(adjustments);
    return p;
}

Json adjustment(const char* group, const char* reason, double amount)
{
    return Json{{"group", group}, {"reason", reason}, {"amount", amount}};
}

// The charges are passed in separately because the postings do not hold them.
ClaimBalance balance_of(double charges, const Json& postings)
{
    return Ledger(postings).balance("c", dollars(charges));
}

} // namespace

TEST(AgeingRule, AgesFromTheFirstDateOfServiceElseFromCreation)
{
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const auto created = std::optional<QDateTime>(QDateTime(QDate(2026, 5, 30), QTime(9, 0)));
    // From 31 January to 1 June is 28 + 31 + 30 + 31 + 1 = 121 days, the first day of the oldest
    // bucket. An empty or unreadable service date falls back to the creation date, 2 days earlier;
    // with neither there is no age.
    EXPECT_EQ(AgeingRule::age_days("2026-01-31", created, now), 121);
    EXPECT_EQ(AgeingRule::age_days("", created, now), 2);
    EXPECT_EQ(AgeingRule::age_days("not a date", created, now), 2);
    EXPECT_EQ(AgeingRule::age_days("", std::nullopt, now), std::nullopt);
    // Each limit is tested on both sides: day 30 is still current and day 31 opens the next
    // bucket. A negative age, from a date in the future, counts as current.
    const struct {
        long long days;
        const char* key;
    } buckets[] = {{-3, "current"}, {30, "current"}, {31, "31-60"}, {60, "31-60"}, {61, "61-90"},
                   {90, "61-90"},   {91, "91-120"},  {120, "91-120"}, {121, "over_120"}};
    for (const auto& b : buckets)
        EXPECT_STREQ(AgeingRule::bucket_key(AgeingRule::bucket_of(b.days)), b.key) << b.days;
    // The label shown for a bucket is a separate text from its key, which is "over_120" here.
    EXPECT_STREQ(AgeingRule::bucket_label(4), "120+");
}

TEST(AgeingRule, FirstDateOfServiceIsTheEarliestLineOfAFormSavedClaim)
{
    // The earliest date is on the second line, and the third has no such month or day and must be
    // passed over rather than end the search.
    const Json data = {{"box24a_dos_from_1", "03/07/26"}, {"box24a_dos_from_2", "02/28/2026"},
                       {"box24a_dos_from_3", "13/45/26"}};
    // Returns an empty string for a box the claim does not have, so the rule can ask for lines
    // that were never filled in.
    const auto box = [&](const std::string& key) {
        const auto it = data.find(key);
        return it == data.end() ? std::string() : it->get<std::string>();
    };
    EXPECT_EQ(AgeingRule::first_service_date_of(box, QDate(2026, 6, 1)), "2026-02-28");
}

// A claim saved with "Save as Template" is in no figure: the ageing of the store leaves it out.
TEST(TemplateRule, ATemplateIsNotAClaimOfAnyFigure)
{
    const Json claim = {{"id", "c1"}, {"createdAt", "2026-05-20T09:00:00"}, {"data", {{"box28_total_charge", "100"}}}};
    Json template_claim = claim;
    template_claim["id"] = "t1";
    template_claim["is_template"] = true;
    EXPECT_TRUE(TemplateRule::is_template(template_claim));
    EXPECT_FALSE(TemplateRule::is_template(claim));
    EXPECT_FALSE(TemplateRule::is_template(Json{{"is_template", false}}));
    // The flag counts as set when stored as the text "true" as well as the boolean; a missing or
    // false flag leaves the record a claim.
    EXPECT_TRUE(TemplateRule::is_template(Json{{"is_template", "true"}}));

    const Json claims = Json::array({claim, template_claim});
    // Storage supplied by the caller for the filtered list. As claims_only returns a reference,
    // which may be to its input, both must outlive the result.
    Json kept;
    EXPECT_EQ(TemplateRule::claims_only(claims, kept), Json::array({claim}));
    const Json only_claims = Json::array({claim});
    EXPECT_EQ(&TemplateRule::claims_only(only_claims, kept), &only_claims); // no copy without templates

    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const Json aging = PostingsReader(claims, Json::array(), now).get_ar_aging_data();
    // The claim is 12 days old at this moment. If the template were counted too, the bucket would
    // show 2 claims and 200.
    EXPECT_EQ(aging["current"]["count"], 1);
    EXPECT_EQ(aging["current"]["amount"], 100.0);
}

// Each row: the postings of one claim of the given charges, and the split they leave.
TEST(PostingRule, SplitsEveryClaimIntoPayerAndPatientSides)
{
    // In each row the amounts satisfy charges = paid + adjusted + patient_open + insurance_open -
    // credit. For the claim posted twice that is 288 + 154 + 0 + 0 - 221 = 221. In the OA-23 row
    // the 84 repeats what the first payer already settled (64 + 20), so it is not adjusted again,
    // and the second payer's 16 clears the patient's share. Keep the sum true when adding a row.
    const struct {
        const char* what;
        double charges;
        Json postings;
        double paid, adjusted, patient_open, insurance_open, credit;
        bool denied;
    } cases[] = {
        {"no postings", 100, Json::array(), 0, 0, 0, 100, 0, false},
        {"paid with CO-45 and PR-2", 500,
         Json::array({payment(320, Json::array({adjustment("CO", "45", 100), adjustment("PR", "2", 80)}))}), 320, 100,
         80, 0, 0, false},
        {"deductible only: nothing paid", 175,
         Json::array({payment(0, Json::array({adjustment("CO", "45", 45), adjustment("PR", "1", 130)}))}), 0, 45, 130,
         0, 0, false},
        {"OA-23 restates the prior payer", 100,
         Json::array({payment(64, Json::array({adjustment("CO", "45", 20), adjustment("PR", "2", 16)})),
                      payment(16, Json::array({adjustment("OA", "23", 84)}), "Medigap")}),
         80, 20, 0, 0, 0, false},
        {"PI and OA reduce what is owed", 100,
         Json::array({payment(50, Json::array({adjustment("PI", "94", 10), adjustment("OA", "18", 5)}))}), 50, 15, 0,
         35, 0, false},
        {"a denial stays on the payer's side", 200,
         Json::array({Json{{"claim_id", "c"}, {"type", "denial"}, {"amount", 200.0}, {"denial_code", "CO-50"}}}), 0, 0,
         0, 200, 0, true},
        {"posted twice: credit beyond the charges", 221,
         Json::array({payment(144, Json::array({adjustment("CO", "131", 77)})),
                      payment(144, Json::array({adjustment("CO", "131", 77)}))}),
         288, 154, 0, 0, 221, false},
        {"reversal cancels the payment", 500,
         Json::array({payment(320, Json::array({adjustment("CO", "45", 100), adjustment("PR", "2", 80)})),
                      payment(-320, Json::array({adjustment("CO", "45", -100), adjustment("PR", "2", -80)}))}),
         0, 0, 0, 500, 0, false},
        {"the patient pays the patient's share", 500,
         Json::array({payment(320, Json::array({adjustment("CO", "45", 100), adjustment("PR", "2", 80)})),
                      Json{{"claim_id", "c"}, {"type", "patient_payment"}, {"amount", 30.0}}}),
         350, 100, 50, 0, 0, false},
        // Stored before adjustments kept their group: contractual_adj is CO, an adjustment's
        // adj_type names its group, an adjustment without either was always written off.
        {"old payment with contractual_adj", 500,
         Json::array({Json{{"claim_id", "c"}, {"type", "payment"}, {"amount", 320.0}, {"contractual_adj", 100.0}}}),
         320, 100, 0, 80, 0, false},
        {"old adjustment PR-1 (Deductible)", 200,
         Json::array({Json{{"claim_id", "c"}, {"type", "payment"}, {"amount", 100.0}},
                      Json{{"claim_id", "c"}, {"type", "adjustment"}, {"amount", 40.0}, {"adj_type", "PR-1 (Deductible)"}},
                      Json{{"claim_id", "c"}, {"type", "adjustment"}, {"amount", "$10.00"}}}),
         100, 10, 40, 50, 0, false},
    };
    for (const auto& c : cases) {
        const ClaimBalance b = balance_of(c.charges, c.postings);
        EXPECT_EQ(b.paid(), dollars(c.paid)) << c.what;
        EXPECT_EQ(b.adjusted, dollars(c.adjusted)) << c.what;
        EXPECT_EQ(b.patient_open, dollars(c.patient_open)) << c.what;
        EXPECT_EQ(b.insurance_open, dollars(c.insurance_open)) << c.what;
        EXPECT_EQ(b.credit, dollars(c.credit)) << c.what;
        EXPECT_EQ(b.denied, c.denied) << c.what;
        // A balance counts as balanced exactly when no credit is left over; money still open does
        // not unbalance it.
        EXPECT_EQ(b.balanced(), c.credit == 0) << c.what;
    }
}

TEST(ClaimStatusRule, StatusFollowsTheMoney)
{
    // The current status matters as well as the money: with no postings, "Draft" stays, but "Paid"
    // goes back to "Submitted". With charges of 500, 320 paid and 100 adjusted leave 80: on the
    // payer's side that is "Partially Paid", and as PR-2 it is "Patient Balance". Two payments of
    // 144 against 221 exceed the charges, hence "Overpaid".
    const struct {
        double charges;
        Json postings;
        const char* current;
        const char* expected; // nullptr: unchanged
    } cases[] = {
        {100, Json::array(), "Draft", nullptr},
        {100, Json::array(), "Paid", "Submitted"}, // every payment reversed
        {500, Json::array({payment(320, Json::array({adjustment("CO", "45", 100)}))}), "Submitted", "Partially Paid"},
        {500, Json::array({payment(320, Json::array({adjustment("CO", "45", 100), adjustment("PR", "2", 80)}))}), "",
         "Patient Balance"},
        {500, Json::array({payment(400, Json::array({adjustment("CO", "45", 100)}))}), "Partially Paid", "Paid"},
        {200, Json::array({Json{{"claim_id", "c"}, {"type", "denial"}, {"amount", 200.0}}}), "Submitted", "Denied"},
        {221, Json::array({payment(144, Json()), payment(144, Json())}), "Paid", "Overpaid"},
        {500, Json::array({payment(400, Json::array({adjustment("CO", "45", 100)}))}), "Paid", nullptr},
    };
    for (const auto& c : cases) {
        const auto status = ClaimStatusRule::status_for(balance_of(c.charges, c.postings), c.current);
        // The rule returns no value when the status should stay; both sides map that case to the
        // same text, so one comparison covers changed and unchanged rows.
        EXPECT_EQ(status.value_or("(unchanged)"), c.expected ? c.expected : "(unchanged)") << c.postings.dump();
    }
}

TEST(PostingRule, ReadsTheGroupOfAnAdjustmentCode)
{
    using P = std::pair<std::string, std::string>;
    // The group is returned in capitals, the separator may be a hyphen or a space, and text after
    // the reason is dropped.
    EXPECT_EQ(PostingRule::group_and_reason("PR-1 (Deductible)"), P("PR", "1"));
    EXPECT_EQ(PostingRule::group_and_reason("CO-45"), P("CO", "45"));
    EXPECT_EQ(PostingRule::group_and_reason("oa 23"), P("OA", "23"));
    // Text that does not start with a known group gives two empty strings, not a guessed group.
    EXPECT_EQ(PostingRule::group_and_reason("Other"), P());
    EXPECT_EQ(PostingRule::group_and_reason("None"), P());
}
