/*
 * Feeds claims, given as box fields of the form, to EDI837PGenerator and checks the X12 text it
 * writes. generate_single or generate_batch returns the text and leaves per-claim findings in
 * claim_issues(), which validate() can take along with the text. The tests split the text into
 * segments and elements, where element 0 is the segment's id, so element n carries the number the
 * standard gives it. Control numbers, dates and times change between generations, so whole texts
 * are compared only after masking them. The cleaning and splitting functions are also tested
 * alone.
 */
#include "x12/EDI837PGenerator.h"

#include "EdiGolden.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include <algorithm>
#include <set>

using namespace edi_test;

namespace {

Json claim_with(Json data)
{
    return Json{{"data", std::move(data)}};
}

// A file that cannot be opened gives a null value, not an exception, and an is_object() check
// tells it from a claim. Text that is not JSON makes parse throw.
Json fixture(const char* name)
{
    QFile file(QStringLiteral(VERADESK_FIXTURES) + "/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(file.readAll().toStdString());
}

// Compares the whole first element, so asking for one id never picks up a longer one that begins
// with it. The segments keep their order in the file, which the tests rely on when they match
// lists.
std::vector<std::string> with_id(const std::string& edi, const std::string& id)
{
    std::vector<std::string> found;
    for (const auto& line : segment_lines(edi))
        if (elements(line)[0] == id)
            found.push_back(line);
    return found;
}

std::string today()
{
    return QDate::currentDate().toString("yyyyMMdd").toStdString();
}

} // namespace

TEST(EDI837PGenerator, EmptyClaimGivesCompleteEnvelope)
{
    EDI837PGenerator writer;
    const std::string edi = writer.generate_single(claim_with(Json::object()));
    // Nothing is invented for what the claim lacks: no empty N3/N4, no qualifier without its id.
    const std::vector<std::string> expected = {
        "ISA*00*          *00*          *ZZ*SENDER         *ZZ*RECEIVER       *######*####*^*00501*#########*0*P*:",
        "GS*HC*SENDER*RECEIVER*########*####*#########*X*005010X222A1",
        "ST*837*####*005010X222A1",
        "BHT*0019*00*#########*########*####*CH",
        "NM1*41*2*MEDICAL PRACTICE*****46*SENDER",
        "PER*IC*BILLING DEPT*TE*0000000000",
        "NM1*40*2*CLEARINGHOUSE*****46*RECEIVER",
        "HL*1**20*1",
        "PRV*BI*PXC*207Q00000X",
        "NM1*85*2",
        "HL*2*1*22*0",
        "SBR*P*18*******CI",
        "NM1*IL*1",
        "NM1*PR*2*UNKNOWN PAYER",
        "CLM*CLM000001*0.00***11:B:1*Y*C*Y*I",
        "SE*14*####",
        "GE*1*#########",
        "IEA*1*#########",
    };
    // The expected text also fixes the counts: ST to SE is 14 segments, written in SE01, and ISA,
    // GS, GE and IEA around them make the 18 that validate() reports.
    EXPECT_EQ(segment_lines(mask_volatile(edi)), expected);
    EXPECT_EQ(edi.back(), '~') << "no line feed after the last segment";

    // From the text alone validate() sees missing segments and placeholder ids. The all-zero phone
    // is reported as a warning, apart from the issues.
    const auto text_only = EDI837PGenerator::validate(edi);
    EXPECT_FALSE(text_only.valid);
    EXPECT_EQ(text_only.issues,
              (std::vector<std::string>{
                  "Missing required segment: HI", "Missing required segment: SV1",
                  "Sender ID is the placeholder SENDER: enter the submitter ID your clearinghouse assigned",
                  "Receiver ID is the placeholder RECEIVER: enter your clearinghouse's ID"}));
    EXPECT_EQ(text_only.warnings,
              (std::vector<std::string>{"Submitter phone is missing (Box 33 phone): 0000000000 is sent"}));
    EXPECT_EQ(text_only.claim_count, 1);
    EXPECT_EQ(text_only.service_line_count, 0);
    EXPECT_EQ(text_only.segment_count, 18);

    ASSERT_EQ(writer.claim_issues().size(), 1u);
    const auto& claim = writer.claim_issues().front();
    EXPECT_EQ(claim.position, 1);
    EXPECT_EQ(claim.claim_id, "CLM000001");
    for (const char* error : {"Box 33a: billing provider NPI is missing", "Box 33: billing provider street address is missing",
                              "Box 1a: insured's ID number is missing", "Payer ID is missing (carrier block)",
                              "Box 3: patient's birth date is missing", "Box 24: the claim has no service line",
                              "Box 21: the claim has no diagnosis code"})
        EXPECT_NE(std::find(claim.errors.begin(), claim.errors.end(), error), claim.errors.end()) << error;
    // The claims' errors are appended behind the four issues of the text, so the first one stands
    // at index 4 with the claim's id in front.
    const auto with_claims = EDI837PGenerator::validate(edi, writer.claim_issues());
    EXPECT_EQ(with_claims.issues.size(), text_only.issues.size() + claim.errors.size());
    EXPECT_EQ(with_claims.issues[text_only.issues.size()], "Claim CLM000001: " + claim.errors.front());
}

TEST(EDI837PGenerator, CompleteBoxClaimMatchesGolden)
{
    const Json claim = fixture("edi837_box_claim.json");
    ASSERT_TRUE(claim.is_object());
    EDI837PGenerator writer(Json{{"sender_id", "VD12345"},
                                 {"receiver_id", "CLAIMHUB"},
                                 {"receiver_name", "Claim Hub"},
                                 {"name", "Bayside Family Medicine"},
                                 {"tax_id", "59-1234567"},
                                 {"npi", "1234567893"},
                                 {"phone", "(305) 555-0142"},
                                 {"address", "900 Brickell Key Blvd, Suite 300"},
                                 {"city", "Miami"},
                                 {"state", "FL"},
                                 {"zip", "33131-2207"}});
    const std::string edi = writer.generate_single(claim);
    expect_golden(mask_volatile(edi), "edi837_box_claim.golden");
    const auto result = EDI837PGenerator::validate(edi, writer.claim_issues());
    EXPECT_TRUE(result.valid) << join(result.issues, '\n');
}

TEST(EDI837PGenerator, BatchNumbersLevelsAndAccounts)
{
    EDI837PGenerator writer;
    Json claims = Json::array({claim_with({{"box24d_cpt_1", "99213"}}), claim_with(Json::object()),
                               claim_with({{"box26_patient_account", "A-7"}})});
    const std::string edi = writer.generate_batch(claims);
    // HL 1 is the billing provider. Each claim adds one subscriber level with the next number and
    // parent 1, and no further level for the provider: three claims give HL 2 to 4.
    EXPECT_EQ(with_id(edi, "HL"),
              (std::vector<std::string>{"HL*1**20*1", "HL*2*1*22*0", "HL*3*1*22*0", "HL*4*1*22*0"}));
    std::vector<std::string> accounts;
    for (const auto& clm : with_id(edi, "CLM"))
        accounts.push_back(elements(clm)[1]);
    // A claim without a patient account gets CLM and its position in six digits. An entered
    // account is used instead.
    EXPECT_EQ(accounts, (std::vector<std::string>{"CLM000001", "CLM000002", "A-7"}));
    EXPECT_EQ(with_id(edi, "PRV").size(), 1u) << "one billing provider level per file";
}

TEST(EDI837PGenerator, ServiceLinesAreNumberedWithoutGaps)
{
    EDI837PGenerator writer;
    const std::string edi = writer.generate_single(claim_with({
        {"box23_prior_auth", "AUTH1"},
        {"box24a_1_dos_from", "1/2/26"},
        {"box24d_cpt_1", "99213"},
        {"box24a_dos_from_1", "3/5/24"},
        {"box_24d_cpt_3", "36415"},
        {"box21_a_icd", "E11.9"},
        {"box21_b_icd", "I10"},
        {"box21_d_icd", "Z79.4"},
        {"box_24e_pointer_3", "abd"},
        {"box24d_cpt_5", "81002"},
        {"box_24a_dos_from_5_mm", "7"},
        {"box_24a_dos_from_5_dd", "4"},
        {"box_24a_dos_from_5_yy", "25"},
        {"box24d_cpt_6", "   "},
    }));
    const auto lines = segment_lines(edi);
    auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    EXPECT_EQ(with_id(edi, "LX"), (std::vector<std::string>{"LX*1", "LX*2", "LX*3"}));
    // Pointers follow the codes as sent, not the box letters: A, B and D are filled and C is not,
    // so D is the third code and "abd" becomes 1:2:3. A line without charge, units or place of
    // service gets 0.00, 1 and 11; without a pointer the element is left off.
    EXPECT_EQ(with_id(edi, "SV1"), (std::vector<std::string>{"SV1*HC:99213*0.00*UN*1*11", "SV1*HC:36415*0.00*UN*1*11**1:2:3",
                                                             "SV1*HC:81002*0.00*UN*1*11"}));
    // A line's own date, else the single-date key (before the split date of line 5).
    EXPECT_EQ(with_id(edi, "DTP"),
              (std::vector<std::string>{"DTP*472*D8*20240305", "DTP*472*D8*20260102", "DTP*472*D8*20260102"}));
    const std::string split_date = writer.generate_single(claim_with({{"box24d_cpt_2", "81002"},
                                                                      {"box_24a_dos_from_2_mm", "7"},
                                                                      {"box_24a_dos_from_2_dd", "4"},
                                                                      {"box_24a_dos_from_2_yy", "25"}}));
    EXPECT_EQ(with_id(split_date, "DTP"), (std::vector<std::string>{"DTP*472*D8*20250704"}));
    // One part missing makes the split date no date, and the line goes out without a DTP instead
    // of a guessed one.
    EXPECT_TRUE(with_id(writer.generate_single(claim_with({{"box24d_cpt_2", "81002"}, {"box_24a_dos_from_2_mm", "7"},
                                                           {"box_24a_dos_from_2_yy", "25"}})),
                        "DTP")
                    .empty());
    // The prior authorization, then each line's control number, named after its form line.
    EXPECT_EQ(with_id(edi, "REF"), (std::vector<std::string>{"REF*G1*AUTH1", "REF*6R*CLM000001-1", "REF*6R*CLM000001-3",
                                                             "REF*6R*CLM000001-5"}));
    // Right behind CLM, before the first LX, the REF belongs to the claim; after an LX it would
    // belong to that service line. Were CLM absent, at() + 1 would lie past the end and the check
    // would fail.
    EXPECT_EQ(at("REF*G1*AUTH1"), at("CLM*CLM000001*0.00***11:B:1*Y*C*Y*I") + 1) << "prior authorization at claim level";
}

TEST(EDI837PGenerator, CleaningRules)
{
    // Accents folded to their capitals, & and ' kept, a dropped character between words a blank.
    const std::pair<const char*, const char*> texts[] = {
        {"  o'brien, jr. #5 & co  ", "O'BRIEN JR. 5 & CO"},
        {"Señora Müller-Lüdenscheidt", "SENORA MULLER-LUDENSCHEIDT"},
        {"Straße Øster Æble Łódź", "STRASSE OSTER AEBLE LODZ"},
        {"ABC  #", "ABC"},
        {"A*B~C:D^E\nF", "A B C D E F"},
        {"O'MALLEY & SONS*MEDICAL~GROUP", "O'MALLEY & SONS MEDICAL GROUP"},
        {"12 MAIN ST\nSUITE 7", "12 MAIN ST SUITE 7"},
        {"1 RUE D\xC3\x89T\xC3\x89", "1 RUE DETE"},
        {"\xE2\x80\x9CQuoted\xE2\x80\x9D \xE6\x97\xA5\xE6\x9C\xAC", "QUOTED"},
    };
    // Blanks at the ends go and runs of them shrink to one, so "ABC  #" ends as "ABC" and not with
    // a blank. A letter may fold to two: ß to SS, Æ to AE.
    for (const auto& [in, out] : texts)
        EXPECT_EQ(EDI837PGenerator::_clean(in), out) << in;
    // The limit counts characters after folding: S-E-N-O-R-A, a blank and M are eight. In the
    // UTF-8 input ñ alone takes two bytes, so counting there would lose the M.
    EXPECT_EQ(EDI837PGenerator::_clean("Señora Müller", 8), "SENORA M");
    // Taken as entered: case and punctuation stay, separators and non-ASCII do not.
    EXPECT_EQ(EDI837PGenerator::_strip_separators("GRP:44^120\n"), "GRP 44 120");
    EXPECT_EQ(EDI837PGenerator::_strip_separators("Zoë's plan #2"), "Zoe's plan #2");

    const std::pair<const char*, const char*> amounts[] = {
        {"125", "125.00"},  {"$1,250", "1250.00"}, {"abc", "0.00"}, {"", "0.00"},       {"  45.5 ", "45.50"},
        {"1.005", "1.01"},  {"9.995", "10.00"},    {"-5", "-5.00"}, {".5", "0.50"},     {"1e3", "1000.00"},
        {"inf", "0.00"},    {"nan", "0.00"},       {"1.2.3", "0.00"}, {"007.1", "7.10"}, {"$", "0.00"},
    };
    // Halves round up as written in decimal: the double nearest 1.005 lies just below it, and
    // printing that with two digits would give 1.00, not 1.01. The whole text must be a number, so
    // 1.2.3 is not read as 1.2, and inf and nan, which common number parsers accept, give 0.00.
    for (const auto& [in, out] : amounts)
        EXPECT_EQ(EDI837PGenerator::_clean_num(in), out) << in;

    EXPECT_EQ(EDI837PGenerator::_clean_phone("(305) 555-1234 ext 9"), "3055551234");
    EXPECT_EQ(EDI837PGenerator::_clean_phone(""), "");
    const std::pair<const char*, const char*> zips[] = {
        {"33101", "33101"}, {"33101-1234", "331011234"}, {"33101-12", "33101"}, {"3310", "3310"}, {"", ""}};
    // Nine digits stay, seven are cut to the first five, and four are passed on as they are, not
    // filled up.
    for (const auto& [in, out] : zips)
        EXPECT_EQ(EDI837PGenerator::_clean_zip(in), out) << in;
}

TEST(EDI837PGenerator, DatesBecomeCcyymmdd)
{
    // Handed in instead of read from the clock, because two-digit birth years depend on the
    // current year and the expected results must not change with time.
    const QDate today(2026, 3, 15);
    // A date that cannot be read is empty (the claim reports it), never today's date.
    const std::pair<const char*, const char*> cases[] = {
        {"3/5/24", "20240305"},  {"2024-3-5", "20240305"}, {"03/05/2024", "20240305"}, {"03052024", "20240305"},
        {"030524", "20240305"},  {"3-5-24", "20240305"},   {"03 05 2024", "20240305"}, {"", ""},
        {"13/45/2024", ""},      {"ab/cd/ef", ""},         {"2/30/2024", ""},          {"3/5", ""},
        {"3/5/4", ""},           {"24-3-5", ""},           {"next tuesday", ""},       {" 12/31/99 ", "20991231"},
        {"0305202", ""},
    };
    // The separator does not matter but the widths do: without separators six or eight digits are
    // a date and seven are not, and a year in front needs four digits, so 24-3-5 gives nothing.
    // Days are checked against the calendar, hence no 30 February.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EDI837PGenerator::_clean_date(in, today), out) << in;
    // A birth date with a two-digit year is never in the future.
    EXPECT_EQ(EDI837PGenerator::_clean_date("4/9/51", today, true), "19510409");
    // 2021 is not after 2026, so the century stays; 51 would be 2051 and goes back to 1951.
    EXPECT_EQ(EDI837PGenerator::_clean_date("4/9/21", today, true), "20210409");
    EXPECT_EQ(EDI837PGenerator::_clean_date("3-5-85", today, true), "19850305");
}

TEST(EDI837PGenerator, PointerConversion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abd", "1:2:4"}, {"AB", "1:2"},   {" a ", "1"},     {"12", "1:2"},      {"1234", "1:2:3:4"},
        {"1", "1"},       {"1,2", "1:2"},  {"A,B", "1:2"},   {"1:3", "1:3"},     {"ABCDE", "1:2:3:4"},
        {"", ""},         {"1*2~", "1:2"}, {"1 2 3", "1:2:3"}, {"12345", "1:2:3:4"},
    };
    // Each letter A to D or digit is one pointer, so 12 means codes 1 and 2. Separators are
    // dropped, and a fifth pointer is cut off because a service line carries four at most. This
    // function maps letters by their place in the alphabet alone: abd gives 1:2:4 here, while a
    // claim with box C empty sends 1:2:3.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EDI837PGenerator::_convert_pointer(in), out) << in;
}

