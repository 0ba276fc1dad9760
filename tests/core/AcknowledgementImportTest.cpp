/*
 * Takes acknowledgement files through planning, applying and reading back. A store in a temporary
 * state exports claims, plan() matches the text of an answer to a batch in the submission log,
 * apply() adds the answers to the claim history, and ClaimAckState::build() derives the state of a
 * claim from log and history together. The order matters: a batch has to be exported before an
 * answer can name it, and the state is read after apply(). The last test leaves the store out and
 * feeds hand-made entries to AckReasons.
 */
#include "AckTestStore.h"

#include "billing/AckReasons.h"
#include "billing/AcknowledgementImport.h"
#include "billing/ClaimAckState.h"
#include "billing/ClaimHistory.h"

#include <gtest/gtest.h>

using namespace ack_test;

namespace {

// One planned line as a case expects it. The reason is searched for as a fragment, so a row can
// spell out the full text once and give later claims a short piece such as "(TA1 R)".
struct Expected {
    const char* claim_id;
    const char* outcome;
    const char* reason; // a part of the reason
};

// Plans a fixture against the store without applying it. The fixture's name doubles as the name of
// the import, which a later plan of the same content reports in previous_import.
AcknowledgementImport::Plan plan_of(const Store& store, const char* name)
{
    return AcknowledgementImport::plan(store.dir(), fixture_text(name), QString::fromLatin1(name));
}

} // namespace

