// The coding answers of CMS1500Agent::process_message, one table of (message, fragments) per
// answer family, over code databases built in a temporary folder.

#include "assistant/CMS1500Agent.h"
#include "store/Database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// One question with what its answer must and must not hold. The default for absent lets a row
// leave it out.
struct AnswerCase {
    const char* message;
    std::vector<const char*> fragments;        // each must appear, in this order
    std::vector<const char*> absent = {};      // none may appear
};

// One agent and one folder serve the whole suite, so code databases built for one question are
// there for the next. The tests must therefore leave both as they found them.
class AgentAnswersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // The agent gets no Database, so there is no custom code list and no practice data behind
        // the shared answers. The folder has to exist first, because its path is passed on here.
        s_agent = new CMS1500Agent(nullptr, nullptr, s_dir->path());
    }
    static void TearDownTestSuite()
    {
        // The agent goes before the folder: QTemporaryDir removes its directory when destroyed,
        // and the agent may still have database files open in it.
        delete s_agent;
        delete s_dir;
    }

    // Asks each message and walks its fragments through the answer from left to right. The default
    // agent is evaluated at each call, so s_agent is read after SetUpTestSuite has set it. A test
    // with its own database passes its own agent instead.
    static void check(const std::vector<AnswerCase>& cases, CMS1500Agent& agent = *s_agent)
    {
        for (const AnswerCase& c : cases) {
            const QString answer = agent.process_message(QString::fromUtf8(c.message));
            int from = 0;
            for (const char* fragment : c.fragments) {
                // The search begins behind the start of the previous hit: a fragment found at 40
                // lets the next begin at 41 or later. The two may overlap, but they cannot swap
                // places.
                const int at = answer.indexOf(QString::fromUtf8(fragment), from);
                EXPECT_GE(at, 0) << "message: " << c.message << "\nmissing (in order): " << fragment
                                 << "\nanswer:\n" << answer.toStdString();
                // A missing fragment leaves the position where it was, so the fragments after it
                // are still checked and one gap does not report the rest as missing.
                if (at >= 0)
                    from = at + 1;
            }
            // Unwanted text is looked for in the whole answer, not just behind the last fragment
            // found.
            for (const char* fragment : c.absent)
                EXPECT_FALSE(answer.contains(QString::fromUtf8(fragment)))
                    << "message: " << c.message << "\nunexpected: " << fragment;
        }
    }

    static QTemporaryDir* s_dir;
    static CMS1500Agent* s_agent;
};

// Both pointers are null until SetUpTestSuite runs, so check() cannot be used before that.
QTemporaryDir* AgentAnswersTest::s_dir = nullptr;
CMS1500Agent* AgentAnswersTest::s_agent = nullptr;

// These answers are fixed texts that use no code table. Taking pieces from the beginning, the
// middle and the closing question of a text notices a section that is lost or moved without
// repeating all of it here.
TEST_F(AgentAnswersTest, GreetingHelpAndFixedTopics)
{
    check({
        {"hello", {"Hello! I'm your Veradesk Billing Assistant.\n\nI can help you with:\n- **Form Fields** - Explain",
                   "- **Billing Tips** - Best practices to avoid denials\n\nJust ask me about any box number"}},
        {"what can you do", {"I'm here to help you complete the CMS-1500 claim form correctly!",
                             "**What I can help with:**", "💊 **Diagnosis Codes (ICD-10)**",
                             "🏥 **Place of Service Codes**", "🔧 **Modifiers**", "**Denial Help**",
                             "Just type your question and I'll do my best to help!"}},
        {"npi", {"**National Provider Identifier (NPI)**", "Box 17b", "Box 24J", "Box 32a", "Box 33a",
                 "https://npiregistry.cms.hhs.gov/", "Is there a specific NPI field you need help with?"}},
        {"medicare", {"**Insurance Types (Box 1)**", "☐ **Medicare**", "☐ **Other**",
                      "Which insurance type do you need help with?"}},
        {"prior auth", {"**Prior Authorization (Box 23)**", "**Box 23**", "**Common Mistakes:**",
                        "Need help with a specific authorization issue?"}},
        {"clearinghouse", {"**837P Electronic Claims**", "835", "270/271", "276/277", "7-14 days",
                           "Need help with your 837P export?"}},
        {"tips", {"**CMS-1500 Best Practices**\n\n1. Always verify patient eligibility before the visit",
                  "12. For Medicare, always indicate if accepting assignment\n\n**Common Mistakes to Avoid:**",
                  "- Submitting after timely filing deadline\n\nWould you like details on any specific tip?"}},
    });
}

