// The ICD-10 and HCPCS databases, built in a temporary folder.

#include "assistant/codes/CodeSearchSteps.h"
#include "assistant/codes/HCPCSDatabase.h"
#include "assistant/codes/ICD10Database.h"
#include "assistant/codes/SqliteConnection.h"
#include "assistant/codes/SqliteStatement.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Opens a read-only connection of its own, so it sees what is in the file and not what a database
// object may hold. No row gives -1, which cannot be taken for a real count of 0.
int count_rows(const QString& path, const char* sql)
{
    SqliteConnection db(path, SqliteConnection::Mode::ReadOnly);
    SqliteStatement statement(db.handle(), sql);
    return statement.step() ? statement.integer(0) : -1;
}

// Returns an empty string when the code is not in the table. The keywords are not part of a search
// result, so the tests read them straight from the table.
QString keywords_of(const QString& path, const QString& code)
{
    SqliteConnection db(path, SqliteConnection::Mode::ReadOnly);
    SqliteStatement statement(db.handle(), "SELECT keywords FROM icd10_codes WHERE code = ?1");
    statement.bind(1, code);
    return statement.step() ? statement.text(0) : QString();
}

// Keeps the order of the matches, which the tests on ranking and code order rely on.
QStringList codes_of(const std::vector<CodeMatch>& matches)
{
    QStringList codes;
    for (const CodeMatch& match : matches)
        codes << match.code;
    return codes;
}

// A set drops repeats, so its size falls below the list's when a code came back twice: E11.9,
// E11.9, I10 gives 2 against 3. The search joins the results of several steps, and one row can
// satisfy more than one of them.
void expect_no_code_twice(const std::vector<CodeMatch>& matches)
{
    const QStringList codes = codes_of(matches);
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size()) << codes.join(' ').toStdString();
}

// Both databases are built once and shared by the tests of this fixture, which therefore only read
// them. Tests that delete, damage or block a database file belong to the CodeDatabaseFiles suite
// instead and make a temporary folder of their own.
class CodeDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_icd10 = new ICD10Database(s_dir->filePath("icd10.db"));
        s_hcpcs = new HCPCSDatabase(s_dir->filePath("hcpcs.db"));
    }
    // The databases go before the folder, so that neither is still using its file when
    // QTemporaryDir removes it.
    static void TearDownTestSuite()
    {
        delete s_icd10;
        delete s_hcpcs;
        delete s_dir;
    }
    static QTemporaryDir* s_dir;
    static ICD10Database* s_icd10;
    static HCPCSDatabase* s_hcpcs;
};

QTemporaryDir* CodeDatabaseTest::s_dir = nullptr;
ICD10Database* CodeDatabaseTest::s_icd10 = nullptr;
HCPCSDatabase* CodeDatabaseTest::s_hcpcs = nullptr;

TEST_F(CodeDatabaseTest, BuildsEveryRowWithItsIndexAndLeavesNoBuildFile)
{
    ASSERT_TRUE(s_icd10->is_ready()) << s_icd10->error().toStdString();
    ASSERT_TRUE(s_hcpcs->is_ready()) << s_hcpcs->error().toStdString();
    EXPECT_EQ(count_rows(s_icd10->path(), "SELECT count(*) FROM icd10_codes"), 990);
    // The same number as the full count above, so each row is billable.
    EXPECT_EQ(count_rows(s_icd10->path(), "SELECT count(*) FROM icd10_codes WHERE is_billable = 1"), 990);
    // The full-text index is filled separately from the table, so the two are compared: the rows
    // the index finds for a word must be as many as those whose keywords hold it.
    EXPECT_EQ(count_rows(s_icd10->path(), "SELECT count(*) FROM icd10_fts WHERE icd10_fts MATCH 'fracture'"),
              count_rows(s_icd10->path(), "SELECT count(*) FROM icd10_codes WHERE keywords LIKE '%fracture%'"));
    EXPECT_EQ(count_rows(s_hcpcs->path(), "SELECT count(*) FROM hcpcs_codes"), 434);
    // A code without a dot is its own category, where E11.9 has the category E11.
    EXPECT_EQ(count_rows(s_icd10->path(), "SELECT count(*) FROM icd10_codes WHERE code = 'I10' AND category = 'I10'"), 1);
    // A finished build must leave nothing under the temporary name, which has the form
    // icd10.db.building-Ab12Cd.
    EXPECT_EQ(QDir(s_dir->path()).entryList({"*building*"}, QDir::Files).size(), 0);
}