// Each acknowledgement answers batch 1 of a store that exported claims 1 to 3.
TEST(AcknowledgementImport, EachAnswerReachesTheClaimsOfTheBatchItNames)
{
    // The rows go from answers for a whole interchange or group, where the claims share one
    // outcome, to answers that differ by claim. The TA1 row expects kind "999" as well, so kind
    // does not tell a TA1 from a 999.
    const struct {
        const char* file;
        const char* kind;
        std::vector<Expected> lines;
        std::vector<std::string> unmatched;
    } cases[] = {
        {"999_accepted.999", "999",
         {{"record_1", "Accepted", "Transaction set 0001 accepted (IK5 A)"},
          {"record_2", "Accepted", "Transaction set 0001 accepted (IK5 A)"},
          {"record_3", "Accepted", "Transaction set 0001 accepted (IK5 A)"}},
         {}},
        // The claim its context names gets its own segment's error; the others the error that names no claim.
        {"999_rejected_set.999", "999",
         {{"record_1", "Rejected", "DMG segment at position 31 in loop 2010BA: Segment has data element errors – DMG02 "
                                   "(element 1251): Invalid date, value \"19991340\""},
          {"record_2", "Rejected", "Transaction set 0001 rejected (IK5 R): NM1 segment at position 27 in loop 2010BA: "
                                   "Segment has data element errors – NM109 (element 67): Invalid character in data "
                                   "element, value \"12#4\""},
          {"record_3", "Rejected", "DMG segment at position 31"}},
         {}},
        {"999_rejected_group.999", "999",
         {{"record_1", "Rejected", "Functional group 1 rejected (AK9 R): 2 Functional group version not supported"},
          {"record_2", "Rejected", "Functional group 1 rejected (AK9 R)"},
          {"record_3", "Rejected", "Functional group 1 rejected (AK9 R)"}},
         {}},
        {"ta1_rejected.ta1", "999",
         {{"record_1", "Rejected", "Interchange 000000001 rejected (TA1 R): 025 Duplicate interchange control number"},
          {"record_2", "Rejected", "(TA1 R)"},
          {"record_3", "Rejected", "(TA1 R)"}},
         {}},
        // One claim accepted, one rejected at claim level, one at line level; a fourth is none of ours.
        {"277ca_mixed.277", "277CA",
         {{"record_1", "Accepted", "A2:20 entity PR – Acceptance into adjudication system: Accepted for processing (Payer)"},
          {"record_2", "Rejected", "A7:562 entity 85 – Rejected for invalid information: Entity's National Provider "
                                   "Identifier (NPI) (Billing provider) – BILLING NPI NOT ON FILE"},
          {"record_3", "Rejected", "(REF*FJ ACCT1003-1-2, 99214): A7:454 – Rejected for invalid information: Procedure "
                                   "code for services rendered"}},
         {"277CA claim ACCT-9999 (DELTA, DAN) is not in batch 1"}},
    };
    for (const auto& c : cases) {
        // A new store for each file keeps the exported batch at number 1 and the history at three
        // events; a shared store would carry the answers of the previous row into the next.
        Store store;
        store.export_batch({1, 2, 3});
        ASSERT_TRUE(store.saved()) << store.error().toStdString();
        const auto plan = plan_of(store, c.file);
        // A failed ASSERT leaves the whole test, so the files after this one are not tried.
        ASSERT_EQ(plan.error, "") << c.file;
        EXPECT_EQ(plan.kind, c.kind) << c.file;
        EXPECT_EQ(plan.unmatched, c.unmatched) << c.file;
        // The sizes must agree before the loop below indexes plan.lines with the positions of
        // c.lines.
        ASSERT_EQ(plan.lines.size(), c.lines.size()) << c.file;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const AckLine& line = plan.lines[i];
            EXPECT_EQ(line.claim_id, c.lines[i].claim_id) << c.file;
            // Claim numbers follow the position, so the plan must keep the order of export: i = 0
            // gives ACCT1001-1 and i = 2 gives ACCT1003-1.
            EXPECT_EQ(line.claim_number, "ACCT100" + std::to_string(i + 1) + "-1") << c.file;
            EXPECT_EQ(line.outcome(), c.lines[i].outcome) << c.file << " " << line.claim_id;
            EXPECT_NE(line.reason.find(c.lines[i].reason), std::string::npos)
                << c.file << " " << line.claim_id << ": " << line.reason;
            EXPECT_EQ(line.batch, 1);
        }
        // Applied, every claim shows the answer as its state; planning wrote nothing (the history
        // holds the three exports alone).
        EXPECT_EQ(ClaimHistory(store.dir()).events().size(), 3u);
        // Unmatched claims are reported but not added: the mixed 277CA answers four claims, and
        // apply() adds three.
        const auto applied = AcknowledgementImport::apply(store.dir(), plan);
        ASSERT_TRUE(applied.written.ok) << applied.written.reason;
        EXPECT_EQ(applied.added, int(c.lines.size()));
        // Log and history are opened from the folder after apply(), so the states come from what
        // the store holds and not from the plan in memory.
        SubmissionLog log(store.dir());
        ClaimHistory history(store.dir());
        const auto states = ClaimAckState::build(log.batches(), history.events());
        // The wording depends on who answered: acceptance in a 277CA reads as the payer's,
        // acceptance in a 999 as the clearinghouse's. A rejection carries the planned reason word
        // for word after "Rejected: ".
        for (const AckLine& line : plan.lines)
            EXPECT_EQ(states.at(line.claim_id).state,
                      line.accepted ? (std::string(c.kind) == "277CA" ? "Accepted by payer" : "Accepted by clearinghouse")
                                    : "Rejected: " + line.reason);
    }
}

// A file is recognised by its content. The second import is no failure: it plans without error,
// points to the first import and adds no events.
TEST(AcknowledgementImport, TheSameFileUnderAnotherNameAddsNothing)
{
    Store store;
    store.export_batch({1, 2, 3});
    const auto first = AcknowledgementImport::apply(store.dir(), plan_of(store, "277ca_mixed.277"));
    ASSERT_TRUE(first.written.ok);
    EXPECT_EQ(first.added, 3);

    // The same interchange written one segment a line is the same file under any name.
    std::string again = fixture_text("277ca_mixed.277");
    // Taking out the line breaks changes the bytes of the text but none of its segments, so a
    // plain comparison of the two texts would miss the repeat.
    again.erase(std::remove(again.begin(), again.end(), '\n'), again.end());
    const auto replan = AcknowledgementImport::plan(store.dir(), again, QStringLiteral("renamed.txt"));
    ASSERT_EQ(replan.error, "");
    EXPECT_FALSE(replan.previous_import.is_null());
    // The name is that of the first import, not "renamed.txt".
    EXPECT_EQ(replan.previous_import["name"], "277ca_mixed.277");
    // Applying a repeat succeeds with added at 0, so a caller can tell "nothing new" from a failed
    // write.
    const auto second = AcknowledgementImport::apply(store.dir(), replan);
    EXPECT_TRUE(second.written.ok);
    EXPECT_EQ(second.added, 0);
    ClaimHistory history(store.dir());
    EXPECT_EQ(history.events().size(), 6u) << "three exports and three answers";
    // REF*1K is kept on the claim.
    SubmissionLog log(store.dir());
    EXPECT_EQ(ClaimAckState::build(log.batches(), history.events()).at("record_2").payer_claim_number, "NW2026031200018");
}