// The answer is put together from sections that a box may lack. Box 1a shows them in full order;
// box 24 has neither instructions nor a tip, so one is replaced by a notice and the other left
// out. The heading uses the box's own spelling: "24b" is answered as Box 24B, while "10b" stays
// Box 10b.
TEST_F(AgentAnswersTest, BoxAnswers)
{
    check({
        {"What goes in Box 1a?",
         {"**Box 1a: Insured's ID Number**\n\n📝 **What it is:**\n", "\n\n✏️ **How to fill it:**\n",
          "\n\n📏 **Format:** ", "\n\n📌 **Examples:**\n  - 1EG4TE5MK73", "\n\n**Common Errors:**\n  - ",
          "\n\n**Tip:** "},
         {"different payer than the one billed"}}, // the fourth error is not shown
        {"explain box 10", {"🔘 **Options:**\n  - **10A_EMPLOYMENT**: ", "  - **10C_OTHER**: "}},
        {"box 24", {"**Box 24: Service Line Information**", "No specific instructions available"}, {"**Tip:**"}},
        // Every sub-box of the form has its own answer.
        {"What goes in box 24b for POS 11?",
         {"**Box 24B: Place of Service**\n\n📝 **What it is:**\n", "✏️ **How to fill it:**\nEnter the CMS place"},
         {"No specific instructions available"}},
        {"What goes in Box 24J?", {"**Box 24J: Rendering Provider ID. #**", "10-digit NPI", "**Tip:**"},
         {"No specific instructions available"}},
        {"box 10b", {"**Box 10b: Is Patient's Condition Related To: Auto Accident?**", "two-letter state code"}},
        {"box 24k", {"**Box 24: Service Line Information**"}}, // no column K: the box itself
    });
}

// A code outside the table, such as 27, still gets the usual answer with "Unknown POS code" as its
// description. The general list appears when the message names no code.
TEST_F(AgentAnswersTest, PlaceOfServiceAnswers)
{
    check({
        {"What is POS 99?", {"**Place of Service Code 99**\n\n📍 **Description:** Other Place of Service",
                             "This code goes in **Box 24B**", "- **81** - Independent Laboratory"}},
        {"What is POS 27?", {"📍 **Description:** Unknown POS code"}},
        {"place of service", {"**Place of Service (POS) Codes**", "- **10** - Telehealth (in patient's home)",
                              "Ask me about any specific POS code for more details!"}},
    });
}

// A message is tried as a code first and as a search second. Modifier 25 has usage notes, while RC
// has none and must not show an empty heading. "On the same day" shows the price of that order:
// "on" is read as the modifier code ON, so the search for "bilateral" does not run and the general
// text is given.
TEST_F(AgentAnswersTest, ModifierAnswers)
{
    check({
        {"What is modifier 25?", {"**Modifier 25**\n\n**Description:** Significant",
                                  "**Category:** Evaluation and Management\n\n**When to Use:** ", "**Example:** ",
                                  "**Note:** ", "\n\n**Placement:** Modifiers go in Box 24D after the CPT/HCPCS code",
                                  "Need help with a different modifier?"}},
        {"what is modifier rc", {"**Modifier RC**\n\n**Description:** Right coronary artery",
                                 "**Category:** Anatomical/Laterality\n\n**Placement:**"},
         {"**When to Use:**"}},
        {"modifier for bilateral", {"**Modifiers matching \"bilateral\"**\n\n- **50** - Bilateral procedure",
                                    "Ask about any specific modifier for detailed usage information!"}},
        // Question words go before the search.
        {"What modifier for bilateral?", {"**Modifiers matching \"bilateral\"**\n\n- **50** - Bilateral procedure"}},
        {"What modifier for bilateral on the same day", {"**CPT/HCPCS Modifiers**"}},
        {"Which modifier goes with TC and 26?", {"**Modifier 26**\n\n**Description:** Professional component"}},
        {"modifier surgeon", {"**Modifiers matching \"surgeon\"**", "- **62** - Two surgeons",
                              "- **82** - Assistant surgeon (when qualified resident surgeon not available)"}},
    });
}