TEST(EDI837PGenerator, ProviderAndSubscriberNames)
{
    struct Case {
        const char* name;
        const char* last;
        const char* first;
    };
    // A comma decides the order: with one, the last name stands before it; without one, the last
    // word left after titles and degrees is the last name. Those are taken off as whole words, so
    // the DR inside ANDREW stays. Middle names appear in neither part.
    const Case providers[] = {
        {"JOHN A SMITH MD", "SMITH", "JOHN"},   {"SMITH, JOHN", "SMITH", "JOHN"},
        {"ANDREW JONES MD", "JONES", "ANDREW"}, {"Dr. Helen Marsh", "MARSH", "HELEN"},
        {"JOHN SMITH", "SMITH", "JOHN"},        {"Smith,", "SMITH", ""},
        {"PRINCE", "PRINCE", ""},               {"O'Neil, Mary-Kate Ann", "O'NEIL", "MARY-KATE"},
        {"JANE DOE MD PHD", "DOE", "JANE"},
    };
    for (const auto& c : providers) {
        const auto n = EDI837PGenerator::split_provider_name(c.name, "PROVIDER");
        EXPECT_EQ(n.last, c.last) << c.name;
        EXPECT_EQ(n.first, c.first) << c.name;
    }
    EXPECT_EQ(EDI837PGenerator::split_provider_name("DR", "PROVIDER").last, "PROVIDER");
    EXPECT_EQ(EDI837PGenerator::split_provider_name("", "").last, "");
    EXPECT_EQ(EDI837PGenerator::split_provider_name(std::string(80, 'X') + ", Y", "").last.size(), 60u);

    const Case subscribers[] = {
        {"Doe, Jane Q", "DOE", "JANE"}, {"Jane Q Doe", "DOE", "JANE"}, {"Cher", "CHER", ""},
        {"D'Angelo, José", "D'ANGELO", "JOSE"},
    };
    for (const auto& c : subscribers) {
        const auto n = EDI837PGenerator::split_subscriber_name("", "", c.name);
        EXPECT_EQ(n.last, c.last) << c.name;
        EXPECT_EQ(n.first, c.first) << c.name;
    }
    const auto split = EDI837PGenerator::split_subscriber_name("Van Dyke", "Dick", "ignored, name");
    EXPECT_EQ(split.last, "VAN DYKE");
    EXPECT_EQ(split.first, "DICK");
}

