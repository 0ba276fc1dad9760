// The assistant's answers about the practice's own claims and postings, over a small store whose
// claims are saved the way the claim form saves them (form ids, Box 21 rows in two cells).

#include "assistant/CMS1500Agent.h"
#include "assistant/answers/DatabasePracticeData.h"
#include "assistant/answers/PracticeData.h"
#include "assistant/answers/PracticeDataAnswers.h"
#include "common/TimeStamp.h"
#include "store/Database.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <stdexcept>

namespace {

// Each call parses the file again, so a test can change its copy without touching anyone else's. A
// missing or broken file makes the parse throw, and the test stops there instead of running on an
// empty claim.
Json form_saved_data()
{
    std::ifstream in(std::string(VERADESK_FIXTURES) + "/claim_form_saved.json");
    return Json::parse(in);
}

// One clock for the whole fixture, so that a claim and its payment a day later are a whole day apart.
std::string days_ago(int days)
{
    // Being static, the moment is taken at the first call and kept for the rest of the run. Stamps
    // made in different helpers therefore differ by exact multiples of a day: days_ago(1) is 24
    // hours after days_ago(2), however long the tests take in between.
    static const QDateTime now = TimeStamp::now();
    return TimeStamp::format(now.addDays(-days));
}

// A: the fixture as the form saved it, 2 days old: DOE, JANE A at SPRINGFIELD FAMILY PRACTICE,
//    $208.25 in Box 28, lines 99214 $150.00 (mod 25), 83036 $45.50, J1100 $12.75 (2 units, mod JZ),
//    Box 21 E11 | 9, I10, Z79 | 4, plan BLUE CROSS BLUE SHIELD - PPO.
// B: 40 days old, O'BRIEN <JR>, no billing provider, no plan but Medicare ticked, no Box 28 so the
//    lines count: 99214 $100.00 (2.7 units), 83036 $50.50, J1100 no charge.
// C: 400 days old: outside every 365-day answer.
// The form's Box 24A "from" cells of every line set to the day `days` ago: claims age by their
// first date of service.
void served(Json& claim, int days)
{
    const QDate day = TimeStamp::now().date().addDays(-days);
    // The spaces are part of the value: the form keeps month, day and year of a date in one field,
    // spread over its three cells. 24 March 2026 becomes "   03     24     26", with a two-digit
    // year.
    const std::string cells = day.toString(QStringLiteral("   MM     dd     yy")).toStdString();
    // All six lines are set, including those without a charge, so that no date left over from the
    // saved form can become the claim's first date of service.
    for (int line = 1; line <= 6; ++line)
        claim["data"]["page1_0_24a_" + std::to_string(line) + "_dates_of_service_from_mm_dd_yy"] = cells;
}

// Builds the three claims described above, in the order A, B, C. Other tests pick them by
// position, [0] for A and [2] for C, so a new claim belongs at the end, and the totals expected
// below would have to change with it.
Json store_claims()
{
    Json a = {{"id", "record_a"}, {"templateId", "template_doe"}, {"name", "DOE, JANE A"},
              {"createdAt", days_ago(2)}, {"data", form_saved_data()}};
    // A deep copy: B starts as A with all its boxes, and whatever is not overwritten below stays
    // the same, such as the codes, the diagnoses, the modifiers and the service facility.
    Json b = a;
    b["id"] = "record_b";
    b["templateId"] = "template_obrien";
    b["name"] = "O'BRIEN <JR>, PAT";
    b["createdAt"] = days_ago(40);
    Json& d = b["data"];
    d["page1_0_2_patient_s_name_last_first_middle_initial"] = "O'BRIEN <JR>, PAT";
    for (const char* key : {"page1_0_33_billing_provider_info_line1", "page1_0_33_billing_provider_info_line2",
                            "page1_0_33_billing_provider_info_line3", "page1_0_11c_insureds_insurance_plan_name",
                            "page1_0_1_group_health_plan", "page1_0_28_total_charges_dollars",
                            "page1_0_28_total_charges_cents", "page1_0_24f_3_charges_dollars",
                            "page1_0_24f_3_charges_cents"})
        d[key] = "";
    d["page1_0_1_medicare"] = "X";
    d["page1_0_24f_1_charges_dollars"] = "100";
    d["page1_0_24f_2_charges_dollars"] = "50";
    // A fraction on purpose: the units report must count 2 here, so 99214 comes to 1 + 2 = 3 units
    // over two claims.
    d["page1_0_24g_1_days_or_units"] = "2.7";
    Json c = a;
    // C keeps A's name, patient and charges. A search by code or an aging report that has no time
    // limit therefore shows a second $208.25 claim for the same patient.
    c["id"] = "record_c";
    c["createdAt"] = days_ago(400);
    // The dates are set after the copies are made, each claim getting the same age as its
    // createdAt stamp. An answer then puts a claim in the same window whichever of the two dates
    // it goes by.
    served(a, 2);
    served(b, 40);
    served(c, 400);
    return Json::array({a, b, c});
}

// The ids are the templateId values of the claims: A and C belong to the first patient, B to the
// second. That is why the statistics count two patients for three claims.
Json store_patients()
{
    return Json::array({Json{{"id", "template_doe"}, {"name", "DOE, JANE A"}, {"data", Json::object()}},
                        Json{{"id", "template_obrien"}, {"name", "O'BRIEN <JR>, PAT"}, {"data", Json::object()}}});
}

// One payment on A and one denial on B. The payment takes 50.00 plus the 10.00 adjustment off A's
// balance, 208.25 - 60.00 = 148.25. The denial leaves B's 150.50 open, and its will_appeal flag
// makes it the one pending appeal in the denial report.
Json store_postings()
{
    return Json::array(
        {Json{{"id", "p1"}, {"claim_id", "record_a"}, {"type", "payment"}, {"date", days_ago(1)}, {"amount", 50.0},
              {"contractual_adj", 10.0}, {"source", "ERA"}},
         Json{{"id", "p2"}, {"claim_id", "record_b"}, {"type", "denial"}, {"date", days_ago(5)}, {"amount", 25.0},
              {"denial_code", "CO-16"}, {"will_appeal", true}}});
}

// Gives each test a home folder and a data folder of its own. Reports are written below HOME, so
// without the redirection a test run would leave them in the real home of whoever runs it.
// GoogleTest makes a new fixture object for each test, so neither folder carries anything over.
class PracticeDataAnswersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reports lay out text, which needs the font machinery of a GUI application.
        static int argc = 1;
        // QGuiApplication keeps a reference to argc and the argv pointer for as long as it lives,
        // so these must be static and outlast SetUp. The name is a writable array because argv
        // takes char*, not const char*.
        static char name[] = "core_tests";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process. The first test creates it and later ones
        // find it; it is left alive on purpose, since deleting it would take the font machinery
        // from the tests that follow.
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        // The old value is saved before it is replaced, so that TearDown can put it back for other
        // tests in the same process.
        m_old_home = qgetenv("HOME");
        qputenv("HOME", m_home.path().toUtf8());
    }
    void TearDown() override { qputenv("HOME", m_old_home); }

    // A store in a fresh folder holding the given lists.
    std::unique_ptr<Database> make_store(const Json& patients, const Json& claims, const Json& postings)
    {
        // The folder belongs to the fixture, so a second call within one test overwrites the files
        // of the first. A test that needs two stores at once has to bring another folder for one
        // of them.
        const QDir dir(m_data.path());
        store_test::write_file(dir.filePath("patients.json"), QByteArray::fromStdString(patients.dump(2)));
        store_test::write_file(dir.filePath("claims.json"), QByteArray::fromStdString(claims.dump(2)));
        store_test::write_file(dir.filePath("postings.json"), QByteArray::fromStdString(postings.dump(2)));
        // The lists are on disk before the store is opened on the folder, so it starts from these
        // files and not from an empty folder.
        return std::make_unique<Database>(m_data.path());
    }

    // Where reports must land once SetUp has redirected HOME. Tests compare it with the start of a
    // report's path, to show that nothing was written elsewhere.
    QString reports_dir() const { return QDir(m_home.path()).filePath(".veradeskbilling/reports"); }

    QTemporaryDir m_home;
    QTemporaryDir m_data;
    QByteArray m_old_home;
};