// Without a custom list the agent gives a category and no description. The range shown is the
// first three digits followed by xx, but these digits alone do not settle the category: 99213 and
// 99200 both print 992xx, yet the first is Evaluation & Management and the second Unknown
// Category.
TEST_F(AgentAnswersTest, CptAnswersWithoutCustomCodes)
{
    check({
        {"99213", {"**CPT Code: 99213**", "AMA license.",
                   "- This is an **Evaluation & Management (E/M)** code based on the 992xx range",
                   "**💡 TIP:** You can add your own CPT codes via **Form Setup → CPT Codes**.",
                   "- AMA CPT Lookup: https://www.ama-assn.org/", "**I can help you with:**",
                   "- CMS-1500 form field guidance"}},
        {"00100", {"**Anesthesia** code based on the 001xx range"}},
        {"99200", {"**Unknown Category** code based on the 992xx range"}},
        {"99500", {"**Home Services** code based on the 995xx range"}},
        {"cpt for knee injection", {"**Searching for: \"knee injection\"**\n\nCPT codes are proprietary",
                                    "**CPT Code Ranges by Category:**", "- **80047-89398** - Pathology/Lab",
                                    "- CMS Physician Fee Schedule: https://www.cms.gov/"},
         {"**From Your Custom Code List:**"}},
        {"cpt", {"**CPT Codes (Current Procedural Terminology)**", "**CPT Code Ranges I Can Identify:**",
                 "What can I help you find?"}, {"Tools →"}},
    });
}

TEST_F(AgentAnswersTest, CptAnswersFromTheCustomList)
{
    // The custom codes get a folder of their own, apart from the shared one. Declaration order
    // matters: the agent is destroyed before the database it points to, and the database before
    // its folder.
    QTemporaryDir data;
    Database database(data.path());
    database.add_custom_code("99213", "Office visit, established patient", "CPT", "E/M", 125.0);
    // The sparsest entry: the type in lower case must still count as CPT, the empty description
    // becomes "No description", and the lines for category and fee are dropped instead of being
    // shown empty.
    database.add_custom_code("99214", "", "cpt");
    // Fees are printed with two decimals, so 85.5 reads $85.50. This code is found through its
    // description, because "knee" is a search term and not a code.
    database.add_custom_code("20610", "Knee joint injection", "CPT", "", 85.5);
    // The code databases come from the shared folder, so this agent differs from s_agent in its
    // Database alone.
    CMS1500Agent agent(&database, nullptr, s_dir->path());
    // The custom entry replaces the range text that the same question, 99213, gets in the test
    // above.
    check({{"99213", {"**CPT Code: 99213** ✓ (From Your Custom List)\n\n**Description:** Office visit, established "
                      "patient\n- **Category:** E/M\n- **Default Fee:** $125.00\n\n- CPT codes go in **Box 24D**",
                      "**Need to update this code?** Go to **Form Setup → CPT Codes**"}},
           {"99214", {"**Description:** No description\n\n- CPT codes go in"}, {"**Category:**", "Default Fee"}},
           {"cpt code for knee", {"**From Your Custom Code List:**\n- **20610** - Knee joint injection ($85.50)\n\n"}}},
          agent);
}

// Covers the four ways an answer can go: a known code, a search with hits, a search without hits
// that repeats the term, and no term at all, which gives the overview of categories. The count of
// 6 for "wheelchair" depends on the code table, so a change to that data can change it.
TEST_F(AgentAnswersTest, HcpcsAnswers)
{
    check({
        {"E0601", {"**HCPCS Code: E0601**\n\n**Description:** Cont airway pressure device\n\n**Category:** Durable "
                   "Medical Equipment\n\nThis code goes in **Box 24D** of the CMS-1500."}},
        {"hcpcs code for wheelchair", {"**HCPCS Codes for \"wheelchair\"**\n\nFound 6 matching codes:\n\n- **K0001** - Standard wheelchair",
                                       "These codes go in **Box 24D** (Procedures/Services)."}},
        {"hcpcs code for zzzzqqq", {"I couldn't find HCPCS codes matching \"zzzzqqq\".", "**Common HCPCS Searches:**",
                                    "What supply, drug, or DME are you looking for?"}},
        {"hcpcs", {"**HCPCS Level II Codes**", "**HCPCS Code Categories:**", "- **V0000-V5999** - Vision and Hearing",
                   "**Common Codes:**", "What are you looking for?"}},
        // W is no HCPCS letter: the code is searched as a term.
        {"W9999 hcpcs", {"I couldn't find HCPCS codes matching \"w9999\"."}, {"**HCPCS Code: W9999"}},
    });
}