TEST_F(CodeDatabaseTest, KeywordsAddSynonymsBySubstring)
{
    // "cervical" also fires inside "cervicalgia", after that row's own "neck pain".
    const QString cervicalgia = keywords_of(s_icd10->path(), "M54.2");
    // The keywords are in lower case and open with the row's own text; the synonyms follow in the
    // order they were added, so the end of the string shows which came last.
    EXPECT_TRUE(cervicalgia.startsWith("cervicalgia")) << cervicalgia.toStdString();
    EXPECT_TRUE(cervicalgia.endsWith(" neck pain neck")) << cervicalgia.toStdString();
    // One row can collect several groups of synonyms: this one gets words for the injury and words
    // for the body part, which is what lets "broken leg" find it.
    EXPECT_TRUE(keywords_of(s_icd10->path(), "S82.201A").contains("broken break fx"));
    EXPECT_TRUE(keywords_of(s_icd10->path(), "S82.201A").contains("shin leg"));
}

TEST_F(CodeDatabaseTest, CodePrefixFindsCodesInOrderAndFullTextAddsNoneTwice)
{
    // The table holds 16 E11 codes; the full-text step meets them again through the code column
    // and adds none, and nothing else holds "e11".
    const CodeSearchResult result = s_icd10->search("E11");
    ASSERT_TRUE(result.ok());
    // An exact count catches both a missing code and one that the full-text step added again.
    ASSERT_EQ(result.matches.size(), 16u);
    QStringList codes = codes_of(result.matches);
    for (const CodeMatch& match : result.matches) {
        EXPECT_TRUE(match.code.startsWith("E11")) << match.code.toStdString();
        // A row keeps the type of the step that found it first, so meeting it again in full text
        // does not turn "code" into "description".
        EXPECT_EQ(match.match_type, "code");
    }
    // Sorts a copy, because the order in which the search returned the codes is what is being
    // tested.
    QStringList sorted = codes;
    sorted.sort();
    EXPECT_EQ(codes, sorted);
    expect_no_code_twice(result.matches);
    // With a smaller limit the first codes in code order come back.
    EXPECT_EQ(codes_of(s_icd10->search("e11", 2).matches), QStringList({"E11.00", "E11.10"}));
}

// The query uses everyday words that reach the S82 rows through the synonyms in their keywords.
TEST_F(CodeDatabaseTest, BrokenLegFindsLegFracturesThroughKeywords)
{
    const CodeSearchResult result = s_icd10->search("broken leg", 10);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.matches.size(), 10u);
    int leg_fractures = 0;
    for (const CodeMatch& match : result.matches) {
        // "description" marks every full-text match, including those where the words stand in the
        // keywords.
        EXPECT_EQ(match.match_type, "description");
        leg_fractures += match.code.startsWith("S82");
    }
    // Rows matching both terms rank first.
    EXPECT_TRUE(result.matches.front().code.startsWith("S82"));
    // The terms are joined with OR, so a row holding just one of them may also appear; up to two
    // of the ten places are left for such rows.
    EXPECT_GE(leg_fractures, 8);
    expect_no_code_twice(result.matches);
}

TEST_F(CodeDatabaseTest, ShortWordsSkipFullTextButNotSubstring)
{
    const CodeSearchResult result = s_icd10->search("of", 5);
    ASSERT_TRUE(result.ok());
    // A two-letter word gives no full-text term and no code starts with it, so all five matches
    // must come from the substring step.
    ASSERT_EQ(result.matches.size(), 5u);
    for (const CodeMatch& match : result.matches)
        EXPECT_EQ(match.match_type, "keyword");
    // The substring step keeps table order: the first description holding "of".
    EXPECT_EQ(result.matches.front().code, "E07.9");
}