TEST(EDI837PGenerator, InterchangeIdsArePaddedAndCut)
{
    EDI837PGenerator long_ids(Json{{"sender_id", "ABCDEFGHIJKLMNOPQRST"}, {"receiver_id", "RCV123"}});
    const std::string edi = long_ids.generate_single(claim_with(Json::object()));
    const auto isa = elements(segment_lines(edi)[0]);
    const auto gs = elements(segment_lines(edi)[1]);
    // ISA06 and ISA08 have exactly 15 characters, so 20 letters are cut and RCV123 gets nine
    // blanks. GS takes the same cut id without padding.
    EXPECT_EQ(isa[6], "ABCDEFGHIJKLMNO");
    EXPECT_EQ(gs[2], "ABCDEFGHIJKLMNO");
    EXPECT_EQ(isa[8], "RCV123         ");
    EXPECT_EQ(gs[3], "RCV123");
    // The + 1 is the closing ~, which segment_lines() has taken off. Readers of X12 find the
    // separators by their position in ISA, so one character too many would spoil the whole file.
    EXPECT_EQ(segment_lines(edi)[0].size() + 1, 106u) << "the ISA segment has a fixed width";

    // Separators, line breaks and non-ASCII never reach the fixed-width header.
    EDI837PGenerator dirty(Json{{"sender_id", "AB*C~D\nÉ"}, {"receiver_id", "  "}});
    const std::string edi2 = dirty.generate_single(claim_with(Json::object()));
    // In ids a separator or accented letter is dropped without leaving a blank, unlike in names.
    // An id of blanks alone counts as missing and gets the placeholder.
    EXPECT_EQ(elements(segment_lines(edi2)[0])[6], "ABCD           ");
    EXPECT_EQ(elements(segment_lines(edi2)[0])[8], "RECEIVER       ");
    EXPECT_EQ(segment_lines(edi2)[0].size() + 1, 106u);
}