// A code in the message is looked up exactly, with lower case raised and a trailing question mark
// ignored; other messages become a search on the words that are left. For an unknown code the
// heading tells how the neighbours were found: E11.99 shortened by one character begins like
// E11.9, which has entries, while W1234 gets the codes next to it in order. The counts and first
// hits rest on the table's contents.
TEST_F(AgentAnswersTest, DiagnosisAnswers)
{
    check({
        {"E11.9", {"**ICD-10 Code: E11.9**\n\n**Description:** Type 2 diabetes mellitus without complications\n\n"
                   "**Category:** E11\n**Billable:** Yes ✓\n\nThis code goes in **Box 21** of the CMS-1500."}},
        // Codes with placeholders and seventh characters are looked up whole.
        {"what is S82.90XA", {"**ICD-10 Code: S82.90XA**\n\n**Description:** Unspecified fracture of unspecified "
                              "lower leg, initial encounter for closed fracture"}},
        {"S82.201a?", {"**ICD-10 Code: S82.201A**"}},
        {"icd-10 code for broken leg", {"**ICD-10 Codes for \"broken leg\"**\n\nFound 10 matching codes:\n\n✓ **S82.",
                                        "✓ = Billable code  ○ = Category/header code",
                                        "These codes go in **Box 21** (up to 12 codes, A-L)."}},
        {"what's the icd-10 for broken leg?", {"**ICD-10 Codes for \"broken leg\"**\n\nFound 10 matching codes:\n\n✓ **S82."},
         {"Z79.890"}},
        // Titles that hold every search word come first, and the count is what is listed.
        {"ICD-10 for type 2 diabetes", {"**ICD-10 Codes for \"type 2 diabetes\"**\n\nFound 10 matching codes:\n\n✓ **E11."},
         {"Type 1"}},
        {"diagnosis for zzqqxx", {"I couldn't find ICD-10 codes matching \"zzqqxx\".", "**Common Search Examples:**",
                                  "What condition are you trying to code?"}},
        {"diagnosis?", {"**ICD-10-CM Diagnosis Codes**", "- **S82.90XA** - Fracture of lower leg (unspecified)",
                        "**Box 21 Tips:**", "What diagnosis are you looking for?"}},
        // A code the table lacks is said to be missing, with the table's nearest codes.
        {"W1234", {"**ICD-10 Code: W1234**\n\nW1234 is not in my ICD-10 code table",
                   "**Nearest codes in the table (next to it in code order):**\n"}},
        {"E11.99", {"E11.99 is not in my ICD-10 code table", "(beginning E11.9):**\n✓ **E11.9** - Type 2"}},
        {"U07.1", {"**ICD-10 Code: U07.1**\n\nU07.1 is not in my ICD-10 code table", "**Nearest codes in the table"}},
    });
}

// The reason code has to be recognised with a separator: "co 16" becomes CO-16 and finds its
// entry. "co16" is kept as CO16, which matches no entry, so that message gets the general list of
// denial reasons.
TEST_F(AgentAnswersTest, DenialAnswers)
{
    check({
        {"Why was co 16 denied?", {"**Denial Code: CO-16**\n\n**Reason:** Claim/service lacks information needed for "
                                   "adjudication\n\n**Common Fixes:**", "- Review for duplicate claims\n\nWould you like"}},
        {"denied PR-2", {"**Denial Code: PR-2**", "**Reason:** Coinsurance amount"}},
        {"What does CO-16 mean?", {"**Denial Code: CO-16**\n\n**Reason:** Claim/service lacks information"}},
        {"denied co16", {"**Common Claim Denial Reasons**", "➡️ ", "often 90-365 days", "**Tips for Fewer Denials:**",
                         "5. ", "What denial are you dealing with?"}},
    });
}

