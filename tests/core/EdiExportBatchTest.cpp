/*
 * Builds an 837 file from stored claim fixtures and checks which claims enter it and which are
 * held back with their reason. The fixtures come from JSON on disk, one of them is spoiled by
 * hand, and the resulting text is cut into segments by the helpers of EdiGolden.h. The lists of
 * ids and the text are checked side by side, so a claim reported as written must also appear in
 * the file.
 */
#include "x12/EdiExportBatch.h"

#include "EdiGolden.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace edi_test;

namespace {

Json stored_claim(const char* name)
{
    // A fixture that cannot be opened gives a default Json instead of a failure here, so a
    // misspelt name shows up later, in the expectations.
    QFile file(QStringLiteral(VERADESK_FIXTURES) + "/edi837_" + name + ".json");
    return file.open(QIODevice::ReadOnly) ? Json::parse(file.readAll().toStdString()) : Json();
}

const Json identities{{"sender_id", "VD12345"},        {"sender_name", "Prairie Family Medicine"},
                      {"sender_tax_id", "37-1234567"}, {"sender_npi", "1234567893"},
                      {"receiver_id", "CLAIMHUB"},     {"receiver_name", "Claim Hub"}};

int claims_in(const std::string& edi)
{
    int n = 0;
    // rfind with position 0 matches at the start of the line alone, and the bool adds 0 or 1.
    for (const auto& line : segment_lines(edi))
        n += line.rfind("CLM*", 0) == 0;
    return n;
}

} // namespace

TEST(EdiExportBatch, ClaimsThatWouldBeRejectedAreHeldBackUnlessForced)
{
    Json broken = stored_claim("auto_accident");
    broken["data"]["page1_0_header_carrier_id"] = "";
    // The spoiled claim stands in the middle, which shows that the one after it is still written.
    const Json records = Json::array({stored_claim("self"), broken, stored_claim("dependent_child")});

    const auto held = EdiExportBatch::build(records, identities);
    EXPECT_EQ(held.written_ids, (std::vector<std::string>{"record_self", "record_dependent_child"}));
    ASSERT_EQ(held.held_back.size(), 1u);
    EXPECT_EQ(held.held_back[0].record_id, "record_auto_accident");
    EXPECT_EQ(held.held_back[0].claim_id, "ROS-7007");
    EXPECT_EQ(held.held_back[0].errors, (std::vector<std::string>{"Payer ID is missing (carrier block)"}));
    EXPECT_EQ(claims_in(held.edi), 2);
    EXPECT_EQ(structure_faults(held.edi), std::vector<std::string>());

    const auto forced = EdiExportBatch::build(records, identities, true, true);
    EXPECT_TRUE(forced.held_back.empty());
    EXPECT_EQ(forced.written_ids.size(), 3u);
    EXPECT_EQ(claims_in(forced.edi), 3);
    // Element 0 is the segment name, so index 15 is ISA15, the usage indicator.
    EXPECT_EQ(elements(segment_lines(forced.edi)[0])[15], "T") << "a test file";

    // Nothing left to write: no file text at all.
    const auto none = EdiExportBatch::build(Json::array({broken}), identities);
    EXPECT_TRUE(none.edi.empty());
    EXPECT_EQ(none.held_back.size(), 1u);
    EXPECT_TRUE(EdiExportBatch::build(Json::array(), identities).edi.empty());

    // A stored claim whose id is not text, or that is no record at all, is written without one.
    Json odd = stored_claim("self");
    odd["id"] = 42;
    const Json claims = EdiExportBatch::translate(Json::array({odd, Json("not a record")}));
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_EQ(claims[0]["id"], "");
    EXPECT_EQ(claims[1]["id"], "");
}