TEST(EDI837PGenerator, TrailersRepeatHeaderControlNumbers)
{
    EDI837PGenerator writer;
    std::set<std::string> isa_numbers;
    for (int round = 0; round < 5; ++round) {
        const std::string edi = writer.generate_batch(Json::array({claim_with({{"box24d_cpt_1", "99213"}}),
                                                                   claim_with({{"box24d_cpt_2", "99214"}})}));
        const auto lines = segment_lines(edi);
        const auto isa = elements(lines.front());
        const auto gs = elements(lines[1]);
        const auto st = elements(lines[2]);
        const auto bht = elements(lines[3]);
        const auto se = elements(lines[lines.size() - 3]);
        const auto ge = elements(lines[lines.size() - 2]);
        const auto iea = elements(lines.back());
        EXPECT_EQ(iea[2], isa[13]);
        EXPECT_EQ(ge[2], gs[6]);
        EXPECT_EQ(se[2], st[2]);
        for (const auto& [number, width] : {std::pair{isa[13], 9u}, {gs[6], 9u}, {bht[3], 9u}, {st[2], 4u}}) {
            EXPECT_EQ(number.size(), width);
            EXPECT_NE(number[0], '0');
            EXPECT_TRUE(std::all_of(number.begin(), number.end(), ::isdigit));
        }
        EXPECT_EQ(se[1], std::to_string(lines.size() - 4)) << "SE01 counts ST to SE";
        isa_numbers.insert(isa[13]);
    }
    // Five draws need not all differ; one difference is enough, so that a chance repeat does not
    // fail the test.
    EXPECT_GT(isa_numbers.size(), 1u) << "every generation draws new control numbers";
}

