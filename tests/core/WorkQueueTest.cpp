/*
 * Builds the work queue from claims, postings, acknowledgement states and follow-up notes written
 * out in the test, with a fixed date for today so that the ages stay the same on every run. The
 * claim id ties the four inputs together, and each claim stands for one way into the queue or out
 * of it. The second test stores notes in a temporary folder and reads them back.
 */
#include "billing/WorkQueue.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every claim gets the same creation time, so the order of the rows cannot come from it.
Json claim(const char* id, const char* name, const char* status = "Submitted")
{
    return Json{{"id", id}, {"templateId", "t"}, {"name", name}, {"status", status}, {"createdAt", "2026-01-02T10:00:00"}};
}

// With no state given, batch 4 reads "Sent in batch 4". The test looks at the first character, so
// state may be empty but must not be null.
ClaimAckState sent(int batch, const char* at, const char* outcome = "", const char* state = "",
                   const char* reference = "")
{
    ClaimAckState s;
    s.batch = batch;
    s.sent_at = at;
    s.outcome = outcome;
    s.state = *state ? state : "Sent in batch " + std::to_string(batch);
    s.payer_claim_number = reference;
    return s;
}

} // namespace

TEST(WorkQueue, ListsRejectedDeniedAndUnansweredClaimsOldestFirst)
{
    const QDate today(2026, 4, 30);
    const Json records = Json::array({
        claim("rejected", "ALPHA, ANN"),
        claim("denied", "BRAVO, BEN", "Denied"),
        claim("silent", "CHARLIE, CAT"),
        claim("recent", "DELTA, DAN"),
        claim("paid", "ECHO, EVE", "Paid"),
        claim("resent", "FOX, FAY"),
        claim("template", "GOLF, GUS"),
        claim("denied_then_resent", "HOTEL, HAL"),
    });
    Json with_template = records;
    // Index 6 is the claim "template". Its acknowledgement says rejected, as for the claim
    // "rejected", so the flag is what has to keep it out.
    with_template[6]["is_template"] = true;
    // The dates decide between a denial and a resend. "denied" was sent on 2026-03-15 and denied
    // on 2026-04-10, so it is listed; "denied_then_resent" was denied on 2026-03-01 and sent again
    // on 2026-04-29, so the old denial no longer counts.
    const Json postings = Json::array({
        Json{{"claim_id", "denied"}, {"type", "denial"}, {"date", "2026-04-10"}, {"denial_code", "CO-50"},
             {"source", "NORTHWIND"}, {"amount", 200.0}, {"clp07", "PCN-835-1"}},
        Json{{"claim_id", "paid"}, {"type", "payment"}, {"date", "2026-02-10"}, {"amount", 200.0}},
        Json{{"claim_id", "denied_then_resent"}, {"type", "denial"}, {"date", "2026-03-01"}, {"denial_code", "CO-16"},
             {"amount", 100.0}},
    });
    const std::unordered_map<std::string, ClaimAckState> states{
        {"rejected", sent(3, "2026-04-20T17:00:00", "rejected", "Rejected: A7:562 entity 85 – ...", "PCN-277-1")},
        {"denied", sent(2, "2026-03-15T17:00:00", "accepted", "Accepted by payer")},
        {"silent", sent(1, "2026-03-01T17:00:00", "accepted", "Accepted by clearinghouse")},
        {"recent", sent(4, "2026-04-25T17:00:00")},
        {"paid", sent(1, "2026-01-05T17:00:00")},
        // Rejected in batch 2, corrected and sent again in batch 5: out of the queue until it ages.
        {"resent", sent(5, "2026-04-28T17:00:00")},
        {"template", sent(1, "2026-01-05T17:00:00", "rejected", "Rejected: x")},
        {"denied_then_resent", sent(6, "2026-04-29T17:00:00")},
    };
    const std::map<std::string, WorkQueueNotes::Note> notes{{"silent", {"2026-05-02", "called payer, ref 88"}}};

    // With a limit of 30 days, "silent" is over it at 60 (2026-03-01 to 2026-04-30), while
    // "recent" at 5 and "resent" at 2 are not. The limit does not hold back a rejection: that row
    // appears at 10 days.
    const auto rows = WorkQueue::build(with_template, postings, states, notes, 30, today);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].claim_id, "silent");
    EXPECT_EQ(rows[0].kind, WorkQueue::Reason::Unanswered);
    EXPECT_EQ(rows[0].age_days, 60);
    EXPECT_EQ(rows[0].reason, "No payment or denial 60 days after batch 1 (Accepted by clearinghouse)");
    EXPECT_EQ(rows[0].follow_up, "2026-05-02");
    EXPECT_EQ(rows[0].note, "called payer, ref 88");
    EXPECT_EQ(rows[1].claim_id, "denied");
    EXPECT_EQ(rows[1].kind, WorkQueue::Reason::Denied);
    EXPECT_EQ(rows[1].reason, "Denied CO-50 by NORTHWIND on 2026-04-10");
    // A denied claim takes its reference from the posting's clp07; the rejected one below takes it
    // from the acknowledgement state.
    EXPECT_EQ(rows[1].original_reference, "PCN-835-1");
    EXPECT_EQ(rows[1].patient, "BRAVO, BEN");
    EXPECT_EQ(rows[2].claim_id, "rejected");
    EXPECT_EQ(rows[2].kind, WorkQueue::Reason::Rejected);
    EXPECT_EQ(rows[2].reason, "Rejected: A7:562 entity 85 – ...");
    EXPECT_EQ(rows[2].original_reference, "PCN-277-1");
    EXPECT_EQ(rows[2].age_days, 10);

    // The days are a setting: at 7 the claim sent five days ago is still waiting, at 3 it is not.
    EXPECT_EQ(WorkQueue::build(with_template, postings, states, {}, 7, today).size(), 3u);
    // "recent" joins at 5 days, while "resent" at 2 and "denied_then_resent" at 1 still stay out.
    EXPECT_EQ(WorkQueue::build(with_template, postings, states, {}, 3, today).size(), 4u);
    EXPECT_EQ(WorkQueue::unanswered_days(Json{{"unanswered_days", 45}}), 45);
    // A setting that is not a number, or no settings at all, falls back to 30 days.
    EXPECT_EQ(WorkQueue::unanswered_days(Json{{"unanswered_days", "x"}}), 30);
    EXPECT_EQ(WorkQueue::unanswered_days(nullptr), 30);
}

TEST(WorkQueue, FollowUpNotesAreKeptPerClaim)
{
    QTemporaryDir dir;
    EXPECT_TRUE(WorkQueueNotes::set(dir.path(), "c1", {"2026-05-01", "resend"}).ok);
    EXPECT_TRUE(WorkQueueNotes::set(dir.path(), "c2", {"", "waiting"}).ok);
    auto notes = WorkQueueNotes::read(dir.path());
    // The size is asserted before the lookups because operator[] would add an empty note for a
    // missing claim.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes["c1"].follow_up, "2026-05-01");
    EXPECT_EQ(notes["c2"].note, "waiting");
    // A note with both fields empty removes the claim's entry; c2 above, with only its date empty,
    // was kept.
    EXPECT_TRUE(WorkQueueNotes::set(dir.path(), "c1", {"", ""}).ok);
    EXPECT_EQ(WorkQueueNotes::read(dir.path()).count("c1"), 0u);
}
