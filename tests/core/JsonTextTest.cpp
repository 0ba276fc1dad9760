/*
 * Compares the ways JsonText turns a JSON value into text: each table row gives one value and what
 * four variants make of it. The number 125.5 is empty for string_only and "125.5" for the others,
 * while true becomes "X" in form_value alone. The second test covers the member lookups, where a
 * missing key or a value that is no object gives null or empty text instead of an error.
 */
#include "common/JsonText.h"

#include <gtest/gtest.h>

TEST(JsonText, EachVariantReadsEveryKindOfValue)
{
    const struct {
        Json value;
        const char* string_only;
        const char* string_or_number;
        const char* as_written;
        const char* form_value;
    } cases[] = {
        {"Doe", "Doe", "Doe", "Doe", "Doe"},
        {"", "", "", "", ""},
        {125.5, "", "125.5", "125.5", "125.5"},
        {0, "", "0", "0", "0"},
        {true, "", "", "true", "X"},
        {false, "", "", "false", ""},
        {nullptr, "", "", "", ""},
        {Json::array(), "", "", "[]", ""},
        {Json::array({"E11", 9}), "", "", "[\"E11\",9]", "[\"E11\",9]"},
        {Json{{"a", 1}}, "", "", "{\"a\":1}", "{\"a\":1}"},
    };
    for (const auto& c : cases) {
        const std::string label = c.value.dump();
        EXPECT_EQ(JsonText::string_only(c.value), c.string_only) << label;
        EXPECT_EQ(JsonText::string_or_number(c.value), c.string_or_number) << label;
        EXPECT_EQ(JsonText::as_written(c.value), c.as_written) << label;
        EXPECT_EQ(JsonText::form_value(c.value), c.form_value) << label;
    }
}

TEST(JsonText, MembersOfAnythingButAnObjectAreNull)
{
    const Json record = {{"id", "record_1"}, {"fee", 12}};
    EXPECT_EQ(JsonText::member_string(record, "id"), "record_1");
    EXPECT_EQ(JsonText::member_string(record, "fee"), "");
    EXPECT_EQ(JsonText::member_string_or_number(record, "fee"), "12");
    EXPECT_EQ(JsonText::member_as_written(record, "missing"), "");
    // The array holds a record with this key, yet the lookup must not search inside it.
    EXPECT_TRUE(JsonText::member(Json::array({record}), "id").is_null());
    EXPECT_TRUE(JsonText::member(Json("id"), "id").is_null());
}
