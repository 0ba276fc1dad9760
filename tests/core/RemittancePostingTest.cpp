/*
 * Takes 835 claim payments through matching and posting. The matcher tests feed hand-built
 * payments to an index over claims held in memory, with earlier postings passed in as JSON, and
 * check which claim and outcome come back. The fixture tests read 835 files, match them against a
 * real store and post them, then look at postings.json and at the claims' statuses. Since matching
 * consults the postings already stored, the order of imports within a test matters: a later one
 * must see what an earlier one wrote.
 */
#include "StoreTestSupport.h"
#include "billing/ClaimIndex.h"
#include "billing/RemittanceMatcher.h"
#include "billing/RemittancePoster.h"
#include "store/Database.h"
#include "billing/Ledger.h"
#include "x12/Era835Reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace store_test;
using Outcome = RemittanceMatch::Outcome;

namespace {

// Dates and amounts are kept as typed text, so the tests can mix "02/10/26" with "02/12/2026" and
// "500.00" with "$750.00" or "1,088.00"; matching has to see through the spelling. An empty
// account leaves a claim that can be found only by its patient, date and charge.
Json box_claim(const char* id, const char* account, const char* last, const char* first, const char* dos,
               const char* total)
{
    return Json{{"id", id},
                {"templateId", "template_1"},
                {"name", std::string("Claim ") + id},
                {"createdAt", "2026-03-01T09:00:00"},
                {"data",
                 {{"box26_patient_account", account},
                  {"box2_patient_last_name", last},
                  {"box2_patient_first_name", first},
                  {"box24a_dos_from_1", dos},
                  {"box28_total_charge", total}}}};
}

// The data here is a saved form with the form's own field ids instead of the box names box_claim
// uses, so the index has to read both shapes.
Json form_claim()
{
    const QByteArray bytes = read_file(QStringLiteral(VERADESK_FIXTURES "/claim_form_saved.json"));
    return Json{{"id", "form"}, {"templateId", "template_2"}, {"name", "DOE, JANE A"},
                {"createdAt", "2026-03-08T10:00:00"},
                {"data", Json::parse(bytes.constData(), bytes.constData() + bytes.size())}};
}

// Amounts are in cents. Every payment starts on check CHK1, so a test that needs another check, or
// none, must overwrite check_number afterwards.
EraClaimPayment paid(const char* clp01, const char* status, long long billed, long long paid_cents,
                     const char* last = "", const char* first = "", const char* dos = "")
{
    EraClaimPayment p;
    p.claim_number = clp01;
    p.status_code = status;
    p.billed = Money::from_cents(billed);
    p.paid = Money::from_cents(paid_cents);
    p.patient_last = last;
    p.patient_first = first;
    p.first_service_date = dos;
    p.check_number = "CHK1";
    return p;
}

std::string fixture(const char* name)
{
    return read_file(QStringLiteral(VERADESK_FIXTURES "/era/") + QLatin1String(name)).toStdString();
}

// Gives an empty string both for a claim that is not there and for one without a status.
std::string status_of(Database& db, const char* id)
{
    const auto claim = db.get_record(id);
    return claim && claim->contains("status") ? (*claim)["status"].get<std::string>() : "";
}

class RemittancePostingTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString dir() const { return temp.path() + "/data"; }

    // Two claims of the managed-care file: one by its CLM01, one only by its visit.
    void store_claims(Database& db)
    {
        db.add_record(box_claim("c1001", "ACCT-1001", "Halvorsen", "Marit", "02/10/26", "500.00"));
        db.add_record(box_claim("c1002", "", "Okafor", "Chidi", "02/12/2026", "$750.00"));
        db.add_record(box_claim("c2001", "ACCT-2001", "Vance", "Eloise", "01/15/26", "1,088.00"));
        db.add_record(box_claim("c2002", "ACCT-2002", "Brandt", "Oskar", "01/20/26", "100.00"));
    }

    // The index and the matcher are built anew on each call from what the store holds now. A
    // second import therefore sees the postings of the first, which is how a repeated file is
    // recognised. The file name is passed on and ends up as era_file in the posting.
    RemittanceImport import(Database& db, const char* file)
    {
        const auto read = Era835Reader::read_text(fixture(file));
        EXPECT_TRUE(read.ok()) << read.error;
        const ClaimIndex index(db.get_records());
        const RemittanceMatcher matcher(index, db.get_postings());
        return RemittancePoster::post(db, read.payments, matcher.match(read.payments), file);
    }
};

} // namespace

