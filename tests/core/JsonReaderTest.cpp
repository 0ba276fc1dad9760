/*
 * Checks JsonReader mainly by giving the same text to it and to the library's Json::parse: both
 * must give the same value and the same dumped text, or both must refuse. The tests on places and
 * on reading in pieces go past what the library offers. There the places are held against the text
 * itself and against JsonWriter's spelling, and a read on several threads or from a piecewise
 * source is held against a single-threaded read of the whole text.
 */
#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace {

Json library(const std::string& text)
{
    return Json::parse(text);
}

// Takes a begin and a past-the-end pointer, so the length never depends on a terminating null and
// an empty string is an empty range.
Json ours(const std::string& text)
{
    return JsonReader::parse(text.data(), text.data() + text.size());
}

} // namespace

TEST(JsonReader, ReadsWhatTheLibraryReads)
{
    // The integers sit on both sides of the 64-bit edges: 18446744073709551615 is the largest
    // unsigned value and -9223372036854775808 the smallest signed one, and one step beyond either
    // the library falls back to a double. For a repeated key the last value counts, so "dup" ends
    // as 3.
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
        // Equality alone is too weak, as the library compares numbers across storage types and 7
        // equals 7.0. The dumped text tells those two apart.
        EXPECT_EQ(a.dump(), b.dump()) << text;
    }
    // Signed and unsigned storage compare equal and dump to the same digits, so neither check
    // above would notice a mix-up between them.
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
        // The "tricky" and "x" strings hold commas, brackets, braces and escaped quotes. A cut
        // that took one of them for structure would split an element in the middle.
        text += R"({"id":"record_)" + std::to_string(i) +
                R"(","tricky":"a, [b] {c} \"d\" \\ e","n":[1,[2,{"x":"]"}]],"u":"\u00e9\ud83d\ude00","v":)" +
                std::to_string(i * 7) + "}";
    }
    // The fault cases below rely on the text ending in exactly these two bytes: cutting two off
    // the end removes the bracket and the line break.
    text += "]\n";
    // 4 << 20 is 4,194,304 bytes, so 40,000 elements must average about 105 bytes. Shortening the
    // element could drop the text below the size this test is about.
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
        // The empty element is a second comma put in front of record_20000, halfway through the
        // list. For the control character, offset 10 from "tricky" skips the key, its closing
        // quote, the colon, the opening quote and the "a", so a raw tab replaces the comma inside
        // the string.
        EXPECT_THROW(library(bad), Json::parse_error) << what;
        EXPECT_THROW(ours(bad), JsonReader::Error) << what;
    }
}

TEST(JsonReader, NumbersOutOfRangeAreTreatedAsTheLibraryTreatsThem)
{
    // Too large for a double: refused by both.
    for (const std::string text : {"[1e400]", "[-1e400]", "{\"fee\": 1.8e308}", "[123456789e999]"}) {
        // The base class is expected here because the library reports a number overflow as
        // out_of_range, not as parse_error.
        EXPECT_THROW(library(text), Json::exception) << text;
        EXPECT_THROW(ours(text), JsonReader::Error) << text;
    }
    // Too small: both read what strtod makes of it, a zero of the right sign or a denormal.
    for (const std::string text : {"[1e-400]", "[-1e-400]", "[4.9e-324]", "[2.5e-310]"}) {
        const Json a = ours(text);
        const Json b = library(text);
        EXPECT_EQ(a.dump(), b.dump()) << text;
        // 0.0 and -0.0 compare equal, so only the sign bit shows whether "-1e-400" kept its minus.
        EXPECT_EQ(std::signbit(a[0].get<double>()), std::signbit(b[0].get<double>())) << text;
    }
}

TEST(JsonReader, NestingIsBoundedAndDeeperDocumentsAreRefused)
{
    // A depth of 2 gives "[[]]".
    const auto nested = [](int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); };
    // The limit has to lie between 500 levels, which must be read, and 600, which must be refused.
    // The test does not pin it any closer.
    EXPECT_EQ(ours(nested(500)), library(nested(500)));
    // 100,000 levels would overflow the stack of any recursive reader or copy: refused at once.
    for (const int depth : {600, 100000}) {
        EXPECT_THROW(ours(nested(depth)), JsonReader::Error) << depth;
        // The same nesting as a member's value, so that depth reached through an object is bounded
        // too.
        const std::string in_object = "{\"a\":" + nested(depth) + "}";
        EXPECT_THROW(ours(in_object), JsonReader::Error) << depth;
    }
}

namespace {

// The element one level deep as the writer writes it (the claims file's layout).
std::string as_the_writer_writes(const Json& element)
{
    // An indent of 2 at depth 1 puts the element's members behind four spaces, which is why the
    // cases below search for a line break and four spaces before "data".
    return JsonWriter::dump_nested(element, 2, false, 1);
}

} // namespace