// The fallback when no other handler claims the message. It searches the box and place of service
// texts, and the three signature boxes come in form order. With no hit the question is quoted back
// as typed, capital letter included.
TEST_F(AgentAnswersTest, GeneralKnowledgeSearch)
{
    check({
        {"signature", {"Here's what I found related to your question:\n\n**Box 12: Patient's or Authorized Person's "
                       "Signature**\n", "\n\n**Box 13: Insured's or Authorized Person's Signature**\n",
                       "\n\n**Box 31: Signature of Physician or Supplier**\n",
                       "\n\n\nWould you like more details on any of these?"}},
        {"office", {"**POS 11:** Office"}},
        {"What is medical necessity?", {"I'm not sure about \"What is medical necessity?\", but I can help with:",
                                         "- **Billing tips** - \"Tips for clean claims\"",
                                         "Could you rephrase your question, or ask about one of these topics?"}},
    });
}

// With no Database the agent must say so and name what it can still do, rather than answer with a
// count of zero.
TEST_F(AgentAnswersTest, PracticeQuestionsWithoutAStore)
{
    check({{"how many claims this month", {"**Database Not Connected**", "**What I CAN still help with:**",
                                            "Please try a code lookup instead, or ensure the database is connected."}}});
}

// Whatever is typed must produce some answer, and the code tables must survive it.
TEST_F(AgentAnswersTest, BadInputNeverBreaksAnAnswer)
{
    // The inputs cover blank text, very long text, quotes and SQL, operators of full-text queries
    // such as NEAR, * and ^, the wildcards % and _, characters outside ASCII, and format
    // placeholders. "broken leg " has 11 characters, so 9091 copies make 100001, which left() cuts
    // to 100000.
    const QString hostile[] = {
        "", "   \t\n ", QString(100000, QChar('a')), QString("broken leg ").repeated(9091).left(100000),
        "icd10 '; DROP TABLE icd10_codes; --", "diagnosis \"fracture", "diagnosis NEAR(leg fracture)",
        "hcpcs code for wheel* ^chair AND \"", "diagnosis 100% pain_", QString::fromUtf8("diagnosis 😀 fractüre 骨折"),
        QString::fromUtf8("box 2️⃣1"), "modifier %s %n %1", "cpt \"; DELETE FROM x", QString(100000, QChar('"')),
    };
    for (const QString& message : hostile) {
        const QString answer = s_agent->process_message(message);
        // Failure output shows the first 40 characters, as some messages are 100000 long.
        EXPECT_FALSE(answer.isEmpty()) << message.left(40).toStdString();
        // This is the text the agent gives when it cannot use its code database, so finding it
        // here would mean that the input was mistaken for a database failure.
        EXPECT_FALSE(answer.contains("code database is not available")) << message.left(40).toStdString();
    }
    // The same agent has handled all the inputs above, so a plain lookup now shows that its table
    // is still there and readable.
    EXPECT_TRUE(s_agent->process_message("E11.9").contains("Type 2 diabetes"));
}

// Uses a folder of its own, because the shared one already holds usable databases. The agent is
// built without complaint; the trouble shows up in the answer to a question that needs the codes.
TEST(AgentCodeDatabases, UnusableFolderIsReportedInTheAnswerAndRetried)
{
    QTemporaryDir dir;
    // A plain file takes the path where the agent expects a folder, so no database can be created
    // below it. This fails in the same way on any platform and needs no change of permissions.
    const QString blocked = dir.filePath("blocked");
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Closed at once, because some platforms refuse to remove a file that is still open, and the
    // test removes it later.
    blocker.close();
    CMS1500Agent agent(nullptr, nullptr, blocked);
    const QString answer = agent.process_message("code for broken leg");
    EXPECT_TRUE(answer.contains("The code database is not available")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("could not be built")) << answer.toStdString();
    // Answers that need no code database still work.
    EXPECT_TRUE(agent.process_message("What is POS 11?").contains("Office"));
    // Once the folder can be used, the next question builds the database.
    ASSERT_TRUE(QFile::remove(blocked));
    // The same agent is asked again, so a failed build must not be remembered as final.
    EXPECT_TRUE(agent.process_message("E11.9").contains("**ICD-10 Code: E11.9**"));
}

} // namespace
