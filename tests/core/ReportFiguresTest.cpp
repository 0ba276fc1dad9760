// The figures that more than one report shows come from one rule each: what a claim misses,
// and what the remittances posted in a period.
#include "GuiApplication.h"
#include "PdfText.h"

#include "billing/AdjustmentReasonCodes.h"
#include "records/ClaimCompleteness.h"
#include "reports/ReportRunner.h"
#include "reports/figures/PostingActivity.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fixed clock handed to the report runs, so their output does not depend on the day the tests
// run.
QDateTime fixed_now() { return QDateTime(QDate(2026, 3, 15), QTime(14, 7, 0)); }

// The figure after a label on a line of the report's text ("Missing Charges 1 50.0%" -> "1").
QString figure_after(const QString& pdf, const QString& label)
{
    for (const QString& line : pdf_text::text(pdf).split(QLatin1Char('\n'))) {
        // The first matching line wins. A longer label starting with the same words would match
        // too and give its next word instead of a number, so pass the label exactly as the report
        // prints it.
        if (line.startsWith(label + QLatin1Char(' ')))
            return line.mid(label.size() + 1).section(QLatin1Char(' '), 0, 0);
    }
    // A marker that no report figure can equal, so a renamed or vanished line shows up clearly in
    // the failure message.
    return QStringLiteral("<no line>");
}

} // namespace

// Charges on the lines only, on the total only, and none: the audit and the risk report count
// the same claims as missing each part.
TEST(ReportFiguresTest, BillingAuditAndDenialRiskCountTheSameMissingData)
{
    ensure_gui_application();
    QTemporaryDir dir;
    // Claims a and b spell their diagnosis and date keys differently, and both spellings must
    // count as filled. Claims c and d have neither, which gives the 2 expected for each of those
    // parts. For charges, a passes by its line and b by its total, while c and d are missing.
    const Json base = Json::array({
        Json{{"id", "a"}, {"name", "Lines only"},
             {"data", {{"box24f_charges_1", "150.00"}, {"box21_a_icd", "E11.9"}, {"box24a_1_dos_from", "03/01/2026"}}}},
        Json{{"id", "b"}, {"name", "Total only"},
             {"data", {{"box28_total_charge", "$257.50"}, {"box21_diagnosis_1", "I10"}, {"box24a_dos_from_1", "03/02/2026"}}}},
        Json{{"id", "c"}, {"name", "Zero total"}, {"data", {{"box28_total_charge", "0.00"}, {"box24f_charges_1", "80"}}}},
        Json{{"id", "d"}, {"name", "Nothing"}, {"data", Json::object()}},
    });
    // Pairs the audit's label with the risk report's label for the same figure; the wording
    // differs, the number must not.
    const std::pair<const char*, const char*> same[] = {{"Missing Charges", "Missing Charges"},
                                                        {"Missing Diagnosis Codes", "Missing Diagnosis"},
                                                        {"Missing Date of Service", "Missing DOS"},
                                                        {"Missing Billing NPI", "Missing NPI"}};
    // Each run gets its own copy, so nothing the first run might change in the claims can reach
    // the second.
    Json audit_claims = base, risk_claims = base;
    const QString audit = dir.filePath(QStringLiteral("audit.pdf"));
    const QString risk = dir.filePath(QStringLiteral("risk.pdf"));
    ASSERT_TRUE(ReportRunner::run(QStringLiteral("Billing Compliance Audit"), audit_claims, Json::array(), Json::object(),
                                  audit, QString(), fixed_now()).ok());
    ASSERT_TRUE(ReportRunner::run(QStringLiteral("Denial Risk Analysis"), risk_claims, Json::array(), Json::object(),
                                  risk, QString(), fixed_now()).ok());
    for (const auto& [audit_label, risk_label] : same)
        EXPECT_EQ(figure_after(audit, QString::fromLatin1(audit_label)),
                  figure_after(risk, QString::fromLatin1(risk_label))) << audit_label;
    // A typed total of 0 bills nothing even when a line has a charge: Box 28 wins, as in the balance.
    EXPECT_EQ(figure_after(audit, QStringLiteral("Missing Charges")), QStringLiteral("2"));
    EXPECT_EQ(figure_after(audit, QStringLiteral("Missing Diagnosis Codes")), QStringLiteral("2"));
    EXPECT_EQ(figure_after(audit, QStringLiteral("Missing Date of Service")), QStringLiteral("2"));
}

