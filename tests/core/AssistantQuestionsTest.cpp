// Questions a billing office asks, and the answer each must reach, through the whole assistant
// (routing and answer) over a small store: Walker's, Garcia's and O'Brien's claims of this month,
// and one of last year.

#include "assistant/CMS1500Agent.h"
#include "common/TimeStamp.h"
#include "store/Database.h"

#include "GuiApplication.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <vector>

namespace {

// Dates count back from the moment of the run, so the claims keep their age whenever the tests are
// run.
std::string days_ago(int days) { return TimeStamp::format(TimeStamp::now().addDays(-days)); }

// Builds one stored claim. The name must read "LAST, FIRST", because the last and first name boxes
// are cut from it: "WALKER, AMY" has its comma at 6, giving "WALKER", and the first name starts at
// 6 + 2 = 8, giving "AMY". Without ", " the first name would be cut at the wrong place. The
// templateId carries the patient's id as used in patients.json.
Json claim(const char* id, const char* patient_id, const char* name, int age_days, const char* charge,
           const char* provider, const char* referring)
{
    return Json{{"id", id},
                {"templateId", patient_id},
                {"name", name},
                {"createdAt", days_ago(age_days)},
                {"data",
                 {{"box2_patient_name", name},
                  {"box2_patient_last_name", std::string(name).substr(0, std::string(name).find(','))},
                  {"box2_patient_first_name", std::string(name).substr(std::string(name).find(", ") + 2)},
                  {"box28_total_charge", charge},
                  {"box33_billing_provider_name", provider},
                  {"box17_referring_provider_last_name", referring},
                  {"box21_a_icd", "E11.9"},
                  {"box24d_1_cpt_hcpcs", "99213"}}}};
}

struct Question {
    const char* message;
    std::vector<const char*> fragments; // each must appear, in this order
    // Fragments that must appear nowhere in the answer; empty by default, so a question can be
    // written with two members.
    std::vector<const char*> absent = {};
};

// One store and one agent serve the whole suite: they are built once, before the first test, and
// the tests only ask questions. The members are static pointers because the application object and
// the temporary folders must exist before the agent is made, and because teardown has to control
// the order of destruction.
class AssistantQuestionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensure_gui_application(); // the practice answers write PDF reports
        s_home = new QTemporaryDir;
        // The old value is copied before HOME is changed, so that teardown can put it back.
        s_old_home = new QByteArray(qgetenv("HOME"));
        qputenv("HOME", s_home->path().toUtf8()); // the reports the answers write land here
        s_data = new QTemporaryDir;
        const QDir dir(s_data->path());
        const Json patients = Json::array({Json{{"id", "p_walker"}, {"name", "WALKER, AMY"}, {"data", Json::object()}},
                                           Json{{"id", "p_garcia"}, {"name", "GARCIA, LUIS"}, {"data", Json::object()}},
                                           Json{{"id", "p_obrien"}, {"name", "O'BRIEN, PAT"}, {"data", Json::object()}}});
        // The ages are chosen around the report periods: 3 and 5 days fall within the last week, 8
        // days just outside it, and 400 days outside the practice reports but still within a
        // search by patient. An amount or count in the tests changes if any of these ages or
        // charges does.
        const Json claims = Json::array({
            claim("c1", "p_walker", "WALKER, AMY", 3, "257.50", "SPRINGFIELD FAMILY PRACTICE", "HOUSE"),
            claim("c2", "p_garcia", "GARCIA, LUIS", 5, "120.00", "RIVERSIDE CLINIC", "WILSON"),
            claim("c3", "p_obrien", "O'BRIEN, PAT", 8, "80.00", "SPRINGFIELD FAMILY PRACTICE", ""),
            claim("c4", "p_walker", "WALKER, AMY", 400, "99.00", "SPRINGFIELD FAMILY PRACTICE", "HOUSE"),
        });
        const Json postings = Json::array({Json{{"claim_id", "c1"}, {"type", "payment"}, {"date", days_ago(1)},
                                                {"amount", 150.0}, {"source", "ACME HEALTH"}}});
        store_test::write_file(dir.filePath("patients.json"), QByteArray::fromStdString(patients.dump(2)));
        store_test::write_file(dir.filePath("claims.json"), QByteArray::fromStdString(claims.dump(2)));
        store_test::write_file(dir.filePath("postings.json"), QByteArray::fromStdString(postings.dump(2)));
        // The three JSON files are written before the database is opened on their folder.
        s_database = new Database(s_data->path());
        s_codes = new QTemporaryDir;
        // The codes folder starts empty, so the codes the tests expect must come from somewhere
        // other than files placed there by the fixture.
        s_agent = new CMS1500Agent(s_database, nullptr, s_codes->path());
    }
    static void TearDownTestSuite()
    {
        // The agent was given the database pointer, so it goes first; the database goes before its
        // data folder, which the QTemporaryDir destructor removes from disk.
        delete s_agent;
        delete s_database;
        delete s_codes;
        delete s_data;
        // HOME is restored before the temporary home is deleted, so it does not name a removed
        // folder.
        qputenv("HOME", *s_old_home);
        delete s_old_home;
        delete s_home;
    }

    // Asks each question in turn and compares the answer text, case included. The expectations are
    // non-fatal, so one wrong answer does not hide the results of the later questions.
    static void check(const std::vector<Question>& questions)
    {
        for (const Question& q : questions) {
            const QString answer = s_agent->process_message(QString::fromUtf8(q.message));
            int from = 0;
            for (const char* fragment : q.fragments) {
                const int at = answer.indexOf(QString::fromUtf8(fragment), from);
                EXPECT_GE(at, 0) << "question: " << q.message << "\nmissing (in order): " << fragment
                                 << "\nanswer:\n" << answer.toStdString();
                // The next search starts one character past the start of this match: a match at 0
                // makes it start at 1. That enforces the order, though neighbouring fragments may
                // overlap. After a missing fragment the position stays where it was, so the
                // remaining ones are still looked for.
                if (at >= 0)
                    from = at + 1;
            }
            for (const char* fragment : q.absent)
                EXPECT_FALSE(answer.contains(QString::fromUtf8(fragment)))
                    << "question: " << q.message << "\nunexpected: " << fragment << "\nanswer:\n" << answer.toStdString();
        }
    }

    static QTemporaryDir* s_home;
    static QByteArray* s_old_home;
    static QTemporaryDir* s_data;
    static QTemporaryDir* s_codes;
    static Database* s_database;
    static CMS1500Agent* s_agent;
};

