// The compiled-in code tables are the published tables in tools/code_tables, row for row.

#include "assistant/codes/CodeTables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace {

// Splits a published table into (code, description) pairs, in file order and with blank lines left
// out. A line without a tab gives an empty description, since value() returns an empty string past
// the end. A file that cannot be opened records a failure but still returns, with no rows, so the
// caller has to compare sizes before it indexes.
std::vector<std::pair<QString, QString>> read_table(const char* name)
{
    QFile file(QStringLiteral(VERADESK_SOURCE_ROOT "/tools/code_tables/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    std::vector<std::pair<QString, QString>> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        rows.emplace_back(cells.value(0), cells.value(1));
    }
    return rows;
}

struct TableCase {
    const char* file;
    const CodeTableRow* rows;
    std::size_t count;
    // Written out apart from the compiled count, so a row dropped from both the table and its file
    // still fails the test.
    std::size_t expected_count;
    const char* first;
    const char* last;
};

TEST(CodeTables, CompiledTablesMatchThePublishedFilesRowForRow)
{
    const TableCase cases[] = {
        {"icd10cm.tsv", ICD10_CODES_DATA, ICD10_CODES_COUNT, 990, "B02.9", "Z99.2"},
        {"hcpcs.tsv", HCPCS_CODES_DATA, HCPCS_CODES_COUNT, 434, "A0425", "V5267"},
        {"modifiers.tsv", MODIFIER_DESCRIPTORS, MODIFIER_DESCRIPTORS_COUNT, 124, "LT", "CS"},
        {"modifiers_short.tsv", MODIFIER_SHORT_DESCRIPTORS, MODIFIER_SHORT_DESCRIPTORS_COUNT, 124, "LT", "CS"},
    };
    for (const TableCase& table : cases) {
        SCOPED_TRACE(table.file);
        const auto published = read_table(table.file);
        ASSERT_EQ(table.count, table.expected_count);
        // Both size checks are ASSERTs because the lines below index rows[0], rows[count - 1] and
        // published[i]; a mismatch ends the whole test, and the tables after this one are not
        // compared.
        ASSERT_EQ(published.size(), table.count);
        EXPECT_STREQ(table.rows[0].code, table.first);
        EXPECT_STREQ(table.rows[table.count - 1].code, table.last);
        for (std::size_t i = 0; i < table.count; ++i) {
            EXPECT_EQ(QString::fromUtf8(table.rows[i].code), published[i].first) << i;
            EXPECT_EQ(QString::fromUtf8(table.rows[i].description), published[i].second) << i;
        }
    }
}

TEST(CodeTables, KnownTitles)
{
    const std::pair<const char*, const char*> titles[] = {
        {"E11.9", "Type 2 diabetes mellitus without complications"},
        {"S82.90XA", "Unspecified fracture of unspecified lower leg, initial encounter for closed fracture"},
        {"M54.5", "Low back pain"},
        {"E0601", "Cont airway pressure device"},
        {"A0425", "Ground mileage"},
    };
    for (const auto& title : titles) {
        bool found = false;
        for (const auto& table : {std::make_pair(ICD10_CODES_DATA, ICD10_CODES_COUNT),
                                  std::make_pair(HCPCS_CODES_DATA, HCPCS_CODES_COUNT)}) {
            for (std::size_t i = 0; i < table.second; ++i) {
                // QLatin1String compares the characters; a plain == on the two char pointers would
                // compare addresses.
                if (QLatin1String(table.first[i].code) == QLatin1String(title.first)) {
                    EXPECT_STREQ(table.first[i].description, title.second);
                    // The search goes on after a hit, so a code listed twice must carry this title
                    // both times.
                    found = true;
                }
            }
        }
        EXPECT_TRUE(found) << title.first;
    }
}

} // namespace