// One answer together with the path of the report it wrote; the path is empty when the answer
// wrote none.
struct Asked {
    QString text;
    QString report;
};

// Asks one question through a new reader and a new answers object, so a report path can come from
// this question alone. What has to survive between questions is tested separately, with objects
// that are kept.
Asked ask(Database& store, const char* message)
{
    DatabasePracticeData data(store, nullptr);
    PracticeDataAnswers answers(data);
    const QString typed = QString::fromUtf8(message);
    // The lower-case text serves to recognise the question, the typed text to take names and codes
    // from: "O'Brien" comes back in the answer with its capitals. Braces evaluate from left to
    // right, so the answer has run before its report path is read; a call with parentheses would
    // not promise that order.
    return {answers.answer(typed.toLower().trimmed(), typed), answers.last_report_path()};
}

// Ends the text of an answer whose report was written. Tests that compare whole answers add it to
// the expected text, so a missing or doubled note fails them.
const char* const kReportNote = "\n\n**Report Generated!**\nClick VIEW or Download above.";

} // namespace

// Checks the choice of topic by itself, without store or reports. Several messages fit more than
// one topic, so the order of the tests decides: "charges by referring physician" must not end up
// under provider, and "monthly trend report" must not be taken for a list of claims. A new topic
// placed too early shows up here as a changed row.
TEST(PracticeDataDispatch, PicksTheFirstTestThatHolds)
{
    struct Case {
        const char* message;
        const char* topic;
    };
    const Case cases[] = {
        {"claims statistics", "statistics"},
        {"patient summary", "statistics"},
        {"daily summary", "statistics"},
        {"How many claims this month?", "statistics"},
        {"charges by provider report", "provider"},
        {"cpt report", "cpt"},
        {"payer report", "payer"},
        {"diagnosis report", "diagnosis"},
        {"pos report", "place_of_service"},
        {"charges by referring physician", "referring"},
        {"facility report", "facility"},
        {"patients report", "patient_summary"},
        {"top patients", "top_patients"},
        {"monthly trend report", "monthly"},
        {"modifier usage", "modifiers"},
        {"units report", "units"},
        {"charge per visit", "average_charge"},
        {"charges by date range", "weekly"},
        {"daily charges report", "daily"},
        {"a/r aging report", "ar_aging"},
        {"generate a payment report", "payments"},
        {"show me the payment report", "options"},
        {"denial report", "denials"},
        {"write-off report", "write_offs"},
        {"collection report", "collections"},
        {"days in a/r", "days_in_ar"},
        {"claims this week", "recent_claims"},
        {"latest claims", "recent_claims"},
        {"claims from last month", "options"},
        {"claims with s82.90xa", "diagnosis_claims"},
        {"claims with icd code", "diagnosis_claims"},
        {"claims with 99213", "procedure_claims"},
        {"claims with procedure code", "procedure_claims"},
        // An ICD-10 look-alike is tested before HCPCS codes: J1100 reads as a diagnosis code.
        {"claims with j1100", "diagnosis_claims"},
        {"find claims for Jane Doe?", "patient_claims"},
        {"anything else", "options"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.message);
        // Compares the characters; a plain comparison of two C strings would compare their
        // addresses.
        EXPECT_STREQ(PracticeDataAnswers::topic(typed.toLower(), typed), c.topic) << c.message;
    }
}