TEST(ReportFiguresTest, ClaimCompletenessReadsEveryKeyOfAPart)
{
    using Part = ClaimCompleteness::Part;
    // Wraps a plain map as the lookup function that ClaimCompleteness reads through, with an
    // absent key giving an empty string. The map is captured by copy because holds calls the
    // lookup after this lambda has returned and its parameter is gone.
    const auto of = [](std::map<std::string, std::string> values) {
        return ClaimCompleteness([values](std::string_view key) {
            const auto it = values.find(std::string(key));
            return it == values.end() ? std::string() : it->second;
        });
    };
    struct Case {
        std::map<std::string, std::string> values;
        Part part;
        bool holds;
    };
    // The cases cover late slots as well as first ones, so a check that stops at the first line
    // fails. Blanks are no diagnosis and "abc" is no charge, while "$1,000.00" is read despite its
    // dollar sign and comma. A total of "0" is the subtle one: it counts as a filled TotalCharge,
    // yet it leaves Charges missing even beside a line charge of 10.
    const std::vector<Case> cases = {
        {{{"box21_k_icd", "R51.9"}}, Part::Diagnosis, true},
        {{{"box21_diagnosis_7", "R51.9"}}, Part::Diagnosis, true},
        {{{"box21_a_icd", "   "}}, Part::Diagnosis, false},
        {{{"box2_patient_last_name", "LEE"}}, Part::PatientName, true},
        {{{"box24f_charges_6", "$1,000.00"}}, Part::Charges, true},
        {{{"box24f_charges_1", "abc"}}, Part::Charges, false},
        {{{"box28_total_charge", "0"}, {"box24f_charges_1", "10"}}, Part::Charges, false},
        {{{"box28_total_charge", "0"}}, Part::TotalCharge, true},
        {{{"box24d_cpt_4", "99213"}}, Part::Procedure, true},
        {{}, Part::ServiceDate, false},
    };
    // The index is printed because the cases have no names of their own; count from 0 to find the
    // one that failed.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(of(cases[i].values).holds(cases[i].part), cases[i].holds) << "case " << i;
}

TEST(ReportFiguresTest, PostingActivityCountsPostingsOfThePeriodByPayer)
{
    // The dates sit on the edges: March 1 and March 31 must both count, April 1 must not, and an
    // unreadable date belongs to no period. Adjustments come in three shapes: a contractual_adj
    // amount on the payment, a list with group and reason, and a posting of type adjustment.
    const Json postings = Json::array({
        Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", "2026-03-01"}, {"amount", 150.0}, {"contractual_adj", 57.5},
             {"source", "ACME HEALTH"}},
        Json{{"claim_id", "c2"}, {"type", "payment"}, {"date", "2026-03-31"}, {"amount", 20.0}, {"source", "ACME HEALTH"},
             {"adjustments", Json::array({Json{{"group", "CO"}, {"reason", "45"}, {"amount", 5.0}},
                                          Json{{"group", "PR"}, {"reason", "2"}, {"amount", 7.25}}})}},
        Json{{"claim_id", "c3"}, {"type", "denial"}, {"date", "2026-03-15"}, {"amount", 80.0}, {"denial_code", "CO-50"},
             {"source", "ZETA"}, {"remark_codes", Json::array({"N115"})}},
        Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", "2026-04-01"}, {"amount", 999.0}, {"source", "ACME HEALTH"}},
        Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", "not a date"}, {"amount", 999.0}},
        Json{{"claim_id", "c4"}, {"type", "adjustment"}, {"date", "2026-03-20"}, {"amount", 12.0}, {"adj_type", "Write-off"}},
    });
    // Only c3 has a name here, and it is the claim whose denial is checked by name below.
    const std::unordered_map<std::string, std::string> names = {{"c3", "DOE, JANE"}};
    const PostingActivity march(postings, ReportPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31)}, names);
    ASSERT_EQ(march.payments().size(), 1u);
    EXPECT_EQ(march.payments()[0].payer, "ACME HEALTH");
    EXPECT_EQ(march.payments()[0].count, 2);
    // 150.00 + 20.00 = 170.00, compared as 17000 cents so that no floating-point rounding enters.
    // The 80.00 of the denial is not part of it.
    EXPECT_EQ(march.payments()[0].paid, Money::from_cents(17000));
    ASSERT_EQ(march.adjustments().size(), 4u); // CO without reason, CO-45, PR-2, the write-off
    // The rows are read by index, so their order is part of what is tested. The first is the 57.50
    // from contractual_adj, which names no reason code and therefore has an empty reason.
    EXPECT_EQ(march.adjustments()[0].group, "CO");
    EXPECT_EQ(march.adjustments()[0].reason, "");
    EXPECT_EQ(march.adjustments()[2].reason, "2");
    // The write-off posting has no source, so the payer falls back to a fixed text, and its
    // adj_type stands in for the reason.
    EXPECT_EQ(march.adjustments()[3].payer, "Unknown Payer");
    EXPECT_EQ(march.adjustments()[3].reason, "Write-off");
    ASSERT_EQ(march.denials().size(), 1u);
    EXPECT_EQ(march.denials()[0].claim, "DOE, JANE");
    // Postings store ISO dates; the row carries the date already turned into month/day/year.
    EXPECT_EQ(march.denials()[0].date, "03/15/2026");
    EXPECT_EQ(march.denials()[0].remarks, "N115");
    // Without a period every posting counts, the one without a readable date too.
    const PostingActivity all(postings, std::nullopt, names);
    // Summed over all rows because the payments need not share a payer: the undated one has no
    // source. The four are c1 and c2 in March, the April one and the undated one; the denial and
    // the write-off are not payments.
    long long payments = 0;
    for (const auto& row : all.payments())
        payments += row.count;
    EXPECT_EQ(payments, 4);
}

