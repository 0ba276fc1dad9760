#include "store/json/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(JsonReader, ALargeListReadOnSeveralThreadsIsTheSameValue)
{
    // Over the size from which the list is cut into runs; the strings hold every character the
    // cutting has to step over.
    std::string text = "\xEF\xBB\xBF [";
    for (int i = 0; i < 40000; ++i) {
        if (i > 0)
            text += i % 3 ? "," : " ,\n ";
        text += R"({"id":"record_)" + std::to_string(i) +
                R"(","tricky":"a, [b] {c} \"d\" \\ e","n":[1,[2,{"x":"]"}]],"u":"\u00e9\ud83d\ude00","v":)" +
                std::to_string(i * 7) + "}";
    }
    text += "]\n";
    ASSERT_GT(text.size(), std::size_t(4 << 20));
    const Json a = ours(text);
    EXPECT_EQ(a, Json::parse(text));
    EXPECT_EQ(a.size(), 40000u);

    // Faults anywhere still throw, whichever run they fall in.
    for (const auto& [what, bad] : std::vector<std::pair<std::string, std::string>>{
             {"trailing comma", text.substr(0, text.size() - 2) + ",]"},
             {"text after the list", text + "x"},
             {"empty element", std::string(text).replace(text.find("{\"id\":\"record_20000\""), 0, ",")},
             {"control character", std::string(text).replace(text.find("tricky", text.size() / 2) + 10, 1, "\t")},
             {"unclosed", text.substr(0, text.size() - 2)},
         }) {
        EXPECT_THROW(library(bad), Json::parse_error) << what;
        EXPECT_THROW(ours(bad), JsonReader::Error) << what;
    }
}

TEST(JsonReader, NumbersOutOfRangeAreTreatedAsTheLibraryTreatsThem)
{
    // Too large for a double: refused by both.
    for (const std::string text : {"[1e400]", "[-1e400]", "{\"fee\": 1.8e308}", "[123456789e999]"}) {
        EXPECT_THROW(library(text), Json::exception) << text;
        EXPECT_THROW(ours(text), JsonReader::Error) << text;
    }
    // Too small: both read what strtod makes of it, a zero of the right sign or a denormal.
    for (const std::string text : {"[1e-400]", "[-1e-400]", "[4.9e-324]", "[2.5e-310]"}) {
        const Json a = ours(text);
        const Json b = library(text);
        EXPECT_EQ(a.dump(), b.dump()) << text;
        EXPECT_EQ(std::signbit(a[0].get<double>()), std::signbit(b[0].get<double>())) << text;
    }
}

TEST(JsonReader, NestingIsBoundedAndDeeperDocumentsAreRefused)
{
    const auto nested = [](int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); };
    EXPECT_EQ(ours(nested(500)), library(nested(500)));
    // 100,000 levels would overflow the stack of any recursive reader or copy: refused at once.
    for (const int depth : {600, 100000}) {
        EXPECT_THROW(ours(nested(depth)), JsonReader::Error) << depth;
        const std::string in_object = "{\"a\":" + nested(depth) + "}";
        EXPECT_THROW(ours(in_object), JsonReader::Error) << depth;
    }
}
