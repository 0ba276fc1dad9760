#include "store/JsonReader.h"

#include <gtest/gtest.h>

namespace {

Json library(const std::string& text)
{
    return Json::parse(text);
}

Json ours(const std::string& text)
{
    return JsonReader::parse(text.data(), text.data() + text.size());
}

} // namespace

TEST(JsonReader, ReadsWhatTheLibraryReads)
{
    const std::vector<std::string> valid = {
        R"([])", R"({})", R"("")", "  \n\t[ 1 , 2 ]  ", "\xEF\xBB\xBF{\"bom\":1}",
        R"({"b":1,"a":[true,false,null,{"x":{}}],"c":[],"d":"v"})",
        R"([0, -0, 7, -42, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
        R"([0.0, 12.5, -1.25e-3, 1E20, 2e+2, 1.7976931348623157e308])",
        R"(["quote \" back \\ slash \/ \b\f\n\r\t", "\u00fc\u20ac\ud83d\ude00", "Müller, José 日本 😀"])",
        R"({"dup":1,"other":2,"dup":3})",
        R"({"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k2":"last"})",
    };
    for (const auto& text : valid) {
        const Json a = ours(text);
        const Json b = library(text);
        EXPECT_EQ(a, b) << text;
        EXPECT_EQ(a.dump(), b.dump()) << text;
    }
    EXPECT_TRUE(ours("[5]")[0].is_number_unsigned());
    EXPECT_TRUE(ours("[-5]")[0].is_number_integer());
}

TEST(JsonReader, RejectsWhatTheLibraryRejects)
{
    const std::vector<std::string> invalid = {
        "", "   ", "[1,", "[1,]", "{\"a\" 1}", "{\"a\":1,}", "{a:1}", "[01]", "[1.]", "[.5]", "[1e]", "[-]",
        "[tru]", "[nul]", "\"unterminated", "[\"\xff\"]", "[\"\xc0\x80\"]", "[\"\xed\xa0\x80\"]",
        "[\"tab\tinside\"]", "[\"\\x\"]", "[\"\\ud83d\"]", "[\"\\ude00\"]", "[\"\\u12\"]", "[1] [2]", "{\"a\":1}}",
    };
    for (const auto& text : invalid) {
        EXPECT_THROW(library(text), Json::parse_error) << text;
        EXPECT_THROW(ours(text), JsonReader::Error) << text;
    }
}