TEST(RemittanceMatcher, MatchesByClaimIdentifierThenByVisit)
{
    // "DUP-1" and "dup-1" differ only in case and must collide, which makes a payment for that
    // number ambiguous. v1 has no account, so only its visit can find it.
    const Json claims = Json::array({form_claim(),
                                     box_claim("c2", "ACCT-1001", "Halvorsen", "Marit", "02/10/26", "500"),
                                     box_claim("d1", "DUP-1", "A", "B", "01/01/26", "10"),
                                     box_claim("d2", "dup-1", "C", "D", "01/02/26", "10"),
                                     box_claim("v1", "", "Okafor", "Chidi", "02/12/2026", "750")});
    const ClaimIndex index(claims, QDate(2026, 3, 20));
    const RemittanceMatcher matcher(index, Json::array());
    // Status 4 with a CO-50 adjustment for the whole 500.00 charge and nothing paid is what the
    // denial case needs.
    EraClaimPayment denied = paid("ACCT-1001", "4", 50000, 0);
    denied.adjustments.push_back({"CO", "50", Money::from_cents(50000), false});
    // A wrong charge is treated differently on the two routes. Found by its number, a claim is
    // still named when 200.00 was billed against its 208.25, with the outcome ChargeDiffers. Found
    // by its visit, the charge is part of the match, so 751.00 against 750.00 finds nothing at
    // all.
    const struct {
        EraClaimPayment payment;
        Outcome outcome;
        const char* claim;
    } cases[] = {
        {paid("ACCT-20931", "1", 20825, 15000), Outcome::Post, "form"}, // the form's Box 26 and Box 28
        {paid("ACCT-20931", "1", 20000, 15000), Outcome::ChargeDiffers, "form"},
        {paid("DUP-1", "1", 1000, 1000), Outcome::Ambiguous, nullptr},
        {paid("PAYER-OWN", "1", 75000, 100, "OKAFOR", "CHIDI", "2026-02-12"), Outcome::Post, "v1"},
        {paid("PAYER-OWN", "1", 75100, 100, "OKAFOR", "CHIDI", "2026-02-12"), Outcome::NotFound, nullptr},
        {paid("PAYER-OWN", "1", 20825, 100, "DOE", "JANE", "2026-03-07"), Outcome::Post, "form"},
        {denied, Outcome::Denied, "c2"},
        {paid("ACCT-1001", "22", -50000, -30000), Outcome::Reversal, "c2"},
    };
    for (const auto& c : cases) {
        const RemittanceMatch m = matcher.match_one(c.payment, 0);
        EXPECT_EQ(m.outcome, c.outcome) << c.payment.claim_number << " " << m.text();
        // A missing claim is compared as an empty id on both sides, so a match that wrongly
        // carries a claim fails here too.
        EXPECT_EQ(m.claim ? m.claim->id : std::string(), c.claim ? c.claim : "") << c.payment.claim_number;
    }
    EXPECT_EQ(matcher.match_one(cases[0].payment, 0).text(), "DOE, JANE A");
    // An ambiguous payment names the claims it could be.
    const RemittanceMatch ambiguous = matcher.match_one(cases[2].payment, 0);
    ASSERT_EQ(ambiguous.candidates.size(), 2u);
    EXPECT_EQ(ambiguous.text(), "Ambiguous: " + ambiguous.candidates[0]->label() + ", " + ambiguous.candidates[1]->label());
    EXPECT_NE(ambiguous.candidates[0]->id, ambiguous.candidates[1]->id);

    // Two claims of one account sent under their own numbers are told apart by them; one sent
    // before numbers were stored still matches by what it carried (its Box 26).
    Json one = box_claim("s1", "SAME-1", "A", "B", "01/01/26", "10");
    // Account, patient, date and charge equal those of s1 on purpose: nothing but claim_number can
    // separate the two.
    Json two = box_claim("s2", "SAME-1", "A", "B", "01/01/26", "10");
    one["claim_number"] = "SAME1-1";
    two["claim_number"] = "SAME1-2";
    const ClaimIndex numbered(Json::array({one, two, box_claim("old", "OLD-7", "C", "D", "01/02/26", "20")}),
                              QDate(2026, 3, 20));
    const RemittanceMatcher by_number(numbered, Json::array());
    EXPECT_EQ(by_number.match_one(paid("SAME1-2", "1", 1000, 1000), 0).claim->id, "s2");
    EXPECT_EQ(by_number.match_one(paid("SAME1-1", "1", 1000, 1000), 0).claim->id, "s1");
    EXPECT_EQ(by_number.match_one(paid("OLD-7", "1", 2000, 2000), 0).claim->id, "old");
}

