#include "StoreTestSupport.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace store_test;

// A snapshot of the claim list (what a report on another thread reads) stays as it was taken
// whatever the store does meanwhile, and the store's own list goes on changing as before.
TEST(ClaimSnapshot, StaysAsTakenWhileTheStoreChanges)
{
    QTemporaryDir temp;
    const QString dir = temp.path() + "/data";
    Database db(dir);
    const std::string id = db.add_record(Json{{"name", "First"}, {"data", Json::object()}}).value["id"];

    const std::shared_ptr<const Json> snapshot = db.records_snapshot();
    const Json taken = *snapshot;
    EXPECT_EQ(snapshot.get(), &db.get_records()); // no copy while nothing changes

    ASSERT_TRUE(db.update_record(id, Json{{"name", "Renamed"}}).written);
    ASSERT_TRUE(db.add_record(Json{{"name", "Second"}, {"data", Json::object()}}).written);
    EXPECT_TRUE(db.delete_record(id));
    ASSERT_TRUE(db.set_claim_statuses({{id, "Paid"}}));
    EXPECT_EQ(*snapshot, taken);
    ASSERT_EQ(db.get_records().size(), 1u);
    EXPECT_EQ(db.get_records()[0]["name"], "Second");

    // Another program rewrites the file: the store reads it, the snapshot keeps what it had.
    write_file(QDir(dir).filePath("claims.json"), R"([{"id": "record_x", "name": "Outside"}])");
    EXPECT_EQ(db.get_records()[0]["name"], "Outside");
    EXPECT_EQ(*snapshot, taken);
    EXPECT_EQ(read_json(QDir(dir).filePath("claims.json"))[0]["name"], "Outside");
}