// A saved list copies an element's text from the old file only when the reader found it to be
// exactly the writer's: any other spelling of the same value must be caught, or a save would
// write bytes the library would not.
TEST(JsonReader, PlacesTellWhichElementsAreSpelledAsTheWriterSpellsThem)
{
    const Json claim = Json{{"id", "record_1"},
                            {"data", Json{{"name", "Müller, José \"Jo\" \\ 日本"}, {"ctl", std::string("\x01\x1f\n\t")},
                                          {"empty", Json::object()}, {"none", Json::array()}}},
                            {"fee", 12.5}, {"n", -3}, {"list", Json::array({1, true, nullptr, "x"})}};
    const std::string written = as_the_writer_writes(claim);
    // Swaps the first occurrence only. A search text that is missing fails the test, since the
    // case would otherwise run on the unchanged element and prove nothing.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = written;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string element;
        bool as_written;
    } cases[] = {
        {"the writer's text", written, true},
        {"an empty object", "{}", true},
        {"the library's compact text", claim.dump(), false},
        {"an indent of 4", claim.dump(4), false},
        {"the indent of a top-level value", claim.dump(2), false},
        {"line breaks as CR LF", replaced("\n    \"data\"", "\r\n    \"data\""), false},
        {"a space before a colon", replaced("\"id\":", "\"id\" :"), false},
        {"two spaces after a colon", replaced("\"id\": ", "\"id\":  "), false},
        {"a space before a comma", replaced("\"record_1\",", "\"record_1\" ,"), false},
        {"a space inside an empty object", replaced("{}", "{ }"), false},
        {"a line break inside an empty list", replaced("[]", "[\n      ]"), false},
        {"an escaped slash", replaced("Müller", "M\\/ller"), false},
        {"non-ASCII escaped", replaced("Müller", "M\\u00fcller"), false},
        {"an escaped plain letter", replaced("record_1", "record_\\u0031"), false},
        {"a control character in capitals", replaced("\\u001f", "\\u001F"), false},
        {"a control character as the writer escapes it", replaced("\\u001f", "\\u001e"), true},
        {"a line break as \\u000a", replaced("\\n\\t", "\\u000a\\t"), false},
        {"a float with a trailing zero", replaced("12.5", "12.50"), false},
        {"a float in exponent form", replaced("12.5", "1.25e1"), false},
        {"minus zero", replaced("-3", "-0"), false},
        {"an integer past 64 bits", replaced("-3", "18446744073709551616"), false},
        {"a repeated key", replaced("\"n\": -3", "\"n\": -3,\n    \"n\": 4"), false},
    };
    for (const auto& c : cases) {
        // The element under test comes second, indented as in a saved list. Its offset is 20: 4
        // bytes for the bracket, line break and indent, 12 for the first element and 4 for the
        // comma, line break and indent.
        const std::string text = "[\n  {\"first\": 1},\n  " + c.element + "\n]";
        std::vector<JsonReader::Place> places;
        const Json list = JsonReader::parse(text.data(), text.data() + text.size(), &places);
        ASSERT_EQ(places.size(), 2u) << c.what;
        // A place covers the element's own bytes, without the comma or blanks around it.
        EXPECT_EQ(text.substr(places[1].offset, places[1].size), c.element) << c.what;
        EXPECT_EQ(places[1].as_written, c.as_written) << c.what;
        // The mark is checked in both directions: when set, writing the value again must give the
        // same bytes; when clear, it must give different ones. A reader that cleared it out of
        // caution would fail as well.
        if (places[1].as_written)
            EXPECT_EQ(as_the_writer_writes(list[1]), c.element) << c.what;
        else
            EXPECT_NE(as_the_writer_writes(list[1]), c.element) << c.what;
    }
}

TEST(JsonReader, PlacesAreTheSameOnOneThreadAndOnSeveral)
{
    // Past the size from which the list is read in runs; every third element spelled otherwise.
    std::string text = "[";
    for (int i = 0; i < 60000; ++i) {
        const Json element = Json{{"id", "record_" + std::to_string(i)}, {"data", Json{{"a", "Ö, [x] {y}"}, {"n", i}}}};
        text += i == 0 ? "\n  " : ",\n  ";
        text += i % 3 == 2 ? element.dump() : as_the_writer_writes(element);
    }
    text += "\n]";
    ASSERT_GT(text.size(), std::size_t(4 << 20));
    std::vector<JsonReader::Place> one, several;
    // The last argument is the number of threads, 1 here and 4 below.
    const Json a = JsonReader::parse(text.data(), text.data() + text.size(), &one, 1);
    const Json b = JsonReader::parse(text.data(), text.data() + text.size(), &several, 4);
    EXPECT_EQ(a, b);
    ASSERT_EQ(one.size(), a.size());
    ASSERT_EQ(several.size(), a.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        ASSERT_EQ(one[i].offset, several[i].offset) << i;
        ASSERT_EQ(one[i].size, several[i].size) << i;
        ASSERT_EQ(one[i].as_written, several[i].as_written) << i;
        // Ties the marks to how the text was built, as two reads could agree on the same wrong
        // answer. Elements 0 and 1 are in the writer's spelling, 2 is compact, and so on.
        ASSERT_EQ(one[i].as_written, i % 3 != 2) << i;
        ASSERT_EQ(text.substr(one[i].offset, one[i].size), i % 3 == 2 ? a[i].dump() : as_the_writer_writes(a[i])) << i;
    }
}