// Each grouped answer is compared in full, so names, order, counts and amounts are all fixed.
// Claims A and B make up the figures; C is too old for these answers and would show at once as a
// third claim.
TEST_F(PracticeDataAnswersTest, GroupedAnswersReadFormSavedClaimsAndWriteReports)
{
    const auto store = make_store(store_patients(), store_claims(), store_postings());
    struct Case {
        const char* message;
        QString text; // the whole answer, report note included
    };
    // How the sums come about: 99214 is 150.00 + 100.00 and 83036 is 45.50 + 50.50. For a
    // diagnosis, each claim's share is rounded to cents before adding, 69.42 + 50.17 = 119.59,
    // where adding first would give 119.58. The six services are three lines on two claims, and
    // the average is 358.75 / 2 = 179.375, shown as 179.38.
    const Case cases[] = {
        {"charges by provider report",
         "**Report: Charges by Provider**\n\n- **SPRINGFIELD FAMILY PRACTICE**: 1 claims, $208.25\n"
         "- **Unknown Provider**: 1 claims, $150.50"},
        {"payer report",
         "**Report: Charges by Payer**\n\n- **BLUE CROSS BLUE SHIELD - PPO**: 1 claims, $208.25\n"
         "- **Medicare**: 1 claims, $150.50"},
        {"cpt report",
         "**Report: Charges by CPT Code**\n\n- **99214**: 2 uses, $250.00\n- **83036**: 2 uses, $96.00\n"
         "- **J1100**: 2 uses, $12.75"},
        // Three slots share each claim's total: 208.25 / 3 and 150.50 / 3.
        {"diagnosis report",
         "**Report: Charges by Diagnosis**\n\n- **E11.9**: 2 occurrences, $119.59\n"
         "- **I10**: 2 occurrences, $119.59\n- **Z79.4**: 2 occurrences, $119.59"},
        {"pos report", "**Report: Charges by Place of Service**\n\n- **Office**: 6 services, $358.75"},
        {"modifier usage", "**Report: Modifier Usage**\n\n- **25**: 2 uses, $250.00\n- **JZ**: 2 uses, $12.75"},
        // 2.7 units count 2.
        {"units report",
         "**Report: Units of Service**\n\n- **J1100**: 4 total units, 2 claims, avg 2.0 units\n"
         "- **99214**: 3 total units, 2 claims, avg 1.5 units\n- **83036**: 2 total units, 2 claims, avg 1.0 units"},
        {"average charge",
         "**Report: Average Charge per Visit**\n\n**Overall Average:** $179.38 per visit\n**Total Claims:** 2\n"
         "**Total Charges:** $358.75\n\n**By Provider:**\n"
         "- **SPRINGFIELD FAMILY PRACTICE**: $208.25 avg (1 visits)\n- **Unknown Provider**: $150.50 avg (1 visits)"},
        {"facility report",
         "**Report: Charges by Service Facility**\n\n- **SPRINGFIELD MEDICAL CLINIC**: 2 claims, $358.75"},
    };
    for (const Case& c : cases) {
        const Asked asked = ask(*store, c.message);
        EXPECT_EQ(asked.text, c.text + kReportNote) << c.message;
        // Two separate checks: the path lies under the redirected home, and a file really exists
        // there. A path alone would not show that the report was written.
        EXPECT_TRUE(asked.report.startsWith(reports_dir())) << c.message << " " << asked.report.toStdString();
        EXPECT_TRUE(QFile::exists(asked.report)) << c.message;
    }
}