TEST(EDI837PGenerator, GenerationsOnOneWriterHaveTheSameStructure)
{
    const Json claim = fixture("edi837_box_claim.json");
    EDI837PGenerator writer;
    const std::string first = writer.generate_single(claim);
    const std::string second = writer.generate_single(claim);
    EXPECT_EQ(mask_volatile(first), mask_volatile(second));
}

TEST(EDI837PGenerator, SeparatorsInUserDataNeverBreakTheInterchange)
{
    // X12 separators and line breaks typed before a value, or between two of its words, give the
    // interchange the plain values give: nothing splits an element, and words stay apart.
    const Json clean = fixture("edi837_box_claim.json");
    ASSERT_TRUE(clean.is_object());
    Json dirty = clean;
    const std::string noise[] = {"*", "~", ":", "^", "\n", "\r\n"};
    int i = 0;
    for (auto& [key, value] : dirty["data"].items()) {
        std::string text = value.get<std::string>();
        // A checkbox counts only when it is exactly "X"; noise in front would untick it and change
        // the claim itself.
        if (text == "X")
            continue;
        const size_t blank = text.find(' ');
        if (blank != std::string::npos)
            text.insert(blank, noise[i++ % 6]);
        // i runs on over both uses, so the six kinds of noise are spread over the fields and a
        // value with a blank gets two different ones.
        value = noise[i++ % 6] + text;
    }
    const Json settings{{"sender_id", "VD*12~34"}, {"receiver_id", "CLAIM:HUB"}, {"taxonomy", "207Q^00000X"},
                        {"name", "Bay*side"},      {"address", "900 Main~St"},   {"city", "Mia\nmi"}};
    // What the cleaning should leave: in ids a separator disappears, VD*12~34 to VD1234, while in
    // names, addresses and the taxonomy it becomes a blank that keeps the words apart.
    const Json clean_settings{{"sender_id", "VD1234"}, {"receiver_id", "CLAIMHUB"}, {"taxonomy", "207Q 00000X"},
                              {"name", "Bay side"},    {"address", "900 Main St"},  {"city", "Mia mi"}};
    EDI837PGenerator dirty_writer(settings);
    EDI837PGenerator clean_writer(clean_settings);
    const std::string edi = dirty_writer.generate_single(dirty);
    EXPECT_EQ(mask_volatile(edi), mask_volatile(clean_writer.generate_single(clean)));
    for (const auto& line : segment_lines(edi))
        EXPECT_EQ(line.find('~'), std::string::npos) << line;
}