// A list read from a source a piece at a time is the value and places the whole text gives,
// wherever the pieces end (inside strings, escapes, numbers, between elements, in an element
// longer than a piece); a text that is not a list read without fault is left to the whole read.
TEST(JsonReader, AListReadInPiecesIsTheListReadWhole)
{
    std::string list = "\xEF\xBB\xBF [";
    for (int i = 0; i < 300; ++i) {
        // Every seventh separator has a blank before the comma and a tab after the line break, so
        // the space between elements varies as well.
        list += i == 0 ? "\n  " : i % 7 ? ",\n  " : " ,\n\t";
        // Every fiftieth element carries a string of 700 characters, more than ten pieces of 64
        // bytes, so one element has to be gathered over many reads.
        const Json element = Json{{"id", "record_" + std::to_string(i)},
                                  {"tricky", "a, [b] {c} \"d\" \\ e"},
                                  {"n", Json::array({i, -i, 1.5, nullptr, true})},
                                  {"long", std::string(std::size_t(i % 50 == 0 ? 700 : 3), 'x')}};
        list += i % 3 ? JsonWriter::dump_nested(element, 2, false, 1) : element.dump();
    }
    list += "\n]\n  ";
    const auto read_in_pieces = [](const std::string& text, std::size_t piece, std::size_t handed, unsigned threads,
                                   std::vector<JsonReader::Place>* places) {
        std::size_t at = 0;
        // Hands over at most `handed` bytes even when there is room for more, so the reader must
        // cope with short reads. Once the text is used up it returns 0, which marks the end.
        const JsonReader::Source source = [&](char* into, std::size_t room) {
            const std::size_t n = std::min({room, handed, text.size() - at});
            std::memcpy(into, text.data() + at, n);
            at += n;
            return std::ptrdiff_t(n);
        };
        return JsonReader::parse_list(source, places, threads, piece);
    };
    std::vector<JsonReader::Place> whole_places;
    const Json whole = JsonReader::parse(list.data(), list.data() + list.size(), &whole_places, 1);
    // At 64 bytes no element fits in one piece; at 1 MiB the whole list does.
    for (const std::size_t piece : {std::size_t(64), std::size_t(997), std::size_t(1) << 20})
        for (const unsigned threads : {1u, 3u}) {
            std::vector<JsonReader::Place> places;
            const std::optional<Json> read = read_in_pieces(list, piece, 333, threads, &places);
            ASSERT_TRUE(read) << piece << " bytes a piece, " << threads << " threads";
            EXPECT_EQ(*read, whole) << piece;
            ASSERT_EQ(places.size(), whole_places.size()) << piece;
            for (std::size_t i = 0; i < places.size(); ++i) {
                EXPECT_EQ(places[i].offset, whole_places[i].offset) << piece << " element " << i;
                EXPECT_EQ(places[i].size, whole_places[i].size) << piece << " element " << i;
                EXPECT_EQ(places[i].as_written, whole_places[i].as_written) << piece << " element " << i;
            }
        }

    // An expected nullopt means parse_list declines without throwing, also for a valid object. An
    // empty list is a value and must not be confused with that.
    const struct {
        const char* what;
        std::string text;
        std::optional<Json> expected;
    } others[] = {
        {"an empty list", " [ \n ] ", Json::array()},
        {"a list of one number", "[5]", Json::array({5})},
        {"an object", R"({"a": [1, 2]})", std::nullopt},
        {"a trailing comma", list.substr(0, list.rfind(']')) + ",]", std::nullopt},
        {"text after the list", list + "x", std::nullopt},
        {"unclosed", list.substr(0, list.rfind(']')), std::nullopt},
        {"a fault in an element", std::string(list).replace(list.find("record_150"), 1, "\t"), std::nullopt},
        {"a closing brace between elements",
         std::string(list).replace(list.rfind(",\n  {", list.find("\"record_101\"")), 1, "}"), std::nullopt},
    };
    for (const auto& other : others) {
        // No places are asked for here, so a null pointer has to be accepted.
        const std::optional<Json> read = read_in_pieces(other.text, 64, 10, 1, nullptr);
        EXPECT_EQ(read.has_value(), other.expected.has_value()) << other.what;
        if (read && other.expected)
            EXPECT_EQ(*read, *other.expected) << other.what;
    }
}
