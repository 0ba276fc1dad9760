#include "StoreTestSupport.h"
#include "store/Database.h"
#include "billing/SubmittedBatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace store_test;

namespace {

// Two claims in the smallest interchange the submission log can number.
const std::string kInterchange = "ISA*00*          *00*          *ZZ*VERA123        *ZZ*CLEARX         *260301*0900*^*00501*000000001*0*P*:~GS*HC*VERA123*CLEARX*20260301*0900*1*X*005010X222A1~ST*837*0001*005010X222A1~BHT*0019*00*1*20260301*0900*CH~CLM*A-1*10.00***11:B:1*Y*A*Y*Y~CLM*B-1*20.00***11:B:1*Y*A*Y*Y~SE*5*0001~GE*1*1~IEA*1*000000001~";

class SubmittedBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // Three claims: one never sent, one paid before (its status and time stamp must come
        // back as they were), one not in the batch.
        write_file(file("claims.json"), R"([
  {"id": "record_a", "templateId": "t1", "data": {}},
  {"id": "record_b", "templateId": "t1", "status": "Paid", "updatedAt": "2026-01-02T03:04:05", "data": {}},
  {"id": "record_c", "templateId": "t1", "data": {}}
])");
    }
    QString dir() const { return temp.path() + "/data"; }
    QString file(const char* name) const
    {
        QDir().mkpath(dir());
        return QDir(dir()).filePath(name);
    }
    QString out(const char* name) const { return QDir(temp.path()).filePath(name); }

    QTemporaryDir temp;
};

} // namespace

TEST_F(SubmittedBatchTest, MarksEveryClaimOfTheBatchAndWritesTheFile)
{
    Database db(dir());
    const auto outcome = SubmittedBatch::hand_over(db, std::vector<std::string>{"record_a", "record_b", ""}, out("batch.edi"), kInterchange);
    ASSERT_TRUE(outcome.ok()) << outcome.failure().toStdString();
    EXPECT_TRUE(outcome.failure().isEmpty());
    EXPECT_EQ(read_file(out("batch.edi")).toStdString(), outcome.interchange);
    EXPECT_NE(outcome.interchange.find("CLM*B-1*20.00"), std::string::npos);

    const Json stored = read_json(file("claims.json"));
    EXPECT_EQ(stored[0]["status"], "Submitted");
    EXPECT_EQ(stored[1]["status"], "Submitted");
    EXPECT_NE(stored[1]["updatedAt"], "2026-01-02T03:04:05");
    EXPECT_FALSE(stored[2].contains("status"));
    EXPECT_EQ(db.get_records(), stored);
}

TEST_F(SubmittedBatchTest, AFileThatCannotBeWrittenTakesTheMarksBack)
{
    const QByteArray before = read_file(file("claims.json"));
    Database db(dir());
    const Json in_memory = db.get_records();
    const auto outcome = SubmittedBatch::hand_over(db, std::vector<std::string>{"record_a", "record_b"}, out("no/such/folder/batch.edi"), kInterchange);
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.marks.ok);
    EXPECT_FALSE(outcome.file.ok);
    EXPECT_TRUE(outcome.unmarked.ok);
    EXPECT_TRUE(outcome.failure().startsWith(QStringLiteral("Cannot write "))) << outcome.failure().toStdString();

    // Every claim is back as it was: no status where there was none, the old status and time
    // stamp where there was one, in memory and on disk alike.
    EXPECT_EQ(db.get_records(), in_memory);
    EXPECT_EQ(read_json(file("claims.json")), Json::parse(before.toStdString()));
}

TEST_F(SubmittedBatchTest, ClaimsThatCannotBeMarkedAreNotWrittenToAFile)
{
    Database holder(dir());
    Database reader(dir()); // the folder is the holder's: this one writes nothing
    ASSERT_TRUE(reader.is_locked_elsewhere());
    const auto outcome = SubmittedBatch::hand_over(reader, std::vector<std::string>{"record_a"}, out("batch.edi"), kInterchange);
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(outcome.marks.ok);
    EXPECT_TRUE(outcome.failure().contains(QStringLiteral("could not be marked as submitted"))) << outcome.failure().toStdString();
    EXPECT_FALSE(QFileInfo::exists(out("batch.edi")));
    EXPECT_FALSE(read_json(file("claims.json"))[0].contains("status"));
}