QTemporaryDir* AssistantQuestionsTest::s_home = nullptr;
QByteArray* AssistantQuestionsTest::s_old_home = nullptr;
QTemporaryDir* AssistantQuestionsTest::s_data = nullptr;
QTemporaryDir* AssistantQuestionsTest::s_codes = nullptr;
Database* AssistantQuestionsTest::s_database = nullptr;
CMS1500Agent* AssistantQuestionsTest::s_agent = nullptr;

// Used both ways: as the expected answer to a greeting and as the text that must be absent from
// other answers.
const char* const kGreeting = "Hello! I'm your Veradesk Billing Assistant.";

} // namespace

// Route words are whole words: nothing is a greeting, the 837P text or the tips because a
// route word hides inside another word.
TEST_F(AssistantQuestionsTest, WholeWordsReachTheirOwnAnswers)
{
    // The letters "hi" begin hip, high, history and hipaa, and "multiple" contains "tip". A real
    // "Hi" wins even when a question about a box follows it. The quoted search terms also show
    // which words are dropped: "history of falls" searches for "history falls", and "code" is left
    // out of "high blood pressure code".
    check({
        {"hi", {kGreeting}},
        {"Hi, what goes in Box 21?", {kGreeting}},
        {"hip fracture", {"**ICD-10 Codes for \"hip fracture\"**", "fracture"}, {kGreeting}},
        {"high blood pressure code", {"**ICD-10 Codes for \"high blood pressure\"**", "**I10** - Essential"}, {kGreeting}},
        {"history of falls", {"**ICD-10 Codes for \"history falls\"**", "**Z91.81** - History of falling"}, {kGreeting}},
        {"hipaa summary", {"**Claims Database Statistics**"}, {kGreeting}},
        {"supply code for oxygen", {"**HCPCS Codes for \"oxygen\"**", "Oxygen"}, {kGreeting}},
        {"What is medical necessity?", {"I'm not sure about \"What is medical necessity?\""}, {"**837P Electronic Claims**"}},
        {"multiple procedures", {"**Modifier 51:** Multiple procedures"}, {"**CMS-1500 Best Practices**"}},
        {"how do I report modifier 25", {"**Modifier 25**", "**When to Use:**"}, {"**Database Query Options**"}},
        {"What does CO-16 mean?", {"**Denial Code: CO-16**", "**Reason:** Claim/service lacks information"},
         {"I'm not sure"}},
        {"tips for clean claims", {"**CMS-1500 Best Practices**"}},
        {"What is POS?", {"**Place of Service (POS) Codes**"}},
    });
}

TEST_F(AssistantQuestionsTest, ACodeIsReadAsACode)
{
    // A code is recognised alone or inside a question, in either case. One with the right shape
    // but no entry in the table is reported as such, with near codes offered: E11.99 is shortened
    // to E11.9, which is found.
    check({
        {"U07.1", {"**ICD-10 Code: U07.1**", "U07.1 is not in my ICD-10 code table", "**Nearest codes in the table"}},
        {"what is e11.9?", {"**ICD-10 Code: E11.9**", "**Description:** Type 2 diabetes mellitus without complications"}},
        {"E11.99", {"E11.99 is not in my ICD-10 code table", "(beginning E11.9):**", "**E11.9**"}},
        {"what is S82.90XA", {"**ICD-10 Code: S82.90XA**"}},
    });
}