// A check keyed by hand from the paper (Post Payment: no CLP01) and then received as an 835:
// the 835's payment of that claim on that check is the same money.
TEST(RemittanceMatcher, APaymentKeyedByHandOnTheSameCheckIsAlreadyPosted)
{
    const Json claims = Json::array({box_claim("c1", "ACCT-1", "Halvorsen", "Marit", "02/10/26", "500"),
                                     box_claim("c2", "ACCT-2", "Okafor", "Chidi", "02/12/26", "750")});
    const ClaimIndex index(claims, QDate(2026, 3, 20));
    // Besides the hand-keyed payment on c1, c2 gets two decoys: an adjustment that carries a check
    // number, and a payment whose trace number is blank.
    const Json postings = Json::array(
        {Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", "2026-03-01"}, {"amount", 320.0},
              {"source", "Aetna"}, {"trace_number", "CHK1"}, {"method", "Check"}, {"claim_number", "ACCT-1"}},
         Json{{"claim_id", "c2"}, {"type", "adjustment"}, {"amount", 10.0}, {"trace_number", "CHK9"}},
         Json{{"claim_id", "c2"}, {"type", "payment"}, {"amount", 5.0}, {"trace_number", ""}}});
    const RemittanceMatcher matcher(index, postings);
    // These payments each probe one condition for "already posted": the same check, a posting of
    // type payment, and a check number that is not empty. The blank number matters because c2 has
    // a payment with a blank trace number, and two blanks must not count as the same check.
    EraClaimPayment other_check = paid("ACCT-1", "1", 50000, 32000);
    other_check.check_number = "CHK2";
    EraClaimPayment adjustment_check = paid("ACCT-2", "1", 75000, 100);
    adjustment_check.check_number = "CHK9";
    EraClaimPayment no_check = paid("ACCT-2", "1", 75000, 100);
    no_check.check_number = "";
    const struct {
        EraClaimPayment payment;
        Outcome outcome;
    } cases[] = {
        {paid("ACCT-1", "1", 50000, 32000), Outcome::AlreadyPosted}, // CHK1 on c1, keyed by hand
        {other_check, Outcome::Post},
        {paid("ACCT-2", "1", 75000, 100), Outcome::Post},            // CHK1, but another claim
        {paid("ACCT-1", "22", -50000, -32000), Outcome::Reversal},    // taking money back is new
        {adjustment_check, Outcome::Post},                            // an adjustment is not the payment
        {no_check, Outcome::Post},                                    // no number: nothing to compare
    };
    for (const auto& c : cases)
        EXPECT_EQ(matcher.match_one(c.payment, 0).outcome, c.outcome)
            << c.payment.claim_number << " " << c.payment.check_number << " " << c.payment.status_code;
}

