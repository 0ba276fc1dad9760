/*
 * Checks how ClaimQueries filters, sorts and counts a JSON array of claims. Most tests build
 * records with claim() and days_ago(), pass them to the constructor together with kNow, and reduce
 * the answer to its ids. Passing the clock in keeps the ages in days the same whenever the tests
 * run. The expected ids follow the input order, except for recent claims, which are sorted by
 * date.
 */
#include "store/ClaimQueries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QDateTime kNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// The text has no zone suffix; a case that needs one appends "Z" itself. For example, 31 days
// before kNow gives 2026-05-01T12:00:00.
std::string days_ago(int days)
{
    return kNow.addDays(-days).toString("yyyy-MM-ddTHH:mm:ss").toStdString();
}

Json claim(const char* id, const std::string& created, Json data, const char* name = "")
{
    return Json{{"id", id}, {"templateId", "template_1"}, {"name", name}, {"data", std::move(data)},
                {"createdAt", created}};
}

// Keeps order and duplicates, so comparing with Ids checks the order of an answer as well as its
// members.
std::vector<std::string> ids(const Json& claims)
{
    std::vector<std::string> out;
    for (const Json& c : claims)
        out.push_back(c["id"].get<std::string>());
    return out;
}

using Ids = std::vector<std::string>;

} // namespace