TEST_F(CodeDatabaseTest, GetCodeIsExactAfterUpperCasing)
{
    const CodeLookupResult lower = s_icd10->get_code("e11.9");
    ASSERT_TRUE(lower.ok());
    ASSERT_TRUE(lower.record.has_value());
    EXPECT_EQ(lower.record->description, "Type 2 diabetes mellitus without complications");
    EXPECT_EQ(lower.record->category, "E11");
    EXPECT_TRUE(lower.record->subcategory.isEmpty());
    EXPECT_TRUE(lower.record->is_billable);
    // The dot is part of the code: only the case is adjusted, so E119 finds no record.
    EXPECT_FALSE(s_icd10->get_code("E119").record.has_value());
    const CodeLookupResult cpap = s_hcpcs->get_code("e0601");
    ASSERT_TRUE(cpap.record.has_value());
    EXPECT_EQ(cpap.record->category, "Durable Medical Equipment");
}

TEST_F(CodeDatabaseTest, HcpcsSearchHasNoSubstringStepAndCommasStayInTerms)
{
    // The HCPCS search has a code-prefix step and a full-text step, so the type "keyword", which
    // the ICD-10 substring step gives, must not turn up.
    const CodeSearchResult wheelchair = s_hcpcs->search("wheelchair", 10);
    ASSERT_TRUE(wheelchair.ok());
    EXPECT_TRUE(codes_of(wheelchair.matches).contains("K0001"));
    for (const CodeMatch& match : wheelchair.matches)
        EXPECT_NE(match.match_type, "keyword");
    // Synonyms reach the index: "oxygen" adds "o2", "injection" adds "shot".
    EXPECT_FALSE(s_hcpcs->search("shot", 5).matches.empty());
    // A two-letter query finds only code prefixes: there is no substring step.
    for (const CodeMatch& match : s_hcpcs->search("o2", 20).matches)
        EXPECT_EQ(match.match_type, "code");
    // Prefix matches come before full-text matches and in code order, so the first three places
    // are fixed whatever may follow them.
    const CodeSearchResult ambulance = s_hcpcs->search("A04", 20);
    EXPECT_EQ(codes_of(ambulance.matches).mid(0, 3), QStringList({"A0425", "A0426", "A0427"}));
}

// The letter is read without regard to case, so j3301 counts as J. A letter with no category of
// its own, and an empty code, both fall to "Other".
TEST_F(CodeDatabaseTest, HcpcsCategoriesFollowTheFirstLetter)
{
    EXPECT_EQ(HCPCSDatabase::category_for("j3301"), "Drugs Administered Other Than Oral");
    EXPECT_EQ(HCPCSDatabase::category_for("V5267"), "Vision/Hearing Services");
    EXPECT_EQ(HCPCSDatabase::category_for("W1234"), "Other");
    EXPECT_EQ(HCPCSDatabase::category_for(""), "Other");
}