TEST(EDI837PGenerator, UnusualInputIsHandled)
{
    EDI837PGenerator odd_settings(Json::array({1, 2}));
    // Settings and claims of the wrong JSON type count as empty: the envelope and the placeholder
    // ids are written, only the claim part is lacking.
    EXPECT_EQ(EDI837PGenerator::validate(odd_settings.generate_batch(Json("not a list"))).issues,
              (std::vector<std::string>{
                  "Missing required segment: CLM", "Missing required segment: HI", "Missing required segment: SV1",
                  "No CLM (claim) segments found",
                  "Sender ID is the placeholder SENDER: enter the submitter ID your clearinghouse assigned",
                  "Receiver ID is the placeholder RECEIVER: enter your clearinghouse's ID"}));
    EXPECT_TRUE(odd_settings.claim_issues().empty());

    EDI837PGenerator writer(Json{{"sender_id", 42}, {"phone", nullptr}, {"zip", 33101}});
    // Elements that are no claim still take their place and get a CLM, so the file has as many
    // claims as the list.
    const std::string edi = writer.generate_batch(Json::array(
        {Json("text"), Json{{"data", Json::array()}},
         claim_with({{"box24d_cpt_1", 99213}, {"box24f_charges_1", 125.5}, {"box28_total_charge", true},
                     {"box3_patient_dob", Json::object()}, {"box2_patient_name", nullptr}})}));
    EXPECT_EQ(elements(segment_lines(edi)[0])[6], "42             ");
    EXPECT_EQ(with_id(edi, "SV1"), (std::vector<std::string>{"SV1*HC:99213*125.50*UN*1*11"}));
    EXPECT_EQ(with_id(edi, "CLM").size(), 3u);
    EXPECT_TRUE(with_id(edi, "N4").empty()) << "no N4 with a ZIP code alone";
    EXPECT_TRUE(with_id(edi, "DMG").empty());
}