TEST(AcknowledgementImport, AClaimSentAgainTakesTheStateOfItsLatestBatch)
{
    Store store;
    store.export_batch({1, 2, 3});
    ASSERT_TRUE(AcknowledgementImport::apply(store.dir(), plan_of(store, "999_rejected_set.999")).written.ok);
    store.export_batch({2}); // batch 2: the corrected claim alone
    // Reads log and history again on each call, so the checks between the steps see the store as
    // it is at that moment.
    auto state_of = [&](const char* id) {
        SubmissionLog log(store.dir());
        ClaimHistory history(store.dir());
        return ClaimAckState::build(log.batches(), history.events()).at(id);
    };
    // Batch 2 hides the rejection that claim 2 got in batch 1, while claim 1, whose latest batch
    // is still 1, stays rejected.
    EXPECT_EQ(state_of("record_2").state, "Sent in batch 2");
    EXPECT_TRUE(state_of("record_1").rejected());

    // An answer to batch 1 arriving late does not reach the claim's state, only its history.
    ASSERT_TRUE(AcknowledgementImport::apply(store.dir(), plan_of(store, "999_accepted.999")).written.ok);
    EXPECT_EQ(state_of("record_2").state, "Sent in batch 2");
    // For claim 1 batch 1 is still the latest, so the accepting 999 replaces the rejecting one
    // applied before it.
    EXPECT_EQ(state_of("record_1").state, "Accepted by clearinghouse");

    // The 999 of batch 2 (its GS06 is 2).
    std::string answer = fixture_text("999_accepted.999");
    // Only AK1 ties the answer to a batch, so changing its group number from 1 to 2 is enough to
    // point it at batch 2.
    answer.replace(answer.find("AK1*HC*1*"), 9, "AK1*HC*2*");
    // The trailing "*0*P" finds the number in ISA13 and not the one in IEA02; the length 9
    // replaces the nine digits and leaves those elements alone. IEA02 has to change with it,
    // because a differing pair is refused.
    answer.replace(answer.find("000004711*0*P"), 9, "000004799");
    answer.replace(answer.find("IEA*1*000004711"), 15, "IEA*1*000004799");
    const auto plan = AcknowledgementImport::plan(store.dir(), answer, QStringLiteral("second.999"));
    ASSERT_EQ(plan.error, "");
    // The same transaction now yields one line instead of three, because batch 2 holds claim 2
    // alone.
    ASSERT_EQ(plan.lines.size(), 1u);
    EXPECT_EQ(plan.lines[0].batch, 2);
    ASSERT_TRUE(AcknowledgementImport::apply(store.dir(), plan).written.ok);
    EXPECT_EQ(state_of("record_2").state, "Accepted by clearinghouse");
}