TEST_F(AssistantQuestionsTest, NamesAsPeopleWriteThem)
{
    // Apostrophes and hyphens belong to the name, while a closing question mark does not. Matching
    // ignores case, but the heading repeats the name as typed. Walker has two claims here because
    // the search has no date limit and so includes the one from 400 days ago.
    check({
        {"claims for patient named O'Brien", {"🔍 **Claims for Patient: O'Brien**", "Found **1** matching claims:",
                                              "**O'BRIEN, PAT**"},
         {"WALKER", "GARCIA"}},
        {"claims for patient Walker", {"🔍 **Claims for Patient: Walker**", "Found **2** matching claims:"}, {"GARCIA"}},
        {"Find claims for Walker?", {"🔍 **Claims for Patient: Walker**"}, {"Walker?"}},
        {"claims for Garcia", {"🔍 **Claims for Patient: Garcia**", "**GARCIA, LUIS**"}, {"I'm not sure"}},
        {"claims for patient named Smith-Jones", {"No claims found for patient matching **Smith-Jones**."}},
    });
}

TEST_F(AssistantQuestionsTest, SearchesWithoutQuestionWords)
{
    // Question words must not become search terms: "what's" may not appear in the answer, and
    // "broken leg" has to lead to the S82 codes rather than to an unrelated one.
    check({
        {"what's the icd-10 for broken leg?", {"**ICD-10 Codes for \"broken leg\"**", "✓ **S82."}, {"Z79.890", "what's"}},
        // Found as many as are listed; Type 2 titles first.
        {"ICD-10 for type 2 diabetes",
         {"**ICD-10 Codes for \"type 2 diabetes\"**\n\nFound 10 matching codes:\n\n✓ **E11.", "Type 2"}, {"Type 1"}},
        {"What modifier for bilateral?", {"**Modifiers matching \"bilateral\"**", "- **50** - Bilateral procedure"}},
    });
}

TEST_F(AssistantQuestionsTest, EverySubBoxHasItsAnswer)
{
    const char* const boxes[] = {"24A", "24B", "24C", "24D", "24E", "24F", "24G", "24H", "24I", "24J", "9a", "9b",
                                 "9c",  "9d",  "10a", "10b", "10c", "11a", "11b", "11c", "11d", "17a", "17b", "32a",
                                 "32b", "33a", "33b"};
    for (const char* box : boxes) {
        // The box is asked for in the same spelling the heading must use, so "24J" and "9a" check
        // the letter's case as well. The heading must open the answer, not merely occur in it.
        const QString answer = s_agent->process_message(QStringLiteral("What goes in Box %1?").arg(box));
        EXPECT_TRUE(answer.startsWith(QStringLiteral("**Box %1: ").arg(box))) << box << ":\n" << answer.toStdString();
        EXPECT_FALSE(answer.contains(QStringLiteral("I don't have specific information"))) << box;
    }
    // The answer must be that of the sub-box itself and not the general text for Box 24.
    check({{"What goes in Box 24J?", {"**Box 24J: Rendering Provider ID. #**", "NPI"},
            {"No specific instructions available", "**Box 24: Service Line Information**"}}});
}

TEST_F(AssistantQuestionsTest, PracticeQuestionsAsPeopleAskThem)
{
    // The reports leave out the claim from 400 days ago: three claims are counted, and Walker has
    // one claim of $257.50. Springfield's two claims give 257.50 + 80.00 = $337.50. The weekly
    // list holds the claims aged 3 and 5 days, not the one aged 8, whereas the patient search
    // finds both of Walker's.
    check({
        {"days in a/r", {"**Days in A/R Report**", "**Average Days in A/R:**"}},
        {"average charge", {"**Report: Average Charge per Visit**", "**Total Claims:** 3"}},
        {"top patients", {"**Report: Top Patients by Charges**", "1. **WALKER, AMY**: 1 claims, $257.50"}},
        {"charges by provider", {"**Report: Charges by Provider**", "- **SPRINGFIELD FAMILY PRACTICE**: 2 claims, $337.50"}},
        {"by referring", {"**Report: Charges by Referring Physician**", "- **HOUSE**: 1 claims, $257.50"}},
        {"claims for Walker", {"🔍 **Claims for Patient: Walker**", "Found **2** matching claims:"}},
        // The written words still reach their answers.
        {"charges by provider report", {"**Report: Charges by Provider**"}},
        {"claims this week", {"**Recent Claims (Last 7 Days)**", "Found **2** claims:"}},
        {"daily charges", {"**Daily Charges Summary (Last 30 Days)**"}},
    });
}