TEST(EDI837PGenerator, ValidationIssuesAndCounts)
{
    const auto empty = EDI837PGenerator::validate("");
    const std::vector<std::string> missing = {
        "Missing required segment: ISA", "Missing required segment: GS",  "Missing required segment: ST",
        "Missing required segment: BHT", "Missing required segment: NM1", "Missing required segment: CLM",
        "Missing required segment: HI",  "Missing required segment: SV1", "Missing required segment: SE",
        "Missing required segment: GE",  "Missing required segment: IEA", "No CLM (claim) segments found"};
    EXPECT_EQ(empty.issues, missing);
    EXPECT_FALSE(empty.valid);
    EXPECT_EQ(empty.segment_count + empty.claim_count + empty.service_line_count, 0);
    EXPECT_TRUE(empty.warnings.empty());

    // Balance is counted by the beginning of the text; CLMX counts as a claim.
    const auto unbalanced = EDI837PGenerator::validate(
        "ISA*1~ISA*2~GS*1~ST*1~BHT~NM1~CLM*1~CLMX~HI~SV1*1~\n SV1*2 ~SE~GE~GE~~  ~");
    // IEA is missing, which is reported once as missing and again as a mismatch. A segment without
    // any `*` is called empty, each occurrence by itself, so GE appears twice.
    EXPECT_EQ(unbalanced.issues,
              (std::vector<std::string>{"Missing required segment: IEA", "ISA/IEA mismatch: 2 ISA vs 0 IEA",
                                        "GS/GE mismatch: 1 GS vs 2 GE", "Empty segment: BHT", "Empty segment: NM1",
                                        "Empty segment: CLMX", "Empty segment: HI", "Empty segment: SE",
                                        "Empty segment: GE", "Empty segment: GE"}));
    // Fourteen pieces have text; the empty and blank ones between tildes at the end do not count,
    // and the blanks around SV1*2 are trimmed before its id is looked at.
    EXPECT_EQ(unbalanced.segment_count, 14);
    EXPECT_EQ(unbalanced.claim_count, 2);
    EXPECT_EQ(unbalanced.service_line_count, 2);
}

TEST(EDI837PGenerator, ReadableLayout)
{
    const std::string rule(60, '=');
    // An empty element is skipped but keeps its number, so c is shown as 03. A known id gets a
    // title, an unknown one stands alone, and a line break between segments is not part of an id.
    EXPECT_EQ(EDI837PGenerator::to_human_readable("N3~\nXYZ*a**c~"),
              rule + "\nN3 - Address\n" + rule + "\n  Raw: N3\n\n" + rule + "\nXYZ\n" + rule +
                  "\n  Raw: XYZ*a**c\n  [01] a\n  [03] c\n");
    const std::string isa = EDI837PGenerator::to_human_readable("ISA*1*2*3*4*5*6*7*8*9*TEN*11~");
    EXPECT_NE(isa.find("  [10] TEN\n  [11] 11\n"), std::string::npos);
    EXPECT_NE(isa.find("  [09] 9\n"), std::string::npos);
    EXPECT_EQ(EDI837PGenerator::to_human_readable(""), "");
}

