/*
 * Produces reports as PDF files, extracts their text and compares it with stored golden files or
 * with expected lines. Claims pass from a JSON store through ReportRunner, which selects them and
 * runs a report by its dialog key, or go straight to ReportGenerator. Practice data and clock are
 * fixed, so the text depends on the code and the fixtures alone. Further tests cover file naming,
 * date ranges, failed writes, the reading of amounts and dates, and the code summaries. Running a
 * report alters the claims passed to it, so tests that run several build the claims afresh.
 */
#include "GuiApplication.h"
#include "PdfText.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerator.h"
#include "reports/ReportRunner.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

const QString kFixtures = QStringLiteral(VERADESK_FIXTURES "/reports");

Json fixture_store()
{
    QFile file(kFixtures + QStringLiteral("/store.json"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return Json::parse(bytes.constData(), bytes.constData() + bytes.size());
}

// A fixed moment, so ages, weeks and the generation line do not move with the calendar.
QDateTime fixed_now() { return QDateTime(QDate(2026, 3, 15), QTime(14, 7, 0)); }

// This is input to the golden texts: a change here calls for new golden files.
const Json kPractice = {{"name", "Springfield Family Practice"}, {"address", "900 N First St"},
                        {"city", "Springfield"}, {"state", "IL"}, {"zip", "62702"},
                        {"phone", "(217) 555-0199"}, {"email", "billing@example.test"}};

enum class Fixture { Store, Empty };

// The key is a borrowed pointer to a literal or a catalogue entry, while the golden name is put
// together at run time and so is owned.
struct GoldenCase {
    const char* key; // a dialog key
    Fixture fixture;
    std::string golden;
};

// Every report of the dialog over the fixture store, and two over no claims at all.
std::vector<GoldenCase> golden_cases()
{
    std::vector<GoldenCase> cases;
    // A report added to the catalogue is tested without a change here, but it fails until its
    // golden file, named after its file prefix, has been written.
    for (const auto& entry : ReportCatalogue::entries())
        cases.push_back({entry.key, Fixture::Store, std::string(entry.file_prefix) + ".txt"});
    cases.push_back({"Monthly Summary", Fixture::Empty, "Monthly_Summary_empty.txt"});
    cases.push_back({"Claim Accuracy Report", Fixture::Empty, "Claim_Accuracy_empty.txt"});
    return cases;
}

// A file that cannot be opened reads as empty text, so a missing golden file shows up as a
// difference.
QString read_text(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Compares a report's text with its golden file; VERADESK_UPDATE_GOLDEN=1 writes the file
// instead. On a difference the text is kept beside the build for a look.
void expect_golden(const QString& pdf, const QString& golden_name)
{
    const QString actual = pdf_text::text(pdf);
    const QString golden_path = kFixtures + QStringLiteral("/golden/") + golden_name;
    // What counts is that the variable is set, not its value: even 0 rewrites the files. The
    // function returns before comparing, so such a run says nothing about whether the reports are
    // right.
    if (qEnvironmentVariableIsSet("VERADESK_UPDATE_GOLDEN")) {
        QFile file(golden_path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(actual.toUtf8());
        return;
    }
    const QString expected = read_text(golden_path);
    if (actual != expected) {
        QFile dump(QStringLiteral(VERADESK_BINARY_DIR "/") + golden_name + QStringLiteral(".actual"));
        dump.open(QIODevice::WriteOnly | QIODevice::Truncate);
        dump.write(actual.toUtf8());
        // This failure does not end the test, so one run shows the differences of all the reports
        // it reaches.
        ADD_FAILURE() << golden_name.toStdString() << " differs; actual text in " << dump.fileName().toStdString();
    }
}

class ReportCatalogueTest : public ::testing::Test {
protected:
    // Qt needs a QGuiApplication before fonts can be used, and laying out a PDF uses fonts.
    void SetUp() override { ensure_gui_application(); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ReportCatalogueTest, EveryReportMatchesItsGoldenText)
{
    const Json store = fixture_store();
    for (const GoldenCase& c : golden_cases()) {
        SCOPED_TRACE(c.golden);
        const QString golden = QString::fromStdString(c.golden);
        // Built anew for each case and not const, because the run sanitizes the claims in place;
        // one report must not feed changed claims to the next.
        Json claims = c.fixture == Fixture::Store ? ReportRunner::claims_of_patients(store["patients"], store["claims"])
                                                  : Json::array();
        const QString path = m_dir.filePath(golden + QStringLiteral(".pdf"));
        // The empty cases still get the store's postings, so they also show what a report does
        // with postings whose claims are not among those passed.
        const ReportOutcome outcome =
            ReportRunner::run(QString::fromLatin1(c.key), claims, store["postings"], kPractice, path,
                              ReportRunner::date_range_text(std::nullopt, claims.size()), fixed_now());
        // Unlike a differing text, a report that could not be made ends the test here, since there
        // is no file to compare.
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        expect_golden(path, golden);
    }
}

TEST_F(ReportCatalogueTest, AssistantReportsMatchTheirGoldenText)
{
    const Json store = fixture_store();
    const ReportGenerator generator(kPractice, fixed_now());
    // The lambdas hold references to the store and the generator, which are declared earlier and
    // outlive them. Each takes the path as its argument, so the loop can name the PDF after the
    // golden file.
    const std::vector<std::pair<const char*, std::function<ReportOutcome(const QString&)>>> cases = {
        {"claims_list.txt",
         [&](const QString& path) {
             return generator.generate_claims_report(store["claims"], QStringLiteral("Patient Claims Report"),
                                                     QStringLiteral("Claims for patient: doe"), path);
         }},
        {"icd10.txt",
         [&](const QString& path) {
             return generator.generate_icd10_report(QStringLiteral("E11.9"), Json::array(), 6, path);
         }},
        {"statistics.txt",
         [&](const QString& path) {
             return generator.generate_statistics_report(Json{{"total_claims", 8}, {"total_patients", 2}},
                                                         store["claims"], path);
         }},
        {"grouped.txt",
         [&](const QString& path) {
             return generator.generate_grouped_report(
                 {{QStringLiteral("Current (0-30 days)"), Json{{"count", 2}, {"charges", 150.5}}},
                  {QStringLiteral("31-60 days"), Json{{"count", 1}, {"charges", 49.5}}}},
                 QStringLiteral("A/R Aging Report"), QStringLiteral("Aging Bucket"),
                 QStringLiteral("Accounts receivable by aging period"), path);
         }},
    };
    for (const auto& [golden, make] : cases) {
        SCOPED_TRACE(golden);
        const QString path = m_dir.filePath(QString::fromLatin1(golden) + QStringLiteral(".pdf"));
        const ReportOutcome outcome = make(path);
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        expect_golden(path, QString::fromLatin1(golden));
    }
}

// A title with a "/" ("A/R") still names a file in the reports folder, not a folder of its own.
TEST_F(ReportCatalogueTest, AGroupedReportWithoutAPathLandsInTheReportsFolder)
{
    const QByteArray home = qgetenv("HOME");
    // With no path given, the report goes to a folder below HOME, so HOME points at the temporary
    // folder for the length of the call.
    qputenv("HOME", m_dir.path().toUtf8());
    const ReportGenerator generator(kPractice, fixed_now());
    const ReportOutcome outcome = generator.generate_grouped_report(
        {{QStringLiteral("Current (0-30 days)"), Json{{"count", 1}, {"charges", 10.0}}}},
        QStringLiteral("A/R Aging Report"), QStringLiteral("Aging Bucket"), QString(), QString());
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would run with the wrong home.
    qputenv("HOME", home);
    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    const QFileInfo file(outcome.path);
    // absolutePath is the folder without the file name. Had the "/" of "A/R" been kept, the folder
    // would be one level deeper and this would fail.
    EXPECT_EQ(file.absolutePath(), QDir(m_dir.path()).filePath(QStringLiteral(".veradeskbilling/reports")));
    // The title is put in lower case, and its slash and spaces become underscores; what follows
    // the prefix is left open here.
    EXPECT_TRUE(file.fileName().startsWith(QStringLiteral("a_r_aging_report_"))) << file.fileName().toStdString();
    EXPECT_TRUE(file.exists());
}

// Report names go to the second: the assistant asked twice, or the dialog's button pressed twice,
// within one second must leave two reports, each whole.
TEST_F(ReportCatalogueTest, ReportsOfTheSameSecondAreKeptSideBySide)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", m_dir.path().toUtf8());
    // The fixed clock gives both reports the same second on every run, so the clash does not
    // depend on how fast the test is.
    const ReportGenerator generator(kPractice, fixed_now());
    const Json statistics{{"total_claims", 8}, {"total_patients", 2}};
    const ReportOutcome first = generator.generate_statistics_report(statistics, Json::array(), QString());
    const ReportOutcome second = generator.generate_statistics_report(statistics, Json::array(), QString());
    qputenv("HOME", home);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    const QString expected = QDir(m_dir.path()).filePath(QStringLiteral(".veradeskbilling/reports/statistics_") +
                                                          ReportFormat::file_stamp(fixed_now()));
    EXPECT_EQ(first.path, expected + QStringLiteral(".pdf"));
    // The number goes before the extension, so the second file is still a .pdf.
    EXPECT_EQ(second.path, expected + QStringLiteral("_2.pdf"));

    // The dialog's and the command line's way: one path asked for twice.
    const Json store = fixture_store();
    // An explicit path follows the same rule as a generated name: the file already there is kept.
    // A caller must therefore open outcome.path, which may differ from the path it asked for.
    const QString asked = m_dir.filePath(QStringLiteral("Monthly_Summary.pdf"));
    QStringList written;
    for (int i = 0; i < 2; ++i) {
        Json claims = ReportRunner::claims_of_patients(store["patients"], store["claims"]);
        const ReportOutcome outcome =
            ReportRunner::run(QStringLiteral("Monthly Summary"), claims, store["postings"], kPractice, asked,
                              ReportRunner::date_range_text(std::nullopt, claims.size()), fixed_now());
        ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
        written << outcome.path;
    }
    EXPECT_EQ(written, (QStringList{asked, m_dir.filePath(QStringLiteral("Monthly_Summary_2.pdf"))}));
    // A size above zero shows that the names returned belong to files with content, not to names
    // that were merely reserved.
    for (const QString& path : QStringList{first.path, second.path} + written)
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
}

TEST_F(ReportCatalogueTest, ClaimsOfPatientsFollowPatientOrderAndLeaveOutClaimsOfNoPatient)
{
    const Json store = fixture_store();
    const Json claims = ReportRunner::claims_of_patients(store["patients"], store["claims"]);
    std::vector<std::string> ids;
    for (const Json& claim : claims)
        ids.push_back(claim["id"].get<std::string>());
    // The claims come grouped by patient: 1, 3 and 6 stand before 2, 4, 5 and 7, although the ids
    // alone would sort otherwise.
    EXPECT_EQ(ids, (std::vector<std::string>{"record_aaaaaaaaaaa1", "record_aaaaaaaaaaa3", "record_aaaaaaaaaaa6",
                                             "record_aaaaaaaaaaa2", "record_aaaaaaaaaaa4", "record_aaaaaaaaaaa5",
                                             "record_aaaaaaaaaaa7"}));
    // A patient stored twice does not count its claims twice.
    Json patients = store["patients"];
    patients.push_back(patients[0]);
    EXPECT_EQ(ReportRunner::claims_of_patients(patients, store["claims"]).size(), 7u);
}

TEST_F(ReportCatalogueTest, DateRangeKeepsClaimsWhoseFirstServiceDateFallsInIt)
{
    const Json store = fixture_store();
    const Json claims = ReportRunner::claims_of_patients(store["patients"], store["claims"]);
    // Both ends belong to the range. A claim whose date cannot be read is left out, since it
    // cannot be shown to fall inside.
    const ReportRunner::Range range{QDate(2026, 1, 1), QDate(2026, 3, 7)};
    const Json kept = ReportRunner::claims_in_range(claims, range);
    std::vector<std::string> ids;
    for (const Json& claim : kept)
        ids.push_back(claim["id"].get<std::string>());
    // The form's spaced 03 07 26 is the last day in; 2026-01-15 and 03/01/2026 are in; 15.01.2026 is unreadable.
    EXPECT_EQ(ids, (std::vector<std::string>{"record_aaaaaaaaaaa1", "record_aaaaaaaaaaa3", "record_aaaaaaaaaaa7"}));
    EXPECT_EQ(ReportRunner::date_range_text(range, kept.size()),
              QStringLiteral("Dates of service 01/01/2026 – 03/07/2026 (3 claims)"));
    // Without a range the text speaks of all claims and gives the count passed in.
    EXPECT_EQ(ReportRunner::date_range_text(std::nullopt, 7), QStringLiteral("All Claims (7 total)"));
}

TEST_F(ReportCatalogueTest, AReportIntoAFolderThatCannotBeWrittenFailsWithoutAFile)
{
    Json claims = fixture_store()["claims"];
    // No folder can be created under /proc, not even by root, so the write fails whoever runs the
    // test.
    const QString path = QStringLiteral("/proc/1/no-such/Monthly_Summary.pdf");
    const ReportOutcome outcome = ReportRunner::run(QStringLiteral("Monthly Summary"), claims, Json::array(),
                                                    kPractice, path, QString(), fixed_now());
    EXPECT_FALSE(outcome.ok());
    EXPECT_FALSE(QFile::exists(path));
    // An unknown report name must fail by itself: the folder here is writable.
    EXPECT_FALSE(ReportRunner::run(QStringLiteral("No Such Report"), claims, Json::array(), kPractice,
                                   m_dir.filePath(QStringLiteral("x.pdf")), QString()).ok());
}

TEST(ReportFormatTest, AmountsAreReadOnceAndPrintedWithSeparators)
{
    // Text that is no amount counts as zero, and so does "nan", which common number parsers
    // accept. 1.005 must round up to 101 cents; as a binary double it lies slightly below 1.005,
    // and multiplying by 100 and rounding would give 100.
    const std::vector<std::pair<std::string, long long>> reads = {
        {"$1,250.00", 125000}, {"1250", 125000}, {"0.1", 10}, {" 45.50 ", 4550}, {"abc", 0},
        {"", 0},               {"nan", 0},       {"-5", -500}, {"1.005", 101}};
    for (const auto& [text, cents] : reads)
        EXPECT_EQ(ReportFormat::cents_or_zero(text), cents) << text;
    EXPECT_EQ(ReportFormat::amount(123450), QStringLiteral("$1,234.50"));
    EXPECT_EQ(ReportFormat::amount(100000000), QStringLiteral("$1,000,000.00"));
    EXPECT_EQ(ReportFormat::amount(5), QStringLiteral("$0.05"));
    // The minus sign stands after the dollar sign and takes no part in the grouping of digits, as
    // the last line shows with -1,234,567.89.
    EXPECT_EQ(ReportFormat::amount(-500), QStringLiteral("$-5.00"));
    EXPECT_EQ(ReportFormat::amount(-123456789), QStringLiteral("$-1,234,567.89"));
}

TEST(ReportFormatTest, ServiceDatesTakeTheThreeShapesOnly)
{
    // Month first with slashes or dashes, or year first with dashes. Single digits are accepted,
    // but 01/15-2026 mixes separators, and 02/30/2026 has the right shape without being a day of
    // the calendar.
    const std::vector<std::pair<std::string, QDate>> reads = {
        {"01/15/2026", QDate(2026, 1, 15)}, {"2026-01-15", QDate(2026, 1, 15)}, {"1-5-2026", QDate(2026, 1, 5)},
        {"15.01.2026", QDate()},            {"02/30/2026", QDate()},            {"01/15-2026", QDate()},
        {"", QDate()}};
    // A null QDate stands for "not readable" in the table; value_or turns an empty result into the
    // same value, so one comparison covers both kinds of row.
    for (const auto& [text, date] : reads)
        EXPECT_EQ(ReportFormat::service_date(text).value_or(QDate()), date) << text;
    EXPECT_EQ(ReportFormat::generated_date_time(QDateTime(QDate(2026, 3, 5), QTime(14, 7))),
              QStringLiteral("March 05, 2026 at 02:07 PM"));
    EXPECT_EQ(ReportFormat::created_date("2026-03-05T14:07:09.123456"), QStringLiteral("03/05/2026"));
    // Text that is no date is cut to its first ten characters instead of being dropped.
    EXPECT_EQ(ReportFormat::created_date("garbage-and-more"), QStringLiteral("garbage-an"));
}

TEST_F(ReportCatalogueTest, PracticeHeaderShowsOnlyTheLinesItHas)
{
    struct Case {
        Json practice;
        QStringList expected;   // whole lines
        QStringList absent;     // texts nowhere on the page
    };
    // Without a name the header falls back to "Medical Practice". Missing parts must take their
    // separators with them: city and zip give "Springfield, 62702", and address and state give "1
    // Main | IL". The name with & and angle brackets must be printed literally, not read as
    // markup.
    const std::vector<Case> cases = {
        {Json::object(), {QStringLiteral("Medical Practice")}, {QStringLiteral("|"), QStringLiteral("Phone:")}},
        {Json{{"city", "Springfield"}, {"zip", "62702"}}, {QStringLiteral("Springfield, 62702")}, {QStringLiteral("|")}},
        {Json{{"name", "A & B <Clinic>"}, {"address", "1 Main"}, {"state", "IL"}, {"fax", "555-1"}, {"domain", "ab.test"}},
         {QStringLiteral("A & B <Clinic>"), QStringLiteral("ab.test"), QStringLiteral("1 Main | IL"), QStringLiteral("Fax: 555-1")},
         {QStringLiteral("Medical Practice"), QStringLiteral("Phone:")}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const ReportGenerator generator(cases[i].practice, fixed_now());
        const QString path = m_dir.filePath(QStringLiteral("header%1.pdf").arg(i));
        ASSERT_TRUE(generator.generate_claims_report(Json::array(), QStringLiteral("Title"), QString(), path).ok());
        const QStringList lines = pdf_text::text(path).split(QLatin1Char('\n'));
        // Expected texts must match a whole line, so a stray separator at either end fails; absent
        // texts are searched for across the page.
        for (const QString& line : cases[i].expected)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
        const QString all = lines.join(QLatin1Char('\n'));
        for (const QString& text : cases[i].absent)
            EXPECT_FALSE(all.contains(text)) << text.toStdString();
        // No claims were passed, so the report must say so instead of ending after its header.
        EXPECT_TRUE(lines.contains(QStringLiteral("No records found matching the criteria.")));
    }
}

TEST_F(ReportCatalogueTest, DetailRowsReadAmountsOnceAndKeepTextThatIsNoAmount)
{
    // Three states of the charge: no data at all, text that is no amount, and an amount with a
    // thousands separator.
    Json claims = Json::array({Json{{"name", "No data at all"}},
                               Json{{"name", "Letters"}, {"data", {{"box28_total_charge", "abc"}}}},
                               Json{{"name", "Thousands"}, {"data", {{"box28_total_charge", "1,250"}}}}});
    const QString path = m_dir.filePath(QStringLiteral("detail.pdf"));
    ASSERT_TRUE(ReportRunner::run(QStringLiteral("Authorization Tracking"), claims, Json::array(), Json::object(),
                                  path, QString(), fixed_now())
                    .ok());
    const QStringList lines = pdf_text::text(path).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("1 No data at all $0.00")));
    // cents_or_zero would turn "abc" into zero, so the row has to tell unreadable text from a
    // missing charge: the first is printed as it stands, the second as $0.00.
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Letters abc")));
    EXPECT_TRUE(lines.contains(QStringLiteral("3 Thousands $1,250.00")));
    // This claim came in without data; the run has given it an empty object, which shows that the
    // caller's array is changed.
    EXPECT_TRUE(claims[0]["data"].is_object()); // sanitized in place
}

TEST(ReportGeneratorTest, CodeSummariesListEachCodeOnceAndReadTheFormsBox21AsOneCode)
{
    Json claims = fixture_store()["claims"];
    // Sanitizing comes first because it turns the values into text, the form in which the
    // summaries are then read.
    ReportGenerator::_sanitize_claims(claims);
    // The form's Box 21 rows are split into a left and a right cell.
    EXPECT_EQ(ReportGenerator::_extract_diagnoses(claims[0]), QStringLiteral("E11.9, I10, Z79.4"));
    EXPECT_EQ(ReportGenerator::_extract_procedures(claims[0]), QStringLiteral("99214, 83036, J1100"));
    // The code with spaces around it equals the first one once trimmed, so it is listed once; with
    // no procedure keys the result is N/A, not an empty string.
    const Json twice = {{"data", {{"box21_diagnosis_1", "E11.9"}, {"dx_code", " E11.9 "}, {"diag_2", "I10"}}}};
    EXPECT_EQ(ReportGenerator::_extract_diagnoses(twice), QStringLiteral("E11.9, I10"));
    EXPECT_EQ(ReportGenerator::_extract_procedures(twice), QStringLiteral("N/A"));
    // Keys the bridge knows count by their box: a pointer, a date or an NPI is no code.
    const Json underscore = {{"data",
                              {{"_24_1_a_dos_from", "03/07/26"}, {"_24_1_d_cpt", "99213"}, {"_24_1_e_dx_pointer", "A"},
                               {"_24_1_j_rendering_npi", "1467503129"}, {"_21_diagnosis_a", "J06.9"}}}};
    // Five keys hold values but only the CPT one is a procedure. The pointer key has "dx" in its
    // name, yet its "A" must not turn up among the diagnoses either.
    EXPECT_EQ(ReportGenerator::_extract_procedures(underscore), QStringLiteral("99213"));
    EXPECT_EQ(ReportGenerator::_extract_diagnoses(underscore), QStringLiteral("J06.9"));
    // Keys it does not know count by their names, as before.
    const Json unknown = {{"data", {{"my_24_proc", "97110"}, {"other_dx_code", "M54.5"}}}};
    EXPECT_EQ(ReportGenerator::_extract_procedures(unknown), QStringLiteral("97110"));
    EXPECT_EQ(ReportGenerator::_extract_diagnoses(unknown), QStringLiteral("M54.5"));

    // Null becomes an empty string, and numbers and booleans become their text, at the claim's top
    // level as well as inside data. Code that later reads these fields as strings would otherwise
    // throw on the wrong JSON type.
    Json odd = Json::array({Json{{"name", nullptr}, {"data", {{"n", 5}, {"b", true}, {"z", nullptr}}}}});
    ReportGenerator::_sanitize_claims(odd);
    EXPECT_EQ(odd[0]["name"], "");
    EXPECT_EQ(odd[0]["data"]["n"], "5");
    EXPECT_EQ(odd[0]["data"]["b"], "true");
    EXPECT_EQ(odd[0]["data"]["z"], "");
}