TEST(ReportFiguresTest, ReasonCodesAreSaidInWords)
{
    EXPECT_EQ(AdjustmentReasonCodes::described("CO-16"),
              "CO-16 Claim/service lacks information or has submission/billing error(s)");
    // Lower case and a space instead of the hyphen are accepted, and the code comes back in its
    // normal form, "PR-2".
    EXPECT_EQ(AdjustmentReasonCodes::described("pr 2"), "PR-2 Coinsurance amount");
    // A bare reason without a group is explained as well, and no group is added to it.
    EXPECT_EQ(AdjustmentReasonCodes::described("97"),
              "97 Included in the payment or allowance for another service already adjudicated");
    EXPECT_EQ(AdjustmentReasonCodes::described("CO-A1"), "CO-A1"); // not in the table: as posted
    EXPECT_EQ(AdjustmentReasonCodes::group_words("oa").value_or(""), "Other Adjustment");
    // An unknown reason gives an empty result, so a caller can tell it apart from a known one;
    // described falls back to the code itself instead.
    EXPECT_FALSE(AdjustmentReasonCodes::reason_words("9999"));
}

// With a range, Payment Analysis counts the postings dated in it and says so.
TEST(ReportFiguresTest, PaymentAnalysisCountsThePostingsOfTheRange)
{
    ensure_gui_application();
    QTemporaryDir dir;
    Json claims = Json::array({Json{{"id", "c1"}, {"name", "DOE, JANE"},
                                    {"data", {{"box24a_1_dos_from", "02/01/2026"}, {"box28_total_charge", "257.50"}}}}});
    // Both postings belong to the same claim, whose service date lies inside the range. Only the
    // posting date separates them, so choosing by the claim's date would wrongly bring in the
    // April payment.
    const Json postings = Json::array({
        Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", "2026-02-20"}, {"amount", 150.0}, {"source", "ACME"}},
        Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", "2026-04-02"}, {"amount", 50.0}, {"source", "LATER PAYER"}},
    });
    // The range is used twice below: as ready-made heading text, where the 1 is the number of
    // claims to print, and as the last argument of run, which limits the postings.
    const ReportRunner::Range range{QDate(2026, 1, 1), QDate(2026, 3, 31)};
    const QString path = dir.filePath(QStringLiteral("pa.pdf"));
    ASSERT_TRUE(ReportRunner::run(QStringLiteral("Payment Analysis"), claims, postings, Json::object(), path,
                                  ReportRunner::date_range_text(range, 1), fixed_now(), QString(), range)
                    .ok());
    const QStringList lines = pdf_text::text(path).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Dates of service 01/01/2026 – 03/31/2026 (1 claims)")));
    // This text is not part of the heading passed in, so it shows that the range itself reached
    // the report.
    EXPECT_TRUE(lines.contains(QStringLiteral("Posted 01/01/2026 – 03/31/2026")));
    // One payment of 150.00 for this payer. The line is compared whole, so a second payment
    // counted in would change both the count and the sum.
    EXPECT_TRUE(lines.contains(QStringLiteral("ACME 1 $150.00 $0.00")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("LATER PAYER")));
}

// A claim paid $150 of $257.50 is where its money says, not where its stored status was left.
TEST(ReportFiguresTest, ClaimsByStatusSaysAPartlyPaidClaimIsPartlyPaid)
{
    ensure_gui_application();
    QTemporaryDir dir;
    // The stored status disagrees with the money on purpose: 257.50 - 150.00 leaves 107.50 open,
    // so the claim is neither untouched nor settled.
    Json claims = Json::array({Json{{"id", "c1"}, {"name", "DOE, JANE"}, {"status", "In Process"},
                                    {"data", {{"box28_total_charge", "257.50"}}}}});
    const Json postings = Json::array(
        {Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", "2026-03-01"}, {"amount", 150.0}, {"source", "ACME"}}});
    const QString path = dir.filePath(QStringLiteral("status.pdf"));
    ASSERT_TRUE(ReportRunner::run(QStringLiteral("Claims by Status"), claims, postings, Json::object(), path, QString(),
                                  fixed_now())
                    .ok());
    const QStringList lines = pdf_text::text(path).split(QLatin1Char('\n'));
    // The amount is the full charge of 257.50, not the 107.50 still open, and one claim out of one
    // makes 100.0%.
    EXPECT_TRUE(lines.contains(QStringLiteral("Partially Paid 1 $257.50 100.0%")));
    // The stored status must not appear anywhere, not even as a row of its own beside the derived
    // one.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("In Process")));
}