TEST(EDI837PGenerator, ProviderLoopsFollowTheirConditions)
{
    EDI837PGenerator writer(Json{{"npi", "1111111111"}, {"city", "Miami"}, {"state", "FL"}, {"zip", "33101"}});
    // The billing NPI comes from box 33a here, before the one in the settings: the rendering NPI
    // equals the box's, and no 82 is written. A facility name with only a blank before its comma
    // counts as none.
    Json data = {{"box33a_billing_npi", "1234567893"}, {"box24j_rendering_npi_1", "1234567893"},
                 {"box17_referring_name", "SMITH, JOHN"}, {"box_32_facility_name", " , nothing"},
                 {"box24j_supervising_name", "Ann Lee"}};
    std::string edi = writer.generate_single(claim_with(data));
    auto nm1_kinds = [](const std::string& text) {
        std::vector<std::string> kinds;
        for (const auto& s : with_id(text, "NM1"))
            kinds.push_back(elements(s)[1]);
        return kinds;
    };
    // Same rendering NPI as billing, no facility name, supervising without NPI: only the referrer.
    EXPECT_EQ(nm1_kinds(edi), (std::vector<std::string>{"41", "40", "85", "IL", "PR", "DN"}));
    EXPECT_EQ(with_id(edi, "NM1").back(), "NM1*DN*1*SMITH*JOHN") << "no qualifier without an id";

    // From here on each condition is met: another rendering NPI, a facility name, a supervising
    // NPI. The rendering provider's name is taken from box 31.
    data["box24j_rendering_npi_1"] = "1982736450";
    data["box31_signature"] = "Carlos Ruiz MD";
    data["box_32_facility_name"] = "Bayside Clinic";
    data["box_32_facility_address"] = "200 Ocean Ave";
    data["box32_service_facility_city_state_zip"] = "Miami, Florida 33131-2210";
    data["box_32a_npi"] = "1902837461";
    data["box24j_supervising_npi"] = "1555555555";
    data["box17a_other_id"] = "1649283756";
    edi = writer.generate_single(claim_with(data));
    EXPECT_EQ(nm1_kinds(edi), (std::vector<std::string>{"41", "40", "85", "IL", "PR", "DN", "82", "77", "DQ"}));
    const auto lines = segment_lines(edi);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NM1*82*1*RUIZ*CARLOS****XX*1982736450"), lines.end());
    // The facility's own NPI and address; never the practice's from the settings.
    const auto facility = std::find(lines.begin(), lines.end(), "NM1*77*2*BAYSIDE CLINIC*****XX*1902837461");
    ASSERT_NE(facility, lines.end());
    EXPECT_EQ(*(facility + 1), "N3*200 OCEAN AVE");
    EXPECT_EQ(*(facility + 2), "N4*MIAMI*FL*331312210");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PRV*PE*PXC*207Q00000X"), lines.end());
    // The NPI check doubles every second digit and adds 24: the first nine digits make 51, with 24
    // that is 75, so the tenth would have to be 5, and here it is 6.
    const auto& errors = writer.claim_issues().front().errors;
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "Box 17b: NPI 1649283756 is not a valid NPI (10 digits with a check digit)"),
              errors.end());

    // A facility without its address is reported, not sent with the practice's.
    data["box_32_facility_address"] = "";
    data["box32_service_facility_city_state_zip"] = "Miami FL 33131";
    edi = writer.generate_single(claim_with(data));
    EXPECT_TRUE(with_id(edi, "N3").empty());
    const auto& missing = writer.claim_issues().front().errors;
    for (const char* error : {"Box 32: service facility street address is missing",
                              "Box 32: service facility ZIP code must have 9 digits (ZIP+4)"})
        EXPECT_NE(std::find(missing.begin(), missing.end(), error), missing.end()) << error;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NM1*DQ*1*LEE*ANN****XX*1555555555"), lines.end());
}

TEST(EDI837PGenerator, FilingIndicatorFollowsInsuranceType)
{
    const std::pair<const char*, const char*> cases[] = {
        {"box1_medicare", "MB"}, {"box1_medicaid", "MC"},     {"box1_tricare", "CH"},
        {"box1_champva", "VA"},  {"box1_group_health", "CI"}, {"box1_feca", "FI"}, {"box1_other", "ZZ"},
    };
    EDI837PGenerator writer;
    for (const auto& [key, code] : cases) {
        const std::string edi = writer.generate_single(claim_with({{key, "X"}}));
        EXPECT_EQ(with_id(edi, "SBR").front(), std::string("SBR*P*18*******") + code) << key;
    }
    // Only an exact "X" counts; the first type in the table wins.
    EXPECT_EQ(with_id(writer.generate_single(claim_with({{"box1_medicare", "x"}})), "SBR").front(),
              "SBR*P*18*******CI");
    // FECA comes first in the claim and Medicaid wins all the same: the generator's own order
    // decides, not that of the claim's members.
    EXPECT_EQ(with_id(writer.generate_single(claim_with({{"box1_feca", "X"}, {"box1_medicaid", "X"}})), "SBR").front(),
              "SBR*P*18*******MC");
    // A group health plan of a Blue plan, named by the carrier block or else by the plan name.
    const std::pair<Json, const char*> blue[] = {
        {Json{{"box_carrier_name", "Blue Cross Blue Shield of Illinois"}}, "SBR*P*18*******BL"},
        {Json{{"box11c_plan_name", "BCBS PPO"}}, "SBR*P*18**BCBS PPO*****BL"},
        {Json{{"box11c_plan_name", "Aetna Choice"}}, "SBR*P*18**Aetna Choice*****CI"},
    };
    // Each payer is tested with group health ticked, where a plan name without a Blue plan in it
    // keeps CI. The plan name also goes out in SBR04 as entered, in mixed case.
    for (const auto& [payer, sbr] : blue) {
        Json data = payer;
        data["box1_group_health"] = "X";
        EXPECT_EQ(with_id(writer.generate_single(claim_with(data)), "SBR").front(), sbr) << payer.dump();
    }
}
