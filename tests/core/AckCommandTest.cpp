// veradesk-cli ack, submissions, history and queue over a store that exported a batch with
// export837, as a user's script runs them.

#include "AckTestStore.h"
#include "CliRun.h"

#include <gtest/gtest.h>

using namespace ack_test;

// Each run_cli call is a run of its own, so the steps share only the data folder and the home
// folder, and their order matters: the export logs the batch that ack matches against, and ack
// writes what history and queue then print.
TEST(AckCommand, ImportsAnswersPrintsThemAndKeepsThemInTheHistory)
{
    Store store;
    QDir(store.dir()).mkpath("home/.quillery");
    const QString home = store.path("home");
    store_test::write_file(store.path("home/.quillery/settings.json"),
                           R"({"edi": {"sender_id": "VERA123", "receiver_id": "CLEARX"}})");
    store_test::write_file(store.path("patients.json"), "[]");
    const CliRun exported = run_cli({"export837", "--data", store.dir(), "--all", "--force", "--out", store.path("out.edi")}, home);
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();

    const CliRun submissions = run_cli({"submissions", "--data", store.dir()}, home);
    ASSERT_EQ(submissions.status, 0);
    // The size check also proves that just one batch was logged: a second line of nine fields
    // would turn the split into 17 pieces.
    const QStringList batch = submissions.out.trimmed().split('\t');
    ASSERT_EQ(batch.size(), 9) << submissions.out.toStdString();
    EXPECT_EQ(batch[0], "1");
    EXPECT_EQ(batch[2], "out.edi");
    EXPECT_EQ(batch.mid(3, 4), (QStringList{"000000001", "1", "0001", "000000001"}));
    EXPECT_EQ(batch[7], "3");
    // The three claims are copies of one saved form that differ in patient and account but not in
    // charges, so the total is 3 x 208.25.
    EXPECT_EQ(batch[8], "624.75");

    const CliRun ack = run_cli({"ack", "--data", store.dir(), fixture("277ca_mixed.277")}, home);
    // Rejected claims and a claim that matches nothing still leave the exit status at 0; they are
    // reported as text.
    ASSERT_EQ(ack.status, 0) << ack.err.toStdString();
    const QStringList lines = ack.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << ack.out.toStdString();
    // The claim goes out as ACCT1001-1 although the store holds ACCT-1001, so ack has to lead the
    // sent number back to record_1.
    EXPECT_TRUE(lines[0].startsWith("record_1\tACCT1001-1\tAccepted\t277CA\tA2:20 entity PR")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("record_2\tACCT1002-1\tRejected\t277CA\tA7:562 entity 85 – ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("record_3\tACCT1003-1\tRejected\t277CA\t")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "Not matched: 277CA claim ACCT-9999 (DELTA, DAN) is not in batch 1");
    // The unmatched claim is counted apart: 1 accepted and 2 rejected make the 3 claims, and
    // ACCT-9999 is the 1 beside them.
    EXPECT_EQ(lines[4], "277CA from NWHEALTH: 3 claims, 1 accepted, 2 rejected; 1 not matched; 3 added to the claims' history");

    // Importing the same file twice must succeed without adding events. The history below confirms
    // it: record_2 has two events, one export and one 277CA, where a repeated import would have
    // left three.
    const CliRun again = run_cli({"ack", "--data", store.dir(), fixture("277ca_mixed.277")}, home);
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.endsWith("; imported before, nothing added\n")) << again.out.toStdString();

    const CliRun history = run_cli({"history", "--data", store.dir(), "record_2"}, home);
    ASSERT_EQ(history.status, 0) << history.err.toStdString();
    const QStringList events = history.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(events.size(), 2) << history.out.toStdString();
    EXPECT_EQ(events[0].section('\t', 1, 1), "exported");
    // section with no end takes everything from the third field on, so the whole description is
    // compared from its start.
    EXPECT_TRUE(events[0].section('\t', 2).startsWith("Exported in batch 1 (out.edi, ISA13 000000001, CLM01 ACCT1002-1"));
    EXPECT_EQ(events[1].section('\t', 1, 1), "277CA");
    EXPECT_TRUE(events[1].section('\t', 2).startsWith("Batch 1: Rejected: A7:562 entity 85"));
    EXPECT_TRUE(events[1].endsWith("; payer claim number NW2026031200018")) << events[1].toStdString();

    const CliRun queue = run_cli({"queue", "--data", store.dir()}, home);
    ASSERT_EQ(queue.status, 0) << queue.err.toStdString();
    const QStringList rows = queue.out.split('\n', Qt::SkipEmptyParts);
    // Only the two rejected claims are queued; record_1 was accepted and must not appear.
    ASSERT_EQ(rows.size(), 2) << queue.out.toStdString();
    EXPECT_TRUE(rows[0].startsWith("record_2\tBRAVO, BEN\tRejected: A7:562 entity 85")) << rows[0].toStdString();
    EXPECT_TRUE(rows[0].endsWith("\t0\t")) << "age 0 days, no follow-up";
    // The line is named by its REF*6R when the writer sent one.
    EXPECT_TRUE(rows[1].startsWith("record_3\tCHARLIE, CAT\tRejected: ")) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains("(REF*FJ ACCT1003-1-2, 99214): A7:454 – ")) << rows[1].toStdString();
}

// Every case must end with status 1 and its own message on the error stream, whether the file, the
// batch, an argument or the claim is what is lacking.
TEST(AckCommand, RefusesWhatItCannotTieToABatch)
{
    Store store;
    // Sent under another name on purpose: the 999 answers group 1 of VERA123, so this batch must
    // not be taken for its match.
    store.export_batch({1, 2, 3}, "SOMEONE");
    // batch_1.edi is the file the export above wrote, an 837 and so the wrong kind for ack, while
    // missing.999 is never created.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"ack", "--data", store.dir(), fixture("999_accepted.999")},
         "veradesk-cli ack: The acknowledgement matches no batch of the submission log: AK1 names group 1, which "
         "matches no batch sent as VERA123."},
        {{"ack", "--data", store.dir(), store.path("batch_1.edi")},
         "veradesk-cli ack: The file is an 837 claim file (GS01 HC), not a 999 (FA) or 277CA (HN) acknowledgement."},
        {{"ack", "--data", store.dir(), store.path("missing.999")}, "veradesk-cli ack: The file cannot be read: "},
        {{"ack", "--data", store.dir()}, "veradesk-cli: Missing argument"},
        {{"history", "--data", store.dir(), "record_9"}, "veradesk-cli: no history for claim 'record_9'."},
    };
    for (const auto& c : cases) {
        const CliRun run = run_cli(c.arguments);
        EXPECT_EQ(run.status, 1) << c.message;
        // Matching a part of the output lets the unreadable file's message stop at the colon,
        // before the reason.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(store.path("claim_history.json.tmp")));
}
