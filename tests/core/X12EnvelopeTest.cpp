/*
 * Checks the X12 envelope code from both directions. Text goes through the tokenizer, which learns
 * its separators from the ISA, and the resulting tokens go to the envelope reader, which pairs
 * headers with trailers; a shared error string carries the refusal of whichever stage stops. In
 * the other direction a writer builds an 837 interchange and control numbers are stamped over its
 * finished text.
 */
#include "x12/envelope/X12ControlNumbers.h"
#include "x12/envelope/X12Envelope.h"
#include "x12/envelope/X12SegmentWriter.h"
#include "x12/envelope/X12Tokenizer.h"

#include <gtest/gtest.h>

namespace {

// The ISA has fixed widths: both names are padded to 15 characters and the whole segment is 106
// long, ending in the component separator and the segment terminator. Changing a value must keep
// its width.
const std::string kIsa = "ISA*00*          *00*          *ZZ*CLEARX         *ZZ*VERA123        *260310*1200*^*00501*"
                         "000000042*0*P*:~";

// Swaps all three separators in one pass, so a character just written is never taken for one still
// to be replaced. The text is a copy, and the caller's string stays as it was.
std::string with_separators(std::string text, char element, char component, char segment)
{
    for (char& c : text) {
        if (c == '*')
            c = element;
        else if (c == '~')
            c = segment;
        else if (c == ':')
            c = component;
    }
    return text;
}

} // namespace

TEST(X12Envelope, SeparatorsComeFromTheIsaOfEachFile)
{
    const std::string body = kIsa + "GS*FA*CLEARX*VERA123*20260310*1200*42*X*005010X231A1~ST*999*0001~AK1*HC*1:2~SE*3*0001~"
                                    "GE*1*42~IEA*1*000000042~";
    for (const auto& [element, component, segment] :
         std::vector<std::tuple<char, char, char>>{{'*', ':', '~'}, {'|', '>', '\n'}, {'!', '\\', '\''}}) {
        const std::string text = with_separators(body, element, component, segment);
        std::string error;
        const auto tokens = X12Tokenizer::read(text, &error);
        ASSERT_TRUE(tokens) << error;
        EXPECT_EQ(tokens->separators().element, element);
        EXPECT_EQ(tokens->separators().component, component);
        EXPECT_EQ(tokens->separators().segment, segment);
        // ISA, GS, ST, AK1, SE, GE and IEA make seven.
        ASSERT_EQ(tokens->segments().size(), 7u);
        // Segment 3 is AK1*HC*1:2. Elements and components both count from one, so element 2,
        // component 2 is the "2" after the colon.
        EXPECT_EQ(tokens->segments()[3].component(2, 2, component), "2");
        // ISA06 is padded to 15 characters in the file and comes back without the padding.
        EXPECT_EQ(tokens->segments()[0].text(6), "CLEARX");
        const auto envelope = X12Envelope::read(*tokens, &error);
        ASSERT_TRUE(envelope) << error;
        EXPECT_EQ(envelope->interchanges().front().groups.front().sets.front().id, "999");
    }
}

TEST(X12Envelope, HeadersMustMeetTheirTrailers)
{
    const std::string group = "GS*FA*CLEARX*VERA123*20260310*1200*42*X*005010X231A1~";
    // SE01 counts the ST and the SE themselves: ST, AK1 and SE give 3.
    const std::string set = "ST*999*0001~AK1*HC*1~SE*3*0001~";
    const struct {
        std::string text;
        const char* error; // empty: read
    } cases[] = {
        {kIsa + group + set + "GE*1*42~IEA*1*000000042~", ""},
        // Several groups and sets in one interchange.
        {kIsa + group + set + "ST*999*0002~SE*2*0002~GE*2*42~" + "GS*HN*A*B*1*1*43*X*005010X214~ST*277*0001~SE*2*0001~GE*1*43~"
             "IEA*2*000000042~",
         ""},
        {kIsa + group + set + "GE*1*42~", "Interchange 000000042 has no IEA segment"},
        {kIsa + group + set + "GE*1*42~IEA*1*000000043~", "IEA02 (000000043) differs from ISA13 (000000042)"},
        {kIsa + group + set + "IEA*1*000000042~", "Functional group 42 has no GE segment before the IEA"},
        {kIsa + group + "ST*999*0001~AK1*HC*1~GE*1*42~IEA*1*000000042~", "Transaction set 0001 has no SE segment"},
        {kIsa + group + "ST*999*0001~SE*2*0009~GE*1*42~IEA*1*000000042~", "SE02 (0009) differs from ST02 (0001)"},
        {kIsa + "ST*999*0001~SE*2*0001~IEA*1*000000042~", "stands outside any functional group"},
        {kIsa.substr(0, 60), "The ISA segment is incomplete"},
        {"ISAX00", "no element separator"},
        {"GS*FA~", "does not start with an ISA segment"},
        {kIsa + group + "S@T*1~", "is not an X12 segment"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto tokens = X12Tokenizer::read(c.text, &error);
        // The envelope is read only when tokenizing succeeded, so the error comes from the first
        // stage that refuses.
        const bool read = tokens && X12Envelope::read(*tokens, &error);
        EXPECT_EQ(read, std::string(c.error).empty()) << c.text;
        // An empty expectation is found at position 0 in any text, so for the readable cases the
        // check above decides.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.error << " / " << error;
    }
}

TEST(X12Envelope, ControlNumbersAreStampedIntoHeadersAndTrailersAlone)
{
    X12SegmentWriter writer;
    writer.interchange_header("VERA123", "CLEARX", "260310", "1200", "123456789");
    writer.segment({"GS", "HC", "VERA123", "CLEARX", "20260310", "1200", "77", "X", "005010X222A1"});
    writer.transaction_header("837", "4821", "005010X222A1");
    writer.segment({"BHT", "0019", "00", "555", "20260310", "1200", "CH"});
    writer.segment({"NM1", "41", "2", "PRACTICE", "", ""});
    writer.transaction_trailer("4821");
    writer.segment({"GE", "1", "77"});
    writer.segment({"IEA", "1", "123456789"});
    // The writer counts the segments itself: ST, BHT, NM1 and SE give 4.
    EXPECT_NE(writer.text().find("SE*4*4821~\n"), std::string::npos) << writer.text();
    EXPECT_NE(writer.text().find("NM1*41*2*PRACTICE~\n"), std::string::npos) << "empty trailing elements are dropped";

    std::string error;
    // Counter 42 becomes 000000042 in the ISA, IEA and BHT03, plain 42 in the GS and GE, while the
    // set is numbered 0001.
    const auto stamped = X12ControlNumbers::from_counter(42).stamp(writer.text(), &error);
    ASSERT_TRUE(stamped) << error;
    std::string expected = writer.text();
    // Each pattern includes neighbouring elements so that its first match is the intended place.
    // Comparing the whole text afterwards also shows that nothing else changed.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"*123456789*0*P", "*000000042*0*P"}, {"*1200*77*X", "*1200*42*X"}, {"ST*837*4821", "ST*837*0001"},
             {"BHT*0019*00*555", "BHT*0019*00*000000042"}, {"SE*4*4821", "SE*4*0001"}, {"GE*1*77", "GE*1*42"},
             {"IEA*1*123456789", "IEA*1*000000042"}})
        expected.replace(expected.find(from), from.size(), to);
    EXPECT_EQ(*stamped, expected);
}