TEST(AcknowledgementImport, FilesThatCannotBeTiedToABatchAreRefusedWithTheReason)
{
    Store store;
    const std::string edi = store.export_batch({1, 2, 3});
    const std::string accepted = fixture_text("999_accepted.999");
    // Returns a copy of the accepted 999 with the first occurrence of one text replaced, so a case
    // differs from a good file in one place. A text that does not occur makes replace() throw
    // std::out_of_range instead of testing an unchanged file.
    auto with = [&accepted](const std::string& from, const std::string& to) {
        std::string text = accepted;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    std::string no_iea = accepted.substr(0, accepted.find("IEA*"));
    // The ISA element has a fixed width of 15 characters, so OTHER is padded with ten blanks where
    // VERA123 had eight. The GS element below has no padding and simply gets shorter.
    std::string other_sender = with("*ZZ*VERA123        *", "*ZZ*OTHER          *");
    other_sender.replace(other_sender.find("*CLEARX*VERA123*"), 16, "*CLEARX*OTHER*");
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {with("AK1*HC*1*", "AK1*HC*77*"), "matches no batch of the submission log: AK1 names group 77"},
        {other_sender, "matches no batch of the submission log: AK1 names group 1, which matches no batch sent as OTHER"},
        {no_iea, "Interchange 000004711 has no IEA segment: the file may be truncated."},
        {with("IEA*1*000004711~", "IEA*1*000004712~"), "IEA02 (000004712) differs from ISA13 (000004711)"},
        {with("GE*1*4711~", "GE*1*4799~"), "GE02 (4799) differs from GS06 (4711)"},
        {with("SE*6*0001~", "SE*6*0002~"), "SE02 (0002) differs from ST02 (0001)"},
        {edi, "The file is an 837 claim file (GS01 HC), not a 999 (FA) or 277CA (HN) acknowledgement."},
        {store_test::read_file(QStringLiteral(VERADESK_FIXTURES "/era/managed_care.835")).toStdString(),
         "The file is an 835 remittance (GS01 HP)"},
        {"NOT AN X12 FILE", "The file does not start with an ISA segment"},
        {"", "The file is empty."},
    };
    // A refused plan must stay harmless even if a caller ignores its error: applicable() is false
    // and apply() reports a failed write.
    for (const auto& c : cases) {
        const auto plan = AcknowledgementImport::plan(store.dir(), c.text, QStringLiteral("bad"));
        EXPECT_NE(plan.error.find(c.error), std::string::npos) << c.error << " / " << plan.error;
        EXPECT_FALSE(plan.applicable());
        EXPECT_FALSE(AcknowledgementImport::apply(store.dir(), plan).written.ok);
    }
    EXPECT_EQ(ClaimHistory(store.dir()).events().size(), 3u) << "the three exports alone";
}

TEST(AcknowledgementImport, ALineLevelStatusNamesTheLineByItsControlNumber)
{
    ClaimAckEntry entry;
    entry.claim_number = "ACCT-1";
    // The claim itself carries A1:19, which taken alone means received. The A7 on the service line
    // below is what turns the verdict into a rejection.
    entry.statuses.push_back({"A1", "19", "PR", "20260312", "WQ", "300.00", "", {}});
    ServiceLineAck line;
    line.procedure = "99214";
    line.line_control = "L-2";
    line.statuses.push_back({"A7", "454", "", "20260312", "U", "150.00", "", {}});
    entry.lines.push_back(line);
    SubmittedClaim sent{"record_1", "ACCT-1", Money::from_cents(30000), {"L-1", "L-2", "L-3"}};
    const auto verdict = AckReasons::claim(entry, sent);
    EXPECT_TRUE(verdict.rejected);
    // rfind() with position 0 matches at the very start, so this checks that the reason begins
    // with the line.
    EXPECT_EQ(verdict.reason.rfind("line 2 (REF*FJ L-2, 99214): A7:454", 0), 0u) << verdict.reason;

    // Unknown codes are shown as themselves.
    EXPECT_EQ(AckReasons::status({"A7", "9999", "ZZ", "", "U", "", "", {}}),
              "A7:9999 entity ZZ – Rejected for invalid information: 9999 (ZZ)");
    // Without the service line the A1 alone remains: neither rejected nor accepted, but received
    // only.
    entry.lines.clear();
    EXPECT_FALSE(AckReasons::claim(entry, sent).rejected);
    EXPECT_TRUE(AckReasons::claim(entry, sent).received_only);
}