// Unlike the grouped answers, a search by code has no time limit unless the question names one.
// E11.9 therefore finds all three claims, "in the last 3 months" leaves out C, and "last month"
// leaves just A, because B is 40 days old.
TEST_F(PracticeDataAnswersTest, ClaimListsFindFormSavedClaimsByCodePatientAndDate)
{
    const auto store = make_store(store_patients(), store_claims(), store_postings());
    struct Case {
        const char* message;
        const char* opening; // the answer begins so
        bool report;
    };
    // "Jane Doe" is expected to find nothing although "DOE, JANE A" is stored, since the stored
    // name has the surname first. The statistics row shows the windows side by side: 3 claims in
    // all, 2 within 90 days, 1 within 30.
    const Case cases[] = {
        // Box 21 holds E11 | 9 on the form: found whole, and without its dot.
        {"claims with E11.9", "🔍 **Claims with ICD-10: E11.9**\n\nFound **3** matching claims:\n\n1. **DOE, JANE A** - ", true},
        {"claims with e119 in the last 3 months", "🔍 **Claims with ICD-10: E119** (last 3 months)\n\nFound **2** matching", true},
        {"claims with Z79.4 last month", "🔍 **Claims with ICD-10: Z79.4** (last 1 months)\n\nFound **1** matching", true},
        {"claims with diagnosis E11.65", "No claims found with ICD-10 code **E11.65**.", false},
        {"claims with 83036 in the last 3 months", "🔍 **Claims with Procedure: 83036** (last 3 months)\n\nFound **2**", true},
        {"claims with 99999", "No claims found with procedure code **99999**.", false},
        // A name keeps its apostrophe and loses the closing question mark.
        {"claims for o'brien", "🔍 **Claims for Patient: o'brien**\n\nFound **1** matching claims:\n\n1. **O'BRIEN <JR>, PAT** - ", true},
        {"claims for patient named O'Brien", "🔍 **Claims for Patient: O'Brien**\n\nFound **1** matching claims:", true},
        {"find claims for Jane Doe?", "No claims found for patient matching **Jane Doe**.", false},
        {"claims this week", "**Recent Claims (Last 7 Days)**\n\nFound **1** claims:", true},
        {"recent claims in the last 90 days", "**Recent Claims (Last 90 Days)**\n\nFound **2** claims:", true},
        {"How many claims this month?",
         "**Claims Database Statistics**\n\n**Overview:**\n- Total Claims: **3**\n- Total Patients: **2**\n"
         "- Claims (Last 30 Days): **1**\n- Claims (Last 90 Days): **2**\n\n**Recent Claims (Last 30 Days):**\n"
         "- DOE, JANE A (",
         true},
        {"claims from last month", "**Database Query Options**", false},
    };
    for (const Case& c : cases) {
        const Asked asked = ask(*store, c.message);
        // Just the beginning is compared, because the rest of a list holds dates that change with
        // the day of the run.
        EXPECT_TRUE(asked.text.startsWith(QString::fromUtf8(c.opening))) << c.message << "\n" << asked.text.toStdString();
        // An answer without a report has an empty path, for which QFile::exists is false, so one
        // comparison covers both outcomes.
        EXPECT_EQ(QFile::exists(asked.report), c.report) << c.message;
    }
}

