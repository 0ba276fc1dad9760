/*
 * Exercises CustomCodeStore on a list in memory, with a callback in place of the disk that counts
 * saves and keeps the last text. Adding, updating, deleting and importing change the shared list
 * and then call the callback once, and calls that find nothing to change do not save. Adding takes
 * every code it is given, while import skips a code and type pair that is already stored. Tests
 * set the save count back to zero after preparing their data, so that it covers just the call
 * under test.
 */
#include "store/CustomCodeStore.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class CustomCodeStoreTest : public ::testing::Test {
protected:
    // The store works on m_codes itself, so tests can compare its answers with the list directly.
    // The callback reports success each time; failing writes are not part of these tests.
    CustomCodeStoreTest()
        : m_store(m_codes, [this](const Json& codes) {
              ++m_saves;
              m_saved = codes.dump();
              return WriteResult::success();
          })
    {
    }

    // Flattens a list to text such as "99213/CPT J3420/HCPCS", so one comparison covers content,
    // order and count.
    std::string codes_of(const Json& list) const
    {
        std::string out;
        for (const Json& c : list)
            out += (out.empty() ? "" : " ") + c["code"].get<std::string>() + "/" + c["type"].get<std::string>();
        return out;
    }

    // The list and the counters are declared ahead of m_store because members are built in this
    // order, and the store's constructor is handed the list and a callback that uses the counters.
    Json m_codes = Json::array();
    int m_saves = 0;
    std::string m_saved;
    CustomCodeStore m_store;
};

} // namespace

TEST_F(CustomCodeStoreTest, AddNormalisesAndStampsTheCode)
{
    const Json added = m_store.add_custom_code(" 99213 ", "  Office visit ", "cpt", " E/M ").value;
    EXPECT_EQ(added, m_codes[0]);
    EXPECT_EQ(m_saves, 1);
    EXPECT_EQ(m_saved, m_codes.dump());

    // Comparing Json objects might not show a changed member order, so the keys are collected and
    // compared as a sequence.
    std::vector<std::string> keys;
    for (const auto& [key, value] : added.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "code", "description", "type", "category", "fee", "createdAt",
                                               "updatedAt"}));
    EXPECT_EQ(added["code"], "99213");
    EXPECT_EQ(added["description"], "Office visit");
    EXPECT_EQ(added["type"], "CPT");
    EXPECT_EQ(added["category"], "E/M");
    // The dumped text is compared because the numbers 0 and 0.0 are equal as Json values.
    EXPECT_EQ(added["fee"].dump(), "0.0");
    // This is the shape of a random UUID in lower case without braces: the third group starts with
    // the version digit 4, and the fourth with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(added["id"].get<std::string>(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << added["id"];
    EXPECT_EQ(added["createdAt"], added["updatedAt"]);
    EXPECT_NE(m_store.add_custom_code("99213", "Office visit", "CPT").value["id"], added["id"]) << "no duplicate test";
}

TEST_F(CustomCodeStoreTest, ListAndSearchFilterByTypeInAnyCase)
{
    m_store.add_custom_code("99213", "Office visit, established", "CPT");
    m_store.add_custom_code("j3420", "Vitamin B12 injection", "hcpcs", "", 12.5);
    m_store.add_custom_code("E11.9", "Type 2 diabetes", "ICD10");
    m_store.add_custom_code("99214", "Office visit, longer", "CPT");

    EXPECT_EQ(codes_of(m_store.get_custom_codes()), "99213/CPT J3420/HCPCS E11.9/ICD10 99214/CPT");
    EXPECT_EQ(codes_of(m_store.get_custom_codes("cpt")), "99213/CPT 99214/CPT");
    // Empty search text matches every code, which leaves the type as the one filter.
    EXPECT_EQ(codes_of(m_store.search_custom_codes("", "Cpt")), "99213/CPT 99214/CPT");
    EXPECT_EQ(codes_of(m_store.search_custom_codes("OFFICE")), "99213/CPT 99214/CPT");
    EXPECT_EQ(codes_of(m_store.search_custom_codes("j34")), "J3420/HCPCS");
    // The text b12 does occur in the J3420 description, but that code is HCPCS, so both conditions
    // must hold together.
    EXPECT_EQ(codes_of(m_store.search_custom_codes("b12", "CPT")), "");
    EXPECT_EQ(codes_of(m_store.search_custom_codes("e11.")), "E11.9/ICD10");
}

TEST_F(CustomCodeStoreTest, UpdateTakesOnlyTheFiveMembers)
{
    const std::string id = m_store.add_custom_code("99213", "Office visit", "CPT").value["id"];
    m_saves = 0;
    // The code is trimmed and upper-cased as in adding, so " g0008 " becomes G0008, but the
    // description keeps its spaces here. The id and createdAt given in the change are ignored.
    const auto updated = m_store.update_custom_code(
        id, {{"code", " g0008 "}, {"type", "hcpcs"}, {"fee", 25}, {"description", " Flu shot "}, {"id", "x"},
             {"createdAt", "never"}}).value;
    ASSERT_TRUE(updated);
    EXPECT_EQ((*updated)["code"], "G0008");
    EXPECT_EQ((*updated)["type"], "HCPCS");
    EXPECT_EQ((*updated)["fee"], 25);
    EXPECT_EQ((*updated)["description"], " Flu shot ");
    EXPECT_EQ((*updated)["id"], id);
    EXPECT_NE((*updated)["createdAt"], "never");
    EXPECT_EQ(*updated, m_codes[0]);
    EXPECT_EQ(m_saves, 1);
    // An unknown id gives an empty result and no save, so the count stays at 1.
    EXPECT_FALSE(m_store.update_custom_code("no-such-id", {{"code", "1"}}).value);
    EXPECT_EQ(m_saves, 1);
}