TEST(ClaimQueries, DiagnosisCodesMatchBySubstringOrWithoutDots)
{
    // The key decides whether a value counts as a diagnosis: "wrong_key" holds E11.9 under a
    // procedure key and a note, and is not found. The number 119 is passed over because it is not
    // text.
    const Json claims = {
        claim("dotless", days_ago(1), {{"page1_0_diagnosis_a", "E119"}}),
        claim("dotted", days_ago(1), {{"box_21_a", " e11.9 "}, {"box21_b", "I10"}, {"_21_c", "I10"}}),
        claim("pointer", days_ago(1), {{"dx_pointer_1", "Z00.00"}}),
        claim("wrong_key", days_ago(1), {{"box24d_cpt_1", "E11.9"}, {"note", "E11.9"}}),
        claim("not_text", days_ago(1), {{"diag_1", 119}, {"diag_2", ""}}),
    };
    const ClaimQueries queries(claims, kNow);
    // Dots are ignored when the plain text does not match: "E119" finds " e11.9 ", and "z0000"
    // finds "Z00.00".
    const struct {
        const char* code;
        Ids expected;
    } cases[] = {
        {"e11.9", {"dotless", "dotted"}},
        {" E11 ", {"dotless", "dotted"}},
        {"E119", {"dotless", "dotted"}},
        {"I10", {"dotted"}},
        {"z0000", {"pointer"}},
        {"J45", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(queries.query_by_icd10(c.code)), c.expected) << c.code;
}

TEST(ClaimQueries, ProcedureCodesAreNotUpperCased)
{
    // Case is treated unevenly here: the stored "j3420" is found by "J3420" but not by "j3420", so
    // callers must pass letters in upper case. The search text is still trimmed.
    const Json claims = {
        claim("line1", days_ago(1), {{"page1_0_procedures_1", "j3420"}}),
        claim("box", days_ago(1), {{"box24d_cpt_1", "99213"}, {"box24d_modifier_1", "25"}}),
        claim("hcpcs", days_ago(1), {{"HCPCS_code", "A4253"}}),
        claim("diag_only", days_ago(1), {{"diag_1", "99213"}}),
    };
    const ClaimQueries queries(claims, kNow);
    EXPECT_EQ(ids(queries.query_by_cpt("J3420")), Ids{"line1"});
    EXPECT_EQ(ids(queries.query_by_cpt("j3420")), Ids{});
    EXPECT_EQ(ids(queries.query_by_cpt(" 9921 ")), Ids{"box"});
    EXPECT_EQ(ids(queries.query_by_cpt("A4253")), Ids{"hcpcs"});
}

TEST(ClaimQueries, MonthsFilterCountsThirtyDaysAMonthAndKeepsUndatedClaims)
{
    const Json claims = {
        claim("179_days", days_ago(179), {{"diag_1", "E11.9"}}),
        claim("181_days", days_ago(181), {{"diag_1", "E11.9"}}),
        claim("undated", "", {{"diag_1", "E11.9"}}),
        claim("garbled", "last spring", {{"diag_1", "E11.9"}, {"cpt_1", "99213"}}),
        claim("zoned", days_ago(200) + "Z", {{"cpt_1", "99213"}}),
    };
    const ClaimQueries queries(claims, kNow);
    // Six months is 180 days, so 179 is kept and 181 dropped. A date that is empty or unreadable
    // cannot be judged too old, so it stays.
    EXPECT_EQ(ids(queries.query_by_icd10("E11.9", 6)), (Ids{"179_days", "undated", "garbled"}));
    EXPECT_EQ(ids(queries.query_by_icd10("E11.9")), (Ids{"179_days", "181_days", "undated", "garbled"}));
    EXPECT_EQ(ids(queries.query_by_cpt("99213", 6)), Ids{"garbled"});
    // Seven months is 210 days, which lets in the claim of 200 days.
    EXPECT_EQ(ids(queries.query_by_cpt("99213", 7)), (Ids{"garbled", "zoned"}));
}

TEST(ClaimQueries, RecentClaimsAreDatedAndNewestFirst)
{
    const Json claims = {
        claim("older", days_ago(20), {}),
        claim("too_old", days_ago(31), {}),
        claim("garbled", "soon", {}),
        claim("newest", days_ago(0), {}),
        claim("date_only", kNow.date().addDays(-5).toString(Qt::ISODate).toStdString(), {}),
    };
    const ClaimQueries queries(claims, kNow);
    // The default window is wide enough for 20 days but not 31. Unlike the months filter, an
    // unreadable date excludes the claim.
    EXPECT_EQ(ids(queries.query_recent_claims()), (Ids{"newest", "date_only", "older"}));
    EXPECT_EQ(ids(queries.query_recent_claims(7)), (Ids{"newest", "date_only"}));
    EXPECT_EQ(ids(queries.query_recent_claims(40)), (Ids{"newest", "date_only", "older", "too_old"}));
}

TEST(ClaimQueries, PatientNameMatchesTheClaimNameOrPatientEntries)
{
    // Matching is on running text, not on separate words: "jane doe" does not find "Doe, Jane".
    // The insured's name is not searched.
    const Json claims = {
        claim("by_name", days_ago(1), {}, "Doe, Jane - 03/01/26"),
        claim("by_box2", days_ago(1), {{"page1_0_patient_name", "DOE, JANE"}}),
        claim("by_line2", days_ago(1), {{"page1_0_24_2_procedures", "Jane Doe"}}),
        claim("other", days_ago(1), {{"insured_name", "Jane Doe"}}, "Smith, Ann"),
        Json{{"id", "nameless"}},
    };
    const ClaimQueries queries(claims, kNow);
    EXPECT_EQ(ids(queries.query_by_patient_name("  doe, JANE ")), (Ids{"by_name", "by_box2"}));
    EXPECT_EQ(ids(queries.query_by_patient_name("jane doe")), Ids{"by_line2"});
    // Empty text matches even the record that has neither name nor data.
    EXPECT_EQ(ids(queries.query_by_patient_name("")), (Ids{"by_name", "by_box2", "by_line2", "other", "nameless"}));
}

TEST(ClaimQueries, StatisticsCountOnlyDatedClaimsInThePeriods)
{
    // Both limits are inclusive: days 0 and 30 make 2, and days 0, 30, 31 and 90 make 4. The
    // undated claim adds to the total only.
    const Json claims = {
        claim("a", days_ago(0), {}), claim("b", days_ago(30), {}), claim("c", days_ago(31), {}),
        claim("d", days_ago(90), {}), claim("e", days_ago(91), {}), claim("f", "", {}),
    };
    const Json patients = Json::array({Json{{"id", "template_1"}}, Json{{"id", "template_2"}}});
    const Json stats = ClaimQueries(claims, kNow).get_claim_statistics(patients);
    EXPECT_EQ(stats.dump(),
              R"({"total_claims":6,"total_patients":2,"claims_last_30_days":2,"claims_last_90_days":4})");
    EXPECT_EQ(ClaimQueries(Json::array()).get_claim_statistics(Json()).dump(),
              R"({"total_claims":0,"total_patients":0,"claims_last_30_days":0,"claims_last_90_days":0})");
}