// Covers the answers that depend on postings as well as claims. The expected amounts follow from
// the two postings of the fixture and from the ages of the three claims.
TEST_F(PracticeDataAnswersTest, PostingAndReceivablesAnswers)
{
    const auto store = make_store(store_patients(), store_claims(), store_postings());
    // The word "generate" matters: "show me the payment report" leads to the list of options
    // instead, as the dispatch test shows.
    const Asked payments = ask(*store, "generate the payment report");
    EXPECT_EQ(payments.text, QString("**Payment Report (Last 90 Days)**\n\n**Total Payments:** $50.00\n"
                                     "**Total Adjustments:** $10.00\n**Payment Count:** 1\n\n**By Payment Source:**\n"
                                     "- **ERA:** 1 payments, $50.00") +
                                 kReportNote);
    const Asked denials = ask(*store, "denial report");
    EXPECT_TRUE(denials.text.startsWith("**Denial Report (Last 90 Days)**\n\n**Total Denied Amount:** $25.00\n"
                                        "**Denial Count:** 1\n**Pending Appeals:** 1\n\n**By Denial Code:**\n"
                                        "- **CO-16:** 1 denials, $25.00"))
        << denials.text.toStdString();
    // No posting in the store concerns collections, so this is the case of an answer that finds
    // nothing to report: it says so and writes no file.
    const Asked none = ask(*store, "collection report");
    EXPECT_EQ(none.text, QString("**Collection Report**\n\nNo accounts currently in collections.\n\n"
                                 "*Use the Payment Posting feature to track collection status.*"));
    EXPECT_TRUE(none.report.isEmpty());

    // A: $208.25 less $60.00 posted, 2 days old; B: $150.50, 40 days old; C: 400 days old.
    const Asked aging = ask(*store, "a/r aging report");
    // The total is 148.25 + 150.50 + 208.25 = 507.00. C counts here although it is 400 days old,
    // because an unpaid claim stays receivable however old it is. Empty buckets are listed with
    // zeros. Comparing as std::string makes a failure print readable text.
    EXPECT_EQ(aging.text.toStdString(), (QString("**Report: A/R Aging**\n\n**Total A/R:** $507.00\n**Open Claims:** 3\n\n"
                                  "**Aging Buckets:**\n- **Current (0-30 days):** 1 claims, $148.25\n"
                                  "- **31-60 days:** 1 claims, $150.50\n- **61-90 days:** 0 claims, $0.00\n"
                                  "- **91-120 days:** 0 claims, $0.00\n- **Over 120 days:** 1 claims, $208.25") +
                              kReportNote).toStdString());
    // The average comes from A, the one claim with a payment: its stamp is two days old and the
    // payment's one day old, which gives 1.0. The single clock in days_ago keeps this a whole day.
    const Asked days = ask(*store, "days in a/r");
    EXPECT_TRUE(days.text.contains("**Average Days in A/R:** 1.0 days\n\n**Current A/R Balance:** $507.00"))
        << days.text.toStdString();
    EXPECT_TRUE(days.text.endsWith("Your days in A/R is within best practice range!"));
}

// With nothing stored, each answer has its own sentence, and none of those in the table may write
// a report. "recent claims" names 30 days, the period used when the question gives none.
TEST_F(PracticeDataAnswersTest, AnEmptyStoreSaysSoAndWritesNoReport)
{
    const auto store = make_store(Json::array(), Json::array(), Json::array());
    struct Case {
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {"charges by provider report", "No claims found in the database to generate a provider report."},
        {"cpt report", "No claims found in the database to generate a CPT report."},
        {"top patients", "No claims found in the database."},
        {"modifier usage", "No claims found in the database."},
        {"daily charges report", "No claims found in the database."},
        {"recent claims", "No claims found in the last 30 days."},
        {"claims with E11.9", "No claims found with ICD-10 code **E11.9**."},
        {"generate payment report",
         "**Report: Payment**\n\nNo payments recorded in the last 90 days.\n\n"
         "*Use the Payment Posting feature to record payments from EOBs/ERAs.*"},
    };
    for (const Case& c : cases) {
        const Asked asked = ask(*store, c.message);
        EXPECT_EQ(asked.text, QString::fromUtf8(c.text)) << c.message;
        EXPECT_TRUE(asked.report.isEmpty()) << c.message;
    }
    // Just the closing tip is compared for the two receivables answers; it appears here because no
    // payments have been recorded.
    const Asked aging = ask(*store, "aging report");
    EXPECT_TRUE(aging.text.endsWith(
        "\n\n*Tip: Use the Payment Posting feature to track payments and see accurate A/R data.*"));
    EXPECT_TRUE(ask(*store, "days in ar").text.endsWith("*Record payments using the Payment Posting feature to track Days in A/R.*"));
}