TEST_F(RemittancePostingTest, PostsPaymentsOnceAndClaimStatusesFollowTheMoney)
{
    Database db(dir());
    store_claims(db);

    const RemittanceImport first = import(db, "managed_care.835");
    ASSERT_TRUE(first.postings.ok) << first.postings.reason;
    EXPECT_TRUE(first.statuses.ok);
    EXPECT_EQ(first.posted, 2);
    // The total is in cents: 320.00 for c1001 plus 550.00 for c1002 makes 870.00.
    EXPECT_EQ(first.total_posted.cents(), 87000);
    const Json postings = read_json(QDir(dir()).filePath("postings.json"));
    ASSERT_EQ(postings.size(), 2u);
    // The whole object is compared, so an extra, missing or renamed key in a stored posting fails
    // the test.
    EXPECT_EQ(postings[0],
              (Json{{"claim_id", "c1001"}, {"type", "payment"}, {"date", "2026-02-28"}, {"amount", 320.0},
                    {"contractual_adj", 100.0}, {"source", "NORTHWIND HEALTH PLAN"},
                    {"trace_number", "EFT20260301A"}, {"clp01", "ACCT-1001"}, {"clp02", "1"},
                    {"clp07", "PCN900001"}, {"era_file", "managed_care.835"}}));
    EXPECT_EQ(postings[1]["claim_id"], "c1002");
    // Of the 500.00 charge, 320.00 is paid and 100.00 is contractual, so 80.00 is still open and
    // the claim cannot be Paid yet.
    EXPECT_EQ(status_of(db, "c1001"), "Partially Paid");

    // The same file again posts nothing.
    const RemittanceImport again = import(db, "managed_care.835");
    EXPECT_EQ(again.posted, 0);
    EXPECT_EQ(again.already_posted, 2);
    EXPECT_EQ(read_json(QDir(dir()).filePath("postings.json")).size(), 2u);

    // A reversal cancels the payment; the corrected payment on the same check is posted too.
    const RemittanceImport reversal = import(db, "reversal.835");
    EXPECT_EQ(reversal.posted, 2);
    const Ledger ledger(db.get_postings());
    // 320.00 - 320.00 + 340.00 leaves 340.00 paid. The adjustment ends at 100.00, not 200.00,
    // because the reversal takes back the first contractual amount as well.
    EXPECT_EQ(ledger.tally("c1001").payer_paid.cents(), 34000);
    EXPECT_EQ(ledger.tally("c1001").adjusted.cents(), 10000);
    EXPECT_EQ(import(db, "reversal.835").already_posted, 2);

    // A denial ("CO-50", Pending) and a payment that settles its claim.
    const RemittanceImport denial = import(db, "crlf_denial.835");
    EXPECT_EQ(denial.posted, 2);
    const Json& all = db.get_postings();
    // Postings are appended in the order of the file, so of the two just added the denial is the
    // last but one.
    const Json& denied = all[all.size() - 2];
    EXPECT_EQ(denied["type"], "denial");
    EXPECT_EQ(denied["denial_code"], "CO-50");
    EXPECT_EQ(denied["status"], "Pending");
    // A denial's amount is the refused charge of c2001, 1,088.00, and not money received.
    EXPECT_EQ(denied["amount"], 1088.0);
    EXPECT_EQ(status_of(db, "c2001"), "Denied");
    // 57.44 paid + 12.56 contractual leaves the patient's 30.00 copay open.
    EXPECT_EQ(status_of(db, "c2002"), "Partially Paid");
}

TEST_F(RemittancePostingTest, AFailedWriteOfPostingsPostsNothingAndSaysWhy)
{
    Database owner(dir());
    store_claims(owner);
    // Must be opened while `owner` is still alive, as the failure depends on the folder being held
    // by another Database.
    Database second(dir()); // the folder belongs to `owner`: every write of this one fails
    const RemittanceImport result = import(second, "managed_care.835");
    EXPECT_FALSE(result.postings.ok);
    EXPECT_NE(result.postings.reason.find("in use by another process"), std::string::npos);
    // The matcher did find payments to post, yet the count stays 0 and the postings in memory stay
    // empty, so nothing is reported or shown that is not on disk.
    EXPECT_EQ(result.posted, 0);
    EXPECT_TRUE(second.get_postings().empty());
    EXPECT_FALSE(QFileInfo::exists(QDir(dir()).filePath("postings.json")));
}

TEST_F(RemittancePostingTest, AnUnreadablePostingsFileIsKeptAsideBeforeTheFirstPosting)
{
    // The folder and the broken file must exist before the Database opens, so that it meets the
    // damage as it would at a normal start.
    QDir().mkpath(dir());
    write_file(QDir(dir()).filePath("postings.json"), "[{\"type\": \"payment\", broken");
    Database db(dir());
    store_claims(db);
    StdoutCapture quiet;
    EXPECT_EQ(import(db, "managed_care.835").posted, 2);
    const QStringList aside = QDir(dir()).entryList({"postings.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    // The damaged text is kept byte for byte under the new name, while postings.json starts again
    // with just the two new postings.
    EXPECT_EQ(read_file(QDir(dir()).filePath(aside[0])), "[{\"type\": \"payment\", broken");
    EXPECT_EQ(read_json(QDir(dir()).filePath("postings.json")).size(), 2u);
}