TEST(CodeSearchText, FullTextExpressionQuotesEveryTerm)
{
    // Terms under three characters are dropped, repeats are kept once, and the rest become quoted
    // prefixes joined by OR. In "fx of leg-bone,left" the first two words go and the separators
    // split the rest into leg, bone and left. A quote inside a term is doubled, and quoting makes
    // NEAR a word instead of an operator. An empty result means there is nothing to match.
    const std::pair<const char*, const char*> cases[] = {
        {"broken leg", "\"broken\"* OR \"leg\"*"},
        {"fx of leg-bone,left", "\"leg\"* OR \"bone\"* OR \"left\"*"},
        {"say \"hi\" twice twice", "\"say\"* OR \"\"\"hi\"\"\"* OR \"twice\"*"},
        {"a b cd", ""},
        {"x NEAR y", "\"NEAR\"*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_search::fts_expression(c.first, "-,"), c.second) << c.first;
    // HCPCS keeps commas inside terms.
    EXPECT_EQ(code_search::fts_expression("wheelchair,standard", "-"), "\"wheelchair,standard\"*");
    QString many;
    // All hundred terms differ and are longer than two characters, so neither the repeat rule nor
    // the length rule shortens the list.
    for (int i = 0; i < 100; ++i)
        many += QStringLiteral("term%1 ").arg(i);
    // 63 joins mean 64 terms: the expression is capped there and the other 36 are left out.
    EXPECT_EQ(code_search::fts_expression(many, "-").count(" OR "), 63);
}

// The queries mix SQL text, full-text operators, unbalanced quotes, LIKE wildcards, characters
// outside ASCII, blanks and very long input. Any of them may find nothing, but none may end in an
// error, exceed the limit or return a code twice.
TEST_F(CodeDatabaseTest, HostileQueriesNeverChangeSqlOrFail)
{
    // Nine characters repeated 11112 times make 100008, cut to 100000: 11111 whole words and a
    // single f. After repeats and short terms are dropped, one term is left.
    const QString long_words = QString("fracture ").repeated(11112).left(100000);
    const QString long_word = QString(100000, QChar('x'));
    // By default SQLite reports an error for a LIKE pattern longer than 50000 bytes, so a query of
    // this length checks that the search still answers.
    const QString long_wildcards = QString(100000, QChar('%'));
    const QString queries[] = {
        "'; DROP TABLE icd10_codes; --", "\"broken", "broken\" OR \"leg", "leg\"*", "NEAR(leg fracture)",
        "leg AND fracture", "fracture*", "^leg", "\"", "%", "_", "e11%", "💥 fracture 😀", "fractüre ñ", "",
        "   ", long_words, long_word, long_wildcards, "code:E11", "x\"y\"z", "-leg", "(((", "\"\"\"", "***", "a\"*",
    };
    for (const QString& query : queries) {
        // The label is cut to 40 characters, or a failure on a long query would print all 100000.
        SCOPED_TRACE(query.left(40).toStdString());
        const CodeSearchResult icd10 = s_icd10->search(query, 10);
        EXPECT_TRUE(icd10.ok()) << icd10.error.toStdString();
        EXPECT_LE(icd10.matches.size(), 10u);
        expect_no_code_twice(icd10.matches);
        const CodeSearchResult hcpcs = s_hcpcs->search(query, 10);
        EXPECT_TRUE(hcpcs.ok()) << hcpcs.error.toStdString();
        EXPECT_TRUE(s_icd10->get_code(query).ok());
    }
    // Reads the file again after all the queries, to show that the table is still there with every
    // row.
    EXPECT_EQ(count_rows(s_icd10->path(), "SELECT count(*) FROM icd10_codes"), 990);
    // A term holding a quote stays one phrase: it finds what the word finds.
    EXPECT_FALSE(s_icd10->search("\"broken", 10).matches.empty());
    // "%" and "_" are LIKE wildcards in the code-prefix step.
    EXPECT_EQ(s_icd10->search("%", 20).matches.size(), 20u);
    // The underscore stands for any one character, so the pattern fits both E10.9 and E11.9, and
    // code order puts E10.9 first.
    EXPECT_EQ(s_icd10->search("e1_.9", 20).matches.front().code, "E10.9");
}

TEST(CodeDatabaseFiles, DeletedFileIsRebuilt)
{
    QTemporaryDir dir;
    // Neither nested nor data exists yet, so the build must create the folders as well as the
    // file.
    const QString path = dir.filePath("nested/data/icd10.db");
    { ICD10Database first(path); }
    // The first object is already gone, so the second starts with the folder in place but no file.
    ASSERT_TRUE(QFile::remove(path));
    ICD10Database again(path);
    EXPECT_TRUE(again.is_ready());
    EXPECT_EQ(count_rows(path, "SELECT count(*) FROM icd10_codes"), 990);
}

// Age decides what happens to a leftover build file: the one dated an hour back is removed, while
// the one just written is kept.
TEST(CodeDatabaseFiles, AbandonedBuildFilesAreClearedAndNeverUsed)
{
    QTemporaryDir dir;
    const QString abandoned = dir.filePath("icd10.db.building-Ab12Cd");
    const QString recent = dir.filePath("icd10.db.building-Ef34Gh");
    for (const QString& path : {abandoned, recent}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half a database");
    }
    {
        // Opened without truncating, since only the modification time is to change; setFileTime
        // works on an open file.
        QFile old(abandoned);
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ICD10Database icd10(dir.filePath("icd10.db"));
    EXPECT_TRUE(icd10.is_ready());
    // The full count shows that the database was built anew and not taken from either leftover,
    // which hold only a line of text.
    EXPECT_EQ(count_rows(icd10.path(), "SELECT count(*) FROM icd10_codes"), 990);
    EXPECT_FALSE(QFile::exists(abandoned));
    // One that may still be another process's build in progress is left alone.
    EXPECT_TRUE(QFile::exists(recent));
}

// The same object lives through both losses, so the check has to happen when a question is asked
// and not only in the constructor.
TEST(CodeDatabaseFiles, FileLostOrDamagedInUseIsRebuiltBeforeTheNextAnswer)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("icd10.db");
    ICD10Database icd10(path);
    ASSERT_TRUE(icd10.is_ready());
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(icd10.get_code("E11.9").record->code, "E11.9");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file exists again and has a plausible size but no SQLite header, so checking that it
    // exists would not reveal the damage.
    file.write(QByteArray(8192, 'z'));
    // Closing writes out what QFile has buffered, so that the search meets the damaged bytes.
    file.close();
    const CodeSearchResult result = icd10.search("broken leg", 5);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.matches.size(), 5u);
    EXPECT_EQ(count_rows(path, "SELECT count(*) FROM icd10_codes"), 990);
}

TEST(CodeDatabaseFiles, DamagedOrHalfBuiltFilesAreRebuiltNotTrusted)
{
    QTemporaryDir dir;
    struct Damage {
        const char* name;
        QByteArray bytes;
    };
    // The cases fail at different depths. Plain text has no SQLite header. SQLite opens an empty
    // file as a database without tables, so only the missing table gives it away. The last has the
    // right first 16 bytes, with the length passed so that the closing zero byte is kept, and then
    // 84 filler bytes up to the 100 of a full header.
    const Damage damages[] = {
        {"garbage", QByteArray("this is not a database at all, just text\n").repeated(200)},
        {"empty file", QByteArray()},
        {"SQLite header only", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01')},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each round overwrites the database that the round before rebuilt, so every kind of
        // damage starts from a file in the usual place.
        const QString path = dir.filePath("hcpcs.db");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage.bytes);
        file.close();
        HCPCSDatabase hcpcs(path);
        EXPECT_TRUE(hcpcs.is_ready()) << hcpcs.error().toStdString();
        EXPECT_EQ(count_rows(path, "SELECT count(*) FROM hcpcs_codes"), 434);
    }
    // A file with the schema but no rows, as an interrupted build in place would leave.
    const QString half = dir.filePath("icd10.db");
    {
        SqliteConnection db(half, SqliteConnection::Mode::Create);
        ASSERT_TRUE(db.exec("CREATE TABLE icd10_codes (code TEXT PRIMARY KEY, description TEXT NOT NULL, category "
                            "TEXT, subcategory TEXT, chapter TEXT, is_billable INTEGER DEFAULT 1, keywords TEXT)"));
    }
    // The table exists and can be queried, so the missing rows are the only sign that the build
    // did not finish.
    ICD10Database icd10(half);
    EXPECT_TRUE(icd10.is_ready());
    EXPECT_EQ(count_rows(half, "SELECT count(*) FROM icd10_codes"), 990);
}

TEST(CodeDatabaseFiles, UnwritableFolderGivesAReasonAndKeepsAnswering)
{
    QTemporaryDir dir;
    // A plain file stands where the parent folder should be, so the folder cannot be created.
    // Unlike a permission bit, this also holds when the tests run as root.
    QFile blocker(dir.filePath("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ICD10Database icd10(dir.filePath("not-a-folder/icd10.db"));
    EXPECT_FALSE(icd10.is_ready());
    EXPECT_TRUE(icd10.error().contains("could not be built")) << icd10.error().toStdString();
    const CodeSearchResult result = icd10.search("fracture");
    // A failed search and one without matches both return an empty list; ok() is what tells them
    // apart.
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.matches.empty());
    EXPECT_FALSE(icd10.get_code("E11.9").ok());
}

TEST(CodeDatabaseFiles, DamagedFileThatCannotBeRebuiltIsReported)
{
    QTemporaryDir dir;
    // The database path names a folder: it exists but is no database, and cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath("icd10.db/inside"));
    // The folder has another inside it, so it cannot simply be removed or replaced by a file.
    ICD10Database icd10(dir.filePath("icd10.db"));
    EXPECT_FALSE(icd10.is_ready());
    // Something is present at the path, so the reason speaks of damage, while a path where no file
    // could be made gives "could not be built".
    EXPECT_TRUE(icd10.error().contains("damaged")) << icd10.error().toStdString();
    EXPECT_FALSE(icd10.search("leg").ok());
}

} // namespace