// Claims stored outside an answer's window are named instead of "no claims in the database".
TEST_F(PracticeDataAnswersTest, AnswersWithNoClaimInTheirWindowNameTheWindow)
{
    // The store holds C alone, which is 400 days old and so lies outside even the longest window
    // asked about here.
    const auto store = make_store(store_patients(), Json::array({store_claims()[2]}), Json::array());
    // The windows differ between these answers, so the loop leaves the number of days open and
    // checks the text around it. The two comparisons after it fix the number for a 365-day and a
    // 30-day answer.
    for (const char* message : {"top patients", "charges by provider", "average charge", "daily charges"}) {
        const Asked asked = ask(*store, message);
        EXPECT_TRUE(asked.text.startsWith(QStringLiteral("No claims found in the last ")) &&
                    asked.text.endsWith(QStringLiteral(" days (1 older claims are stored).")))
            << message << ": " << asked.text.toStdString();
        EXPECT_TRUE(asked.report.isEmpty()) << message;
    }
    EXPECT_EQ(ask(*store, "top patients").text,
              QStringLiteral("No claims found in the last 365 days (1 older claims are stored)."));
    EXPECT_EQ(ask(*store, "recent claims").text,
              QStringLiteral("No claims found in the last 30 days (1 older claims are stored)."));
}

// A failure to write the report must not cost the user the answer. The figures still come first,
// followed by a line with the reason, and the note that announces a report is missing.
TEST_F(PracticeDataAnswersTest, AReportThatCannotBeWrittenLeavesTheAnswer)
{
    const auto store = make_store(store_patients(), store_claims(), store_postings());
    // A file where the reports folder's parent should be.
    store_test::write_file(QDir(m_home.path()).filePath(".veradeskbilling"), "not a folder");
    // With a plain file at that path, the reports folder cannot be created below it. The store is
    // not affected, because its data lies in the other temporary folder.
    const Asked provider = ask(*store, "charges by provider report");
    EXPECT_TRUE(provider.text.startsWith("**Report: Charges by Provider**\n\n- **SPRINGFIELD FAMILY PRACTICE**"));
    EXPECT_TRUE(provider.text.contains("\nCould not generate PDF: ")) << provider.text.toStdString();
    EXPECT_FALSE(provider.text.contains("Report Generated"));
    EXPECT_TRUE(ask(*store, "statistics").text.contains("\nCould not generate PDF report: "));
    const Asked list = ask(*store, "claims with E11.9");
    // Claim lists add no line about the failure: the text ends with the last claim listed, which
    // is C. The first ten characters of its stamp are the date, as 2026-03-24 in
    // 2026-03-24T14:05:09.
    EXPECT_TRUE(list.text.endsWith("- " + QString::fromStdString(days_ago(400)).left(10)));
    EXPECT_TRUE(list.report.isEmpty());
}

// Goes through the agent instead of the answers object, to show that it passes such questions on.
// The agent lives on between messages, so it also has to keep the last report's path for the VIEW
// and DOWNLOAD actions.
TEST_F(PracticeDataAnswersTest, TheAgentRoutesPracticeQuestionsHereAndKeepsTheReportPath)
{
    const auto store = make_store(store_patients(), store_claims(), store_postings());
    CMS1500Agent agent(store.get(), nullptr, m_data.path());
    EXPECT_TRUE(agent.process_message("Charges by provider report").startsWith("**Report: Charges by Provider**"));
    const QString report = agent.last_report_path();
    EXPECT_TRUE(QFile::exists(report));
    // Answers that write no report leave the path as it was.
    agent.process_message("collection report");
    // The collection answer writes no report. If the agent took over its empty path, the report
    // made before could no longer be opened.
    EXPECT_EQ(agent.last_report_path(), report);
}

namespace {

// Practice data whose every read fails, as a store on a vanished disk would.
class FailingPracticeData final : public PracticeData {
public:
    void visit_recent_claims(int, const std::function<void(const Json&)>&) override { fail(); }
    Json query_recent_claims(int) override { fail(); }
    Json query_by_icd10(const std::string&, int) override { fail(); }
    Json query_by_cpt(const std::string&, int) override { fail(); }
    Json query_by_patient_name(const std::string&) override { fail(); }
    Json get_claim_statistics() override { fail(); }
    Json get_all_postings(const std::string&, int) override { fail(); }
    Json get_ar_aging_data() override { fail(); }
    double get_days_in_ar() override { fail(); }
    Json practice_details() override { fail(); }

private:
    // Declared noreturn so that the overrides above need no return statement although they promise
    // a value. The tests look for this exact message at the end of each answer.
    [[noreturn]] static void fail() { throw std::runtime_error("the data folder is gone"); }
};

} // namespace

