/*
 * Holds JsonWriter to the library's own dump, byte for byte, both for text returned whole and for
 * text handed to a sink in pieces. The sink's return value steers the writing: true asks for more,
 * false ends it and makes dump_to return false.
 */
#include "store/json/JsonWriter.h"

#include <gtest/gtest.h>

namespace {

Json tricky_document()
{
    Json doc = Json::array();
    doc.push_back(Json::object());
    doc.push_back(Json::array());
    doc.push_back(Json{{"zeta", 1}, {"alpha", "quote \" back \\ slash"}, {"ctl", std::string("\b\f\n\r\t\x01\x1f", 7)}});
    doc.push_back(Json{{"fee", 0.0}, {"big", 1e20}, {"neg", -42}, {"u", 18446744073709551615ull}, {"f", 12.5}});
    doc.push_back(Json{{"name", "Müller, José"}, {"cjk", "\xe6\x97\xa5\xe6\x9c\xac"}, {"emoji", "\xf0\x9f\x98\x80"}});
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // "cd" would become part of \xfe.
    doc.push_back(Json{{"bad", std::string("ab\xff\xfe" "cd")}, {"del", "\x7f"}});
    doc.push_back(Json{{"nested", Json{{"list", Json::array({true, false, nullptr, Json::object()})}}}});
    return doc;
}

} // namespace

TEST(JsonWriter, WritesExactlyWhatTheLibraryWrites)
{
    const Json doc = tricky_document();
    for (const bool ascii : {false, true}) {
        // The replacing handler is needed for the reference text, as the library's default handler
        // throws on the invalid bytes in "bad".
        const std::string expected = doc.dump(2, ' ', ascii, Json::error_handler_t::replace);
        EXPECT_EQ(JsonWriter::dump(doc, 2, ascii), expected) << "ensure_ascii=" << ascii;
    }
}

TEST(JsonWriter, PiecesOfALargeListJoinToTheSameText)
{
    Json list = Json::array();
    // 5003 is prime, so equal runs of several elements cannot come out even and the last one is
    // short.
    for (int i = 0; i < 5003; ++i)
        list.push_back(Json{{"id", "record_" + std::to_string(i)}, {"data", Json{{"a", "Ö" + std::to_string(i)}}}});
    std::string joined;
    EXPECT_TRUE(JsonWriter::dump_to(list, 2, false, [&](const std::string& piece) {
        joined += piece;
        return true;
    }));
    EXPECT_EQ(joined, list.dump(2, ' ', false, Json::error_handler_t::replace));
}

TEST(JsonWriter, AFailingSinkStopsTheWriting)
{
    Json list = Json::array();
    for (int i = 0; i < 3000; ++i)
        list.push_back(Json{{"id", i}});
    int calls = 0;
    // The sink accepts calls 1 and 2 and refuses the third. A count of exactly 3 shows that
    // nothing is handed over after a refusal.
    EXPECT_FALSE(JsonWriter::dump_to(list, 2, false, [&](const std::string&) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}

// Nothing produces such text today, but a writer must never stop the program over it: it is
// replaced as the library's replacing error handler does, also where the writer sizes its output
// from the first element of a list.
TEST(JsonWriter, InvalidUtf8InTheFirstElementIsReplaced)
{
    // Covers a list of one element and a long one. In the string, FF is never valid UTF-8, and C3
    // opens a two-byte character that the following blank breaks off.
    for (const std::size_t count : {std::size_t(1), std::size_t(2500)}) {
        Json list = Json::array();
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(Json{{"name", std::string("bad \xff\xc3 text")}, {"n", i}});
        for (const bool ascii : {false, true}) {
            const std::string expected = list.dump(2, ' ', ascii, Json::error_handler_t::replace);
            EXPECT_EQ(JsonWriter::dump(list, 2, ascii), expected);
            std::string joined;
            EXPECT_TRUE(JsonWriter::dump_to(list, 2, ascii, [&](const std::string& piece) {
                joined += piece;
                return true;
            }));
            EXPECT_EQ(joined, expected) << count << " elements, ensure_ascii=" << ascii;
        }
    }
}
