/*
 * Follows a code list from text to store: CsvReader splits CSV text into rows, CodeListFile makes
 * entries from CSV or JSON and writes entries as JSON, and CustomCodeStore merges entries into the
 * list it was given. A failed read gives an empty result and puts a message in the optional error
 * argument, while text with nothing usable in it can still succeed with an empty list. Fees pass
 * through the CSV reader as text and are judged at the import. The closing test stands apart and
 * checks how FormFieldLook turns settings into a font and a check mark.
 */
#include "common/CsvReader.h"
#include "form/FormFieldLook.h"
#include "store/CodeListFile.h"
#include "store/CustomCodeStore.h"

#include "StoreTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CsvCase {
    const char* name;
    QString text;
    std::vector<QStringList> rows;
};

} // namespace

TEST(CsvReaderTest, ReadsQuotedFieldsLineEndsAndByteOrderMark)
{
    // Inside quotes a comma or line break belongs to the field and a doubled quote stands for one,
    // so "5"" wide" reads as 5" wide. The quoted CR LF is kept as it is, while the same pair
    // outside quotes ends the row.
    const std::vector<CsvCase> cases = {
        {"plain with LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"CRLF and no final line end", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"byte-order mark", QString(QChar(0xFEFF)) + "code\nX1\n", {{"code"}, {"X1"}}},
        {"comma inside quotes", "c,d\n99213,\"Office, est.\"\n", {{"c", "d"}, {"99213", "Office, est."}}},
        {"doubled quotes", "d\n\"5\"\" wide\"\n", {{"d"}, {"5\" wide"}}},
        {"line break inside quotes", "d,e\r\n\"two\r\nlines\",x\r\n", {{"d", "e"}, {"two\r\nlines", "x"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"empty quoted field", "\"\",a\n", {{"", "a"}}},
    };
    for (const CsvCase& c : cases) {
        const auto rows = CsvReader::parse(c.text);
        // The assertion must come before the dereference below, as a refused text gives no rows to
        // compare.
        ASSERT_TRUE(rows) << c.name;
        EXPECT_EQ(*rows, c.rows) << c.name;
    }
}

TEST(CsvReaderTest, RefusesAQuoteThatIsNeverClosed)
{
    QString error;
    // The open quote takes in the line end and the rest of the text, and the whole text is
    // refused, the good first row included.
    EXPECT_FALSE(CsvReader::parse("code,description\n99213,\"Office visit\n", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(CodeListFileTest, CsvColumnsByLowerOrCapitalisedNameWithDefaults)
{
    // With no type column the second argument supplies HCPCS. A filled fee stays the text of the
    // file, while the empty fee after the last comma becomes the number 0.0.
    const auto entries = CodeListFile::parse_csv(
        "Code,Description,Fee\nE0601,\"CPAP device, rental\",\"$1,250.00\"\nA4253,Test strips,\n", "HCPCS", nullptr);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0]["code"], "E0601");
    EXPECT_EQ((*entries)[0]["description"], "CPAP device, rental");
    EXPECT_EQ((*entries)[0]["type"], "HCPCS");
    EXPECT_EQ((*entries)[0]["fee"], "$1,250.00");
    EXPECT_EQ((*entries)[1]["fee"], 0.0);

    // With both spellings in the header the lower-case column wins, and a type in the row wins
    // over the CPT argument.
    const auto lower_wins = CodeListFile::parse_csv("code,Code,description,type\nlow,cap,D,ICD10\n", "CPT", nullptr);
    ASSERT_TRUE(lower_wins);
    EXPECT_EQ((*lower_wins)[0]["code"], "low");
    EXPECT_EQ((*lower_wins)[0]["type"], "ICD10");
}

TEST(CodeListFileTest, JsonListOrCodesMember)
{
    const auto list = CodeListFile::parse_json(R"([{"code":"99213","description":"Visit"}])", nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);
    const auto wrapped = CodeListFile::parse_json(R"({"codes":[{"code":"1"},{"code":"2"}]})", nullptr);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->size(), 2u);
    // An object without a codes member is valid JSON and gives an empty list; only text that
    // cannot be parsed, as below, is a failure.
    const auto without_codes = CodeListFile::parse_json(R"({"items":[{"code":"1"}]})", nullptr);
    ASSERT_TRUE(without_codes);
    EXPECT_TRUE(without_codes->empty());
    QString error;
    EXPECT_FALSE(CodeListFile::parse_json("[{", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(CodeListFileTest, ReadsByNameAndRefusesTextThatIsNotUtf8)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("codes.CSV");
    // The byte E9 opens a three-byte sequence in UTF-8, so the space after it makes the text
    // invalid. The capital suffix shows that CSV is recognised in either case.
    store_test::write_file(csv, "code,description\n99213,Caf\xe9 visit\n"); // Latin-1 é
    QString error;
    EXPECT_FALSE(CodeListFile::read(csv, "CPT", &error));
    EXPECT_EQ(error, "The file is not UTF-8 text.");

    const QString other = dir.filePath("codes.txt");
    store_test::write_file(other, "code,description\n99213,Visit\n");
    // A suffix that is neither CSV nor JSON gives success with no entries, although the text
    // itself would parse as CSV.
    const auto none = CodeListFile::read(other, "CPT", &error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    EXPECT_FALSE(CodeListFile::read(dir.filePath("missing.json"), "CPT", &error));
}

TEST(CodeListFileTest, ExportEscapesNonAsciiInKeyOrder)
{
    // The expected text also fixes that members keep the order they were parsed in, not an
    // alphabetical one, and that a fee of 0.0 keeps its decimal.
    const Json entries = Json::parse(R"([{"code":"J1","description":"Pé","type":"HCPCS","category":"","fee":0.0}])");
    EXPECT_EQ(CodeListFile::serialise(entries), "[\n  {\n    \"code\": \"J1\",\n    \"description\": \"P\\u00e9\",\n"
                                                "    \"type\": \"HCPCS\",\n    \"category\": \"\",\n    \"fee\": 0.0\n  }\n]");
}

TEST(CustomCodeImportTest, AHundredThousandRowsInOneWrite)
{
    Json codes = Json::array();
    int saves = 0;
    // The store changes the caller's list itself, which is why codes can be counted at the end;
    // the callback stands in for the disk and counts writes.
    CustomCodeStore store(codes, [&saves](const Json&) {
        ++saves;
        return WriteResult::success();
    });
    store.add_custom_code("00001", "stored before", "CPT");
    saves = 0;
    Json entries = Json::array();
    // The loop gives 00000 to 99999, and one repeat follows, so 100001 entries less two duplicates
    // leave 99999 to add. With the one stored before, the list ends at 100000.
    for (int i = 0; i < 100000; ++i)
        entries.push_back({{"code", QString::number(i).rightJustified(5, '0').toStdString()}, {"description", "d"}});
    entries.push_back({{"code", "00002"}, {"description", "twice in one file"}});

    EXPECT_EQ(store.import_custom_codes(entries).value, 99999); // 00001 was stored, 00002 comes twice
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(codes.size(), 100000u);
}

TEST(CustomCodeImportTest, FeesOutsideWhatTheFeeFieldHoldsStopTheImport)
{
    struct FeeCase {
        // The fee is Json so that the same case table can hold text and real numbers.
        Json fee;
        bool accepted;
    };
    // A dollar sign and thousands commas are accepted in text, and an empty fee is too. Negative
    // and oversized amounts are refused in both spellings, so neither form is a way round the
    // range.
    const std::vector<FeeCase> cases = {
        {"$1,250.00", true}, {"75", true}, {99999.99, true}, {"", true},
        {"abc", false}, {"-5", false}, {-5, false}, {"1e9", false}, {1e9, false},
    };
    for (const FeeCase& c : cases) {
        Json codes = Json::array();
        CustomCodeStore store(codes, [](const Json&) { return WriteResult::success(); });
        std::string error;
        const int added = store.import_custom_codes(Json::array({{{"code", "A1"}, {"description", "d"}, {"fee", c.fee}}}), &error).value;
        EXPECT_EQ(added, c.accepted ? 1 : 0) << c.fee.dump();
        EXPECT_EQ(error.empty(), c.accepted) << c.fee.dump();
    }
}

TEST(FormFieldLookTest, TakesTheUsersTextDefaultsAndCheckMark)
{
    const FormFieldLook plain = FormFieldLook::from_settings(Json::object(), Json::object());
    EXPECT_EQ(plain.font_family, "Courier New");
    // The pixel size is not the plain product of size and argument: below, size 10 at 2.5 gives
    // 16, not 25.
    EXPECT_EQ(plain.font_px(2.5), 18);
    EXPECT_EQ(plain.check_mark, "X");

    const FormFieldLook chosen = FormFieldLook::from_settings(
        {{"font_family", "Georgia"}, {"font_size", 10}, {"font_color", "#C00000"}, {"bold", true}, {"italic", true}},
        {{"check_style", "Checkmark (\u2713)"}});
    EXPECT_EQ(chosen.font_family, "Georgia");
    EXPECT_EQ(chosen.font_px(2.5), 16);
    EXPECT_EQ(chosen.font_color, "#C00000");
    EXPECT_TRUE(chosen.bold && chosen.italic);
    EXPECT_EQ(chosen.check_mark, QString(QChar(0x2713)));

    // The mark comes from the style's label, but the U+2717 style gives the plain letter X and not
    // its own sign.
    EXPECT_EQ(FormFieldLook::mark_for_style("Filled (\u25CF)"), QString(QChar(0x25CF)));
    EXPECT_EQ(FormFieldLook::mark_for_style("X Mark (\u2717)"), "X");
    // Settings of the wrong kind fall back to the same size and colour as missing ones, and null
    // is accepted in place of the second object.
    const FormFieldLook odd = FormFieldLook::from_settings({{"font_size", "abc"}, {"font_color", "not a colour"}}, nullptr);
    EXPECT_EQ(odd.font_px(2.5), 18);
    EXPECT_EQ(odd.font_color, "#000000");
}
