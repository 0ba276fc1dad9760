/*
 * Exports claims through a store on disk and compares three views of each batch: the control
 * numbers inside the interchange text, the file written, and the log opened again from the folder.
 * The numbers are read back out of the text with the tokenizer, so the log's count is checked
 * against what a receiver would see. The second test then makes a save fail at two points, first
 * at the batch file and then at the log itself.
 */
#include "AckTestStore.h"

#include "x12/envelope/X12Envelope.h"
#include "x12/envelope/X12Tokenizer.h"

#include <gtest/gtest.h>

#include <set>

using namespace ack_test;

namespace {

// Each field is named by segment and element position, so isa13 is element 13 of ISA. Header and
// trailer values are held apart so that a test can compare each pair.
struct Numbers {
    std::string isa13, iea02, gs06, ge02, st02, se02, bht03;
};

// Text that cannot be tokenised gives empty strings, which fail the nine-digit check on isa13. A
// segment that occurs more than once leaves its last value, so this suits an interchange with one
// group and one transaction set.
Numbers numbers_in(const std::string& edi)
{
    std::string error;
    const auto tokens = X12Tokenizer::read(edi, &error);
    Numbers n;
    if (!tokens)
        return n;
    for (const X12Segment& s : tokens->segments()) {
        const std::string id(s.id());
        if (id == "ISA")
            n.isa13 = s.text(13);
        else if (id == "IEA")
            n.iea02 = s.text(2);
        else if (id == "GS")
            n.gs06 = s.text(6);
        else if (id == "GE")
            n.ge02 = s.text(2);
        else if (id == "ST")
            n.st02 = s.text(2);
        else if (id == "SE")
            n.se02 = s.text(2);
        else if (id == "BHT")
            n.bht03 = s.text(3);
    }
    return n;
}

} // namespace

TEST(SubmissionLog, ControlNumbersRisePerSenderAndAreNeverGivenTwice)
{
    Store store;
    std::set<std::string> seen_isa13;
    long long last[2] = {0, 0};
    const char* senders[] = {"VERA123", "VERA999"};
    for (int i = 0; i < 24; ++i) {
        // The batches i = 0, 1, 3, 4 take numbers 1 to 4 of VERA123, and i = 2, 5, 8, 11 take 1 to
        // 4 of VERA999.
        const int who = i % 3 == 2 ? 1 : 0; // two senders, interleaved
        const std::string edi = store.export_batch({1 + i % 3}, senders[who]);
        ASSERT_TRUE(store.saved()) << store.error().toStdString();
        const Numbers n = numbers_in(edi);
        EXPECT_EQ(n.isa13.size(), 9u);
        EXPECT_EQ(n.iea02, n.isa13);
        EXPECT_EQ(n.ge02, n.gs06);
        EXPECT_EQ(n.se02, n.st02);
        EXPECT_EQ(std::stoll(n.isa13), last[who] + 1) << "one more than the sender's last";
        EXPECT_EQ(std::stoll(n.gs06), std::stoll(n.isa13));
        EXPECT_EQ(std::stoll(n.bht03), std::stoll(n.isa13));
        last[who] = std::stoll(n.isa13);
        // The sender is part of the key because both senders count from 1, so the bare number
        // would repeat.
        EXPECT_TRUE(seen_isa13.insert(std::string(senders[who]) + n.isa13).second);
        // The file on disk is the one the log numbered.
        EXPECT_EQ(store_test::read_file(store.path(QStringLiteral("batch_%1.edi").arg(i + 1))).toStdString(), edi);
    }
    SubmissionLog log(store.dir());
    ASSERT_EQ(log.batches().size(), 24u);
    EXPECT_EQ(log.last_control_number("VERA123"), 16);
    EXPECT_EQ(log.last_control_number("VERA999"), 8);
    // Index 4 is the batch of i = 4: 1 + 4 % 3 picks claim 2, and the sender is VERA123 at its
    // fourth number.
    const SubmissionBatch& b = log.batches()[4];
    EXPECT_EQ(b.number, 5);
    EXPECT_EQ(b.file, "batch_5.edi");
    EXPECT_EQ(b.sender_id, "VERA123");
    EXPECT_EQ(b.receiver_id, "CLEARX");
    ASSERT_EQ(b.claims.size(), 1u);
    EXPECT_EQ(b.claims[0].id, "record_2");
    EXPECT_EQ(b.claims[0].claim_number, "ACCT1002-1");
    EXPECT_EQ(b.claims[0].charge.format_plain(), "208.25");
    EXPECT_EQ(b.claims[0].line_controls.size(), 3u);
    EXPECT_EQ(log.find_by_group("VERA123", "4")->number, 5);
    EXPECT_EQ(log.find_by_group("VERA123", "000000004")->number, 5) << "an echo with leading zeros";
    EXPECT_EQ(log.find_by_group("VERA999", "4")->number, 12) << "each sender counts on its own";
    // VERA999 stopped at 8. VERA123 does have a group 9, so a lookup that ignored the sender would
    // find a batch here.
    EXPECT_EQ(log.find_by_group("VERA999", "9"), nullptr);
    EXPECT_EQ(log.find_by_reference("VERA999", "000000004")->number, 12);
}

TEST(SubmissionLog, AFileThatCannotBeWrittenLeavesNoBatchButUsesItsNumber)
{
    Store store;
    store.export_batch({1});
    Json claims = store_test::read_json(store.path("claims.json"));
    const Json identities{{"sender_id", "VERA123"}, {"receiver_id", "CLEARX"}};
    ExportGate::Options forced;
    forced.force = true;
    std::string edi =
        ExportGate::decide(ExportGate::offers_of(Json::array({claims[1]})), claims, identities, forced).edi;
    QString error;
    EXPECT_FALSE(SubmissionLog::save_batch_file(store.dir(), store.path("no/such/folder/x.edi"), edi, {"record_2"}, &error));
    EXPECT_FALSE(error.isEmpty());
    SubmissionLog log(store.dir());
    EXPECT_EQ(log.batches().size(), 1u);
    // The failed save used up number 2 although the log lists one batch. The next export therefore
    // gets control number 3 but batch number 2.
    EXPECT_EQ(log.last_control_number("VERA123"), 2);
    const std::string next = store.export_batch({2});
    EXPECT_EQ(numbers_in(next).isa13, "000000003");
    EXPECT_EQ(SubmissionLog(store.dir()).batches().back().number, 2);

    // A log that cannot be written stops the export before any file is written.
    QFile::remove(store.path(SubmissionLog::file_name()));
    // The log file has to be gone first, since mkdir cannot create a folder under a name that a
    // file holds.
    QDir().mkdir(store.path(SubmissionLog::file_name())); // a folder where the log should be
    std::string blocked = edi;
    EXPECT_FALSE(SubmissionLog::save_batch_file(store.dir(), store.path("y.edi"), blocked, {"record_2"}, &error));
    // The variable still held the text of the earlier failure, so the check on the wording shows
    // that this call set its own.
    EXPECT_TRUE(error.startsWith("the submission log could not be written")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(store.path("y.edi")));
}