// An exception from a read must not escape from answer(): it becomes one line made of the answer's
// own opening and the exception's message. No store or home folder is needed, as the read fails
// before there is anything to report.
TEST(PracticeDataFailures, AFailedReadGivesTheAnswersOwnErrorLine)
{
    FailingPracticeData data;
    struct Case {
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {"charges by provider report", "❌ Error generating provider report: the data folder is gone"},
        {"top patients", "❌ Error generating top patients report: the data folder is gone"},
        {"statistics", "❌ Error retrieving statistics: the data folder is gone"},
        {"recent claims", "❌ Error retrieving claims: the data folder is gone"},
        {"claims with E11.9", "❌ Error searching claims: the data folder is gone"},
        {"a/r aging report", "❌ Error generating A/R aging report: the data folder is gone"},
        {"generate payment report", "❌ Error generating payment report: the data folder is gone"},
        {"days in a/r", "❌ Error generating days in A/R report: the data folder is gone"},
    };
    for (const Case& c : cases) {
        PracticeDataAnswers answers(data);
        const QString typed = QString::fromUtf8(c.message);
        EXPECT_EQ(answers.answer(typed.toLower(), typed), QString::fromUtf8(c.text)) << c.message;
        EXPECT_TRUE(answers.last_report_path().isEmpty());
    }
}

namespace {

// Makes `path` look rewritten a few seconds later, as another program's save would.
void touch_later(const QString& path)
{
    // A rewrite right after the previous save could carry the same modification time on a file
    // system with coarse stamps. Setting it five seconds ahead makes the change certain to show.
    // Qt sets the time on an open file only, and ReadWrite opens it without cutting off its
    // contents.
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
}

// Takes the claim by value, so the caller's claim stays as it was. Replacing the first line of Box
// 33 is enough to give the claim a group of its own in the provider report, which makes it easy to
// recognise.
Json with_provider(Json claim, const char* provider)
{
    claim["data"]["page1_0_33_billing_provider_info_line1"] = provider;
    return claim;
}

} // namespace

// One data reader kept across changes of the store, as the chat page keeps it: each answer sees
// the claims and postings as they are now, whoever changed them.
TEST_F(PracticeDataAnswersTest, AnswersFollowEveryChangeOfTheStore)
{
    const auto store = make_store(store_patients(), store_claims(), store_postings());
    // These two objects live through the whole test, unlike those in ask(). Anything the reader
    // remembers from an earlier question is still there for the next one, which is what the test
    // is about.
    DatabasePracticeData data(*store, nullptr);
    PracticeDataAnswers answers(data);
    auto answer = [&](const char* message) {
        const QString typed = QString::fromUtf8(message);
        return answers.answer(typed.toLower(), typed).toStdString();
    };
    const QString claims_file = QDir(m_data.path()).filePath("claims.json");
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* message;
        const char* shows;
        const char* gone; // shown before the change; nullptr when nothing goes
    };
    const auto unchanged = [] {};
    // The rows run in order on one store and build on each other. 83036 is found on 4 claims once
    // one is added to the first three, and on 3 once B is deleted. Moving or removing a row
    // changes what the later ones must find.
    const Case cases[] = {
        {"claim added through the store",
         [&] { store->add_record(with_provider(store_claims()[0], "NEW CLINIC")); }, "charges by provider report",
         "- **NEW CLINIC**: 1 claims, $208.25", nullptr},
        {"the added claim in a claim list", unchanged, "claims with 83036", "Found **4** matching claims", nullptr},
        {"claim changed through the store",
         [&] { store->update_record("record_a", {{"data", with_provider(store_claims()[0], "RENAMED PRACTICE")["data"]}}); },
         "charges by provider report", "- **RENAMED PRACTICE**: 1 claims, $208.25", "SPRINGFIELD FAMILY PRACTICE"},
        {"claim deleted through the store", [&] { store->delete_record("record_b"); }, "charges by provider report",
         "RENAMED PRACTICE", "Unknown Provider"},
        {"the deletion in a claim list", unchanged, "claims with 83036", "Found **3** matching claims", nullptr},
        {"claims.json rewritten by another program",
         [&] {
             // Starts again from the original three claims, so this write also drops the claim
             // added earlier and brings B back. The payment row at the end needs B to be there.
             Json claims = store_claims();
             claims[0] = with_provider(claims[0], "WRITTEN ELSEWHERE");
             store_test::write_file(claims_file, QByteArray::fromStdString(claims.dump(2)));
             touch_later(claims_file);
         },
         "charges by provider report", "- **WRITTEN ELSEWHERE**: 1 claims, $208.25", "RENAMED PRACTICE"},
        {"the claim deleted before is back from the rewritten file", unchanged, "charges by provider report",
         "- **Unknown Provider**: 1 claims", nullptr},
        // B ($150.50, 40 days old) paid in full.
        {"payment posted through the store",
         [&] {
             // 150.50 is B's whole total, so its balance falls to zero and it leaves the 31-60 day
             // bucket: the count goes to 0 along with the amount. The claims do not change here,
             // so a reader that watched claims alone would miss it.
             store->append_postings(Json::array({Json{{"claim_id", "record_b"}, {"type", "payment"},
                                                      {"date", days_ago(1)}, {"amount", 150.5}}}));
         },
         "a/r aging report", "- **31-60 days:** 0 claims, $0.00", "- **31-60 days:** 1 claims"},
    };
    for (const Case& c : cases) {
        // Asking before the change has two uses: it proves that the text was really there to
        // disappear, and it lets the reader load the old state first, so that a stale answer would
        // be caught afterwards.
        if (c.gone)
            ASSERT_NE(answer(c.message).find(c.gone), std::string::npos) << c.change << ": not there before";
        c.apply();
        const std::string text = answer(c.message);
        EXPECT_NE(text.find(c.shows), std::string::npos) << c.change << "\n" << text;
        if (c.gone)
            EXPECT_EQ(text.find(c.gone), std::string::npos) << c.change << "\n" << text;
    }
}