TEST_F(CustomCodeStoreTest, DeleteRemovesTheFirstMatchOnly)
{
    const std::string id = m_store.add_custom_code("99213", "Office visit", "CPT").value["id"];
    m_store.add_custom_code("99214", "Office visit", "CPT");
    m_saves = 0;
    EXPECT_FALSE(m_store.delete_custom_code("no-such-id").value);
    EXPECT_EQ(m_saves, 0);
    EXPECT_TRUE(m_store.delete_custom_code(id).value);
    EXPECT_EQ(m_saves, 1);
    EXPECT_EQ(codes_of(m_codes), "99214/CPT");
}

TEST_F(CustomCodeStoreTest, ImportMergesAndSkipsDuplicates)
{
    m_store.add_custom_code("99213", "Office visit", "CPT");
    m_saves = 0;
    // Four of the nine entries come in. The first is stored already, since a missing type counts
    // as CPT, but the same code as HCPCS is new. The second j3420 repeats the first once
    // upper-cased. 99214 is trimmed, and 99215 takes CPT for its empty type. The last three lack a
    // description, lack a code or are no object, and are skipped without an error.
    const Json entries = Json::parse(R"([
        {"code": "99213", "description": "again"},
        {"code": "99213", "description": "same code, other list", "type": "hcpcs"},
        {"code": "j3420", "description": "B12", "type": "HCPCS", "fee": "12.50", "category": "Drugs"},
        {"code": "j3420", "description": "B12 repeated in the file", "type": "hcpcs"},
        {"code": " 99214", "description": "padded code, stored trimmed", "fee": ""},
        {"code": "99215", "description": "CSV row without a type", "type": "", "fee": 80},
        {"code": "99999"},
        {"description": "no code"},
        "not an entry"
    ])");
    // The old text shows that a successful import clears the message.
    std::string error = "stale";
    EXPECT_EQ(m_store.import_custom_codes(entries, &error).value, 4);
    EXPECT_EQ(error, "");
    EXPECT_EQ(m_saves, 1);
    EXPECT_EQ(codes_of(m_codes), "99213/CPT 99213/HCPCS J3420/HCPCS 99214/CPT 99215/CPT");
    // The text "12.50" is stored as a number, and an empty fee as 0.0.
    EXPECT_EQ(m_codes[2]["fee"], 12.5);
    EXPECT_EQ(m_codes[2]["category"], "Drugs");
    EXPECT_EQ(m_codes[3]["fee"].dump(), "0.0");

    // The same file again adds nothing, a padded code included: it was stored trimmed, and the
    // duplicate test compares it trimmed.
    EXPECT_EQ(m_store.import_custom_codes(entries, &error).value, 0);
    EXPECT_EQ(m_codes.size(), 5u);
}

TEST_F(CustomCodeStoreTest, ImportStopsAtAFeeThatIsNotANumber)
{
    const Json entries = Json::parse(R"([
        {"code": "99213", "description": "Office visit", "fee": 75},
        {"code": "99214", "description": "Office visit", "fee": "about 90"},
        {"code": "99215", "description": "Office visit", "fee": 120}
    ])");
    std::string error;
    // The import stops at the second entry, so 99215 is not reached although it is valid. The
    // message names both the code and the fee text, so that the user can find the row.
    EXPECT_EQ(m_store.import_custom_codes(entries, &error).value, 1);
    EXPECT_NE(error.find("about 90"), std::string::npos) << error;
    EXPECT_NE(error.find("99214"), std::string::npos) << error;
    EXPECT_EQ(codes_of(m_codes), "99213/CPT");
    EXPECT_EQ(m_saves, 1) << "what came in before the bad entry is kept";
}

TEST_F(CustomCodeStoreTest, ExportHasFiveMembersInOrder)
{
    m_store.add_custom_code("99213", "Office visit", "CPT", "E/M", 75);
    // Pushed straight into the list to get an entry without category and fee. The export fills
    // them with "" and 0.0, so that every exported entry has the same five members, and leaves the
    // id out.
    m_codes.push_back({{"id", "old"}, {"code", "A4253"}, {"description", "Test strips"}, {"type", "HCPCS"}});
    EXPECT_EQ(m_store.export_custom_codes().dump(),
              R"([{"code":"99213","description":"Office visit","type":"CPT","category":"E/M","fee":75.0},)"
              R"({"code":"A4253","description":"Test strips","type":"HCPCS","category":"","fee":0.0}])");
    EXPECT_EQ(m_store.export_custom_codes("hcpcs").size(), 1u);
}
