/*
 * Checks what a user is told before a claim is deleted, and that its postings go with it. The
 * wording is tested on plain Json, with no store behind it. The removal tests fill a Database in a
 * temporary folder, remove a claim or a patient, then read claims and postings back. A posting of
 * another claim stands between the two that must go, so removing too much or too little shows in
 * the comparison.
 */
#include "billing/ClaimRemoval.h"
#include "billing/Ledger.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

Json posting(const char* claim, const char* type) { return Json{{"claim_id", claim}, {"type", type}, {"amount", 10.0}}; }

} // namespace

TEST(ClaimRemoval, TheQuestionSaysWhatTheClaimHolds)
{
    // Matched by claim_id, c1 holds two payments and one denial and c2 one payment, which covers
    // both the plural and the singular wording.
    const Json postings = Json::array({posting("c1", "payment"), posting("c1", "denial"), posting("c2", "payment"),
                                       posting("c1", "payment")});
    const struct {
        Json claim;
        const char* text;
    } cases[] = {
        {Json{{"id", "c1"}, {"status", "Submitted"}}, "This claim was submitted and has 2 payments and 1 denial posted. "
                                                       "Deleting it deletes its postings too."},
        {Json{{"id", "c2"}}, "This claim has 1 payment posted. Deleting it deletes its postings too."},
        {Json{{"id", "c3"}, {"status", "Submitted"}}, "This claim was submitted."},
        {Json{{"id", "c4"}, {"status", "Draft"}}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaimRemoval::holdings(c.claim, postings), c.text) << c.claim.dump();
}

TEST(ClaimRemoval, TheClaimsPostingsGoWithIt)
{
    QTemporaryDir dir;
    Database db(dir.path());
    db.add_record(Json{{"id", "c1"}, {"data", {{"box28_total_charge", "100"}}}});
    db.add_record(Json{{"id", "c2"}, {"data", {{"box28_total_charge", "50"}}}});
    db.append_postings(Json::array({posting("c1", "payment"), posting("c2", "payment"), posting("c1", "denial")}));
    ASSERT_TRUE(ClaimRemoval::remove(db, "c1").ok);
    EXPECT_FALSE(db.get_record("c1"));
    EXPECT_EQ(db.get_postings(), Json::array({posting("c2", "payment")}));
}

TEST(ClaimRemoval, APatientTakesItsClaimsPostings)
{
    QTemporaryDir dir;
    Database db(dir.path());
    db.add_template(Json{{"id", "p1"}, {"name", "A"}});
    // The claim hangs on the patient by templateId alone; c2 names p2, so its posting has to stay.
    db.add_record(Json{{"id", "c1"}, {"templateId", "p1"}});
    db.add_record(Json{{"id", "c2"}, {"templateId", "p2"}});
    db.append_postings(Json::array({posting("c1", "payment"), posting("c2", "payment"), posting("c1", "denial")}));
    ASSERT_TRUE(ClaimRemoval::remove_patient(db, "p1").ok);
    EXPECT_FALSE(db.get_record("c1"));
    EXPECT_EQ(db.get_postings(), Json::array({posting("c2", "payment")}));
}