// A claim imported with box keys and the same claim typed on the form answer alike.
TEST_F(PracticeDataAnswersTest, ImportedAndFormSavedClaimsAnswerAlike)
{
    // The same claim as A under the other key scheme: box keys with whole values, where the form
    // has separate cells for dollars and cents or for the two parts of a diagnosis code.
    Json imported = {{"id", "record_a"}, {"templateId", "template_doe"}, {"name", "DOE, JANE A"},
                     {"createdAt", days_ago(2)}};
    Json& d = imported["data"];
    d = {{"box2_patient_last_name", "DOE"}, {"box2_patient_first_name", "JANE"},
         {"box24a_dos_from_1", TimeStamp::now().date().addDays(-2).toString(QStringLiteral("MM/dd/yyyy")).toStdString()},
         {"box11c_insurance_plan_name", "BLUE CROSS BLUE SHIELD - PPO"}, {"box21_a_icd", "E11.9"},
         {"box21_b_icd", "I10"}, {"box21_c_icd", "Z79.4"}, {"box28_total_charge", "208.25"},
         {"box32_service_facility_name", "SPRINGFIELD MEDICAL CLINIC"},
         {"box33_billing_provider_name", "SPRINGFIELD FAMILY PRACTICE"}};
    // The columns are procedure code, charge, units and first modifier, read by index below. The
    // empty modifier of 83036 must count as no modifier, or the modifier answer would differ from
    // the form's.
    const char* const lines[][5] = {{"99214", "150.00", "1", "25", ""}, {"83036", "45.50", "1", "", ""},
                                    {"J1100", "12.75", "2", "JZ", ""}};
    // The box keys count lines from 1 and the array from 0, hence n - 1.
    for (int n = 1; n <= 3; ++n) {
        const std::string line = std::to_string(n);
        // 11 is the standard place-of-service code for an office, which the answers show as
        // "Office".
        d["box24b_" + line + "_pos"] = "11";
        d["box24d_" + line + "_cpt_hcpcs"] = lines[n - 1][0];
        d["box24f_" + line + "_charges"] = lines[n - 1][1];
        d["box24g_" + line + "_units"] = lines[n - 1][2];
        d["box24d_" + line + "_modifier_a"] = lines[n - 1][3];
    }
    const Json form_saved = store_claims()[0];
    // A second folder is needed because make_store writes into the fixture's own. It is declared
    // before the store that uses it, so the store is destroyed first and the folder removed after
    // it.
    QTemporaryDir imported_dir;
    store_test::write_file(QDir(imported_dir.path()).filePath("claims.json"),
                           QByteArray::fromStdString(Json::array({imported}).dump(2)));
    Database imported_store(imported_dir.path());
    const auto form_store = make_store(store_patients(), Json::array({form_saved}), Json::array());
    for (const char* message : {"charges by provider report", "payer report", "cpt report", "diagnosis report",
                                "pos report", "modifier usage", "units report", "facility report", "patients report",
                                "average charge", "a/r aging report", "claims with E11.9", "claims with 83036"}) {
        const Asked from_form = ask(*form_store, message);
        const Asked from_import = ask(imported_store, message);
        // The whole text is compared, report note included, so both sides must also agree on
        // whether a report was written.
        EXPECT_EQ(from_import.text.toStdString(), from_form.text.toStdString()) << message;
        // Two stores that both find nothing would agree as well; this makes sure that the answers
        // being compared have content.
        EXPECT_FALSE(from_form.text.startsWith("No claims")) << message;
    }
}
