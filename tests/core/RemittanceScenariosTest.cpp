// A month of remittances as payers answer claims, each scenario over a small store saved as the
// form saves claims: the 835s written for it are posted, then posted all again, and every claim
// must show the expected paid / adjusted / patient open / insurance open and status both times,
// with the books balanced.
#include "StoreTestSupport.h"
#include "CliRun.h"
#include "billing/BillingOverview.h"
#include "billing/ClaimIndex.h"
#include "billing/ClaimStatusRule.h"
#include "billing/ClaimStatuses.h"
#include "billing/Ledger.h"
#include "billing/ManualPayment.h"
#include "billing/RemittanceMatcher.h"
#include "billing/RemittancePoster.h"
#include "common/TimeStamp.h"
#include "store/Database.h"
#include "x12/Era835Reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace store_test;

namespace {

// One service line in whole dollars. The date must keep its fixed MM/DD/YY layout, as form_claim
// cuts it by position.
struct Line {
    const char* date; // MM/DD/YY
    const char* procedure;
    const char* modifier;
    int dollars;
};

// A claim as "Save as New Record" stores it: form ids, Box 24A dates in the form's cells,
// dollars and cents in their own cells.
Json form_claim(const std::string& id, const std::string& patient, const std::string& account,
                const std::vector<Line>& lines)
{
    // Neither a status nor a claim_number is stored with the claim. Any status seen later must
    // therefore come from posting, and a payment can find the claim only by its Box 26 account or
    // by its visit.
    Json data = Json::object();
    data["page1_0_2_patient_s_name_last_first_middle_initial"] = patient;
    data["page1_0_11c_insureds_insurance_plan_name"] = "MEDICARE PART B";
    int total = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The form numbers its service lines from 1, the vector from 0.
        const std::string n = std::to_string(i + 1);
        const QString date = QString::fromLatin1(lines[i].date);
        // "03/02/26" is cut at positions 0, 3 and 6 and becomes "   03     02     26", the padded
        // text that the reader has to turn back into a date.
        data["page1_0_24a_" + n + "_dates_of_service_from_mm_dd_yy"] =
            QStringLiteral("   %1     %2     %3").arg(date.mid(0, 2), date.mid(3, 2), date.mid(6, 2)).toStdString();
        data["page1_0_24d_" + n + "_procedures_services_or_supplies_cpt_hcpcs"] = lines[i].procedure;
        data["page1_0_24d_" + n + "_procedures_services_or_supplies_modifier_box1"] = lines[i].modifier;
        data["page1_0_24f_" + n + "_charges_dollars"] = std::to_string(lines[i].dollars);
        data["page1_0_24f_" + n + "_charges_cents"] = "00";
        total += lines[i].dollars;
    }
    data["page1_0_26_patient_s_account_no"] = account;
    // Box 28 is the sum of the lines, as in 300 + 200 = 500 for the "part" claim. The charge in a
    // scenario's CLP has to agree with it unless the payment covers only some of the lines, as in
    // the split scenario.
    data["page1_0_28_total_charges_dollars"] = std::to_string(total);
    data["page1_0_28_total_charges_cents"] = "00";
    // The template id is derived from the claim id; the manual payment test relies on this when it
    // names its patient "template_hand".
    return Json{{"id", id}, {"templateId", "template_" + id}, {"name", patient}, {"data", data}};
}

// One 835 transaction: BPR02 and BPR16, the trace, the payer, its claim payments and PLB.
std::string remittance(const std::string& trace, const std::string& bpr_amount, const std::string& body,
                       const std::string& plb = std::string())
{
    // The BPR amount is written as given and not worked out here. For a transaction that
    // reconciles, the caller must pass the claim payments less the PLB amounts: 100 - (-4.37) - 50
    // = 54.37.
    return "ISA*00*          *00*          *ZZ*PAYER          *ZZ*PRACTICE       *260401*0800*^*00501*000000001*0*P*:~"
           "GS*HP*PAYER*PRACTICE*20260401*0800*1*X*005010X221A1~ST*835*0001~"
           "BPR*I*" + bpr_amount + "*C*ACH*CCP*01*011000015*DA*1*1234567890**01*021000021*DA*2*20260331~"
           "TRN*1*" + trace + "*1234567890~DTM*405*20260401~N1*PR*REGIONAL MEDICARE~N1*PE*CEDAR CLINIC*XX*1122334455~LX*1~" +
           body + plb + "SE*30*0001~GE*1*1~IEA*1*000000001~";
}

std::string clp(const std::string& clp01, const char* status, const char* charge, const char* paid,
                const std::string& patient_last, const std::string& patient_first, const std::string& pcn)
{
    // Only the CLP and the patient's NM1 are written. Callers append the CAS, SVC and DTM segments
    // directly after the claim they belong to, since position alone ties them to it. The patient
    // responsibility element after the paid amount is left empty, so the patient's share can come
    // only from the PR adjustments.
    return "CLP*" + clp01 + "*" + status + "*" + charge + "*" + paid + "**MB*" + pcn + "~NM1*QC*1*" + patient_last +
           "*" + patient_first + "****MI*X1~";
}

// Amounts are in dollars. For each claim the four figures add up to its billed total, for instance
// 320 + 100 + 80 + 0 = 500, and a new entry must keep to that or the balance check cannot hold.
struct Expected {
    const char* claim;
    double paid, adjusted, patient_open, insurance_open;
    const char* status;
};

// The files are posted in the order listed, which matters where a later one reverses or completes
// an earlier one.
struct Scenario {
    const char* name;
    std::vector<Json> claims;
    std::vector<std::string> files;
    std::vector<Expected> expected;
};

std::string fixture(const char* name)
{
    return read_file(QStringLiteral(VERADESK_FIXTURES "/era/") + QLatin1String(name)).toStdString();
}

// In the crossover scenario Medicare pays 64 with CO 20 and PR 16, and the second payer then pays
// 16 with OA-23 for 84. That 84 only restates what the first payer settled, so it must not be
// added to the adjustments: the result is 80 paid and 20 adjusted out of 100. In the denial, the
// CO-50 for 200 is likewise no write-off; the whole 200 stays open with the insurance.
std::vector<Scenario> scenarios()
{
    // Shared by the scenarios that need just one plain line of 100. In the split scenario the
    // claim bills 150 + 100. The first file settles 120 + 30 and the second 80 + 10 with 10 left
    // to the patient, giving 200 paid, 40 adjusted and 10 open. The third file bills 90 for a
    // procedure the claim does not have, so its 50 must not appear in those totals.
    const Line visit = {"03/02/26", "99213", "", 100};
    return {
        {"full payment",
         {form_claim("full", "ADAMS, RUTH", "ACCT-100", {visit})},
         {remittance("EFT100", "80", clp("ACCT-100", "1", "100", "80", "ADAMS", "RUTH", "P100") + "CAS*CO*45*20~")},
         {{"full", 80, 20, 0, 0, "Paid"}}},
        {"partial with CO-45 and PR-1/2/3",
         {form_claim("part", "BAKER, OTTO", "ACCT-200", {{"03/03/26", "99214", "25", 300}, {"03/03/26", "93000", "", 200}})},
         {remittance("EFT200", "320",
                     clp("ACCT-200", "1", "500", "320", "BAKER", "OTTO", "P200") +
                         "CAS*CO*45*100~CAS*PR*1*30**2*30~CAS*PR*3*20~")},
         {{"part", 320, 100, 80, 0, "Patient Balance"}}},
        {"deductible only: nothing paid, CO-45 45.00, PR-1 130.00",
         {form_claim("deduct", "CHEN, MAY", "ACCT-300", {{"03/04/26", "99203", "", 175}})},
         {remittance("EFT300", "0", clp("ACCT-300", "1", "175", "0", "CHEN", "MAY", "P300") + "CAS*CO*45*45~CAS*PR*1*130~")},
         {{"deduct", 0, 45, 130, 0, "Patient Balance"}}},
        {"denial with MOA and RARC",
         {form_claim("denied", "DIAZ, LUIS", "ACCT-400", {{"03/05/26", "97110", "", 200}})},
         {remittance("EFT400", "0", clp("ACCT-400", "4", "200", "0", "DIAZ", "LUIS", "P400") + "CAS*CO*50*200~MOA***MA130~")},
         {{"denied", 0, 0, 0, 200, "Denied"}}},
        {"reversal then correction",
         {form_claim("corrected", "EVANS, KIT", "ACCT-500", {{"03/06/26", "99215", "", 500}})},
         {remittance("EFT500", "320", clp("ACCT-500", "1", "500", "320", "EVANS", "KIT", "P500") + "CAS*CO*45*100~CAS*PR*2*80~"),
          remittance("EFT501", "20",
                     clp("ACCT-500", "22", "-500", "-320", "EVANS", "KIT", "P500") + "CAS*CO*45*-100~CAS*PR*2*-80~" +
                         clp("ACCT-500", "1", "500", "340", "EVANS", "KIT", "P501") + "CAS*CO*45*100~CAS*PR*2*60~")},
         {{"corrected", 340, 100, 60, 0, "Patient Balance"}}},
        {"split across two files; a part whose lines do not match is not posted",
         {form_claim("split", "FOX, ANA", "ACCT-600", {{"03/09/26", "99213", "", 150}, {"03/09/26", "93000", "", 100}})},
         {remittance("EFT600", "120",
                     clp("ACCT-600", "1", "150", "120", "FOX", "ANA", "P600A") +
                         "SVC*HC:99213*150*120~DTM*472*20260309~CAS*CO*45*30~"),
          remittance("EFT601", "80",
                     clp("ACCT-600", "1", "100", "80", "FOX", "ANA", "P600B") +
                         "SVC*HC:93000*100*80~DTM*472*20260309~CAS*CO*45*10~CAS*PR*2*10~"),
          remittance("EFT602", "50",
                     clp("ACCT-600", "1", "90", "50", "FOX", "ANA", "P600C") + "SVC*HC:99999*90*50~CAS*CO*45*40~")},
         {{"split", 200, 40, 10, 0, "Patient Balance"}}},
        {"the payer's own claim number: matched by patient, date and charges",
         {form_claim("own", "GRAY, EDDA", "ACCT-700", {{"03/10/26", "99212", "", 90}})},
         {remittance("EFT700", "70",
                     clp("MCR20260310XYZ", "1", "90", "70", "GRAY", "EDDA", "P700") +
                         "SVC*HC:99212*90*70~DTM*472*20260310~CAS*CO*45*20~")},
         {{"own", 70, 20, 0, 0, "Paid"}}},
        {"two claims of one patient on one day in one check",
         {form_claim("first", "HALE, IDA", "", {{"03/11/26", "99213", "", 100}}),
          form_claim("second", "HALE, IDA", "", {{"03/11/26", "81002", "", 60}})},
         {remittance("EFT800", "130",
                     clp("MCR-A", "1", "100", "80", "HALE", "IDA", "P800") + "SVC*HC:99213*100*80~DTM*472*20260311~CAS*CO*45*20~" +
                         clp("MCR-B", "1", "60", "50", "HALE", "IDA", "P801") + "SVC*HC:81002*60*50~DTM*472*20260311~CAS*CO*45*10~")},
         {{"first", 80, 20, 0, 0, "Paid"}, {"second", 50, 10, 0, 0, "Paid"}}},
        {"provider-level interest and recoupment",
         {form_claim("plb", "IVES, JON", "ACCT-900", {visit})},
         {remittance("EFT900", "54.37", clp("ACCT-900", "1", "100", "100", "IVES", "JON", "P900"),
                     "PLB*1122334455*20261231*L6:ACCT-900*-4.37*WO:OLD-CLAIM-77*50~")},
         {{"plb", 100, 0, 0, 0, "Paid"}}},
        {"several claim payments under one CLP01",
         {form_claim("dental", "DOE, DONNA", "7722337",
                     {{"03/24/14", "D0120", "", 46}, {"03/24/14", "D0330", "", 92}, {"03/24/14", "D1120", "", 54},
                      {"03/24/14", "D1208", "", 29}})},
         {fixture("dental_multi_claims.835")},
         {{"dental", 144, 77, 0, 0, "Paid"}}},
        {"a Medigap payment after Medicare's crossover",
         {form_claim("crossover", "JONES, KAY", "ACCT-1100", {visit})},
         {remittance("EFT1100", "64", clp("ACCT-1100", "1", "100", "64", "JONES", "KAY", "P1100") + "CAS*CO*45*20~CAS*PR*2*16~"),
          remittance("CHK1101", "16", clp("ACCT-1100", "2", "100", "16", "JONES", "KAY", "P1101") + "CAS*OA*23*84~")},
         {{"crossover", 80, 20, 0, 0, "Paid"}}},
    };
}

// Index and matcher are rebuilt from the store each time, so that files posted earlier are taken
// into account. The poster is given the whole read result and not just its payments, because the
// provider-level amounts belong to a transaction and to no claim.
RemittanceImport post_file(Database& db, const std::string& text, const std::string& name)
{
    const auto read = Era835Reader::read_text(text);
    EXPECT_TRUE(read.ok()) << read.error;
    const ClaimIndex index(db.get_records());
    const RemittanceMatcher matcher(index, db.get_postings());
    return RemittancePoster::post(db, index, matcher, read, matcher.match(read.payments), name);
}

// Everything is read back from the store through a new index and ledger, so the check covers what
// was saved and not what the import reported. A failed ASSERT leaves only this helper; the calling
// test goes on.
void expect_books(Database& db, const Scenario& s, const char* when)
{
    const ClaimIndex index(db.get_records());
    const Ledger ledger(db.get_postings());
    for (const Expected& e : s.expected) {
        const ClaimFacts* claim = index.by_id(e.claim);
        ASSERT_NE(claim, nullptr) << s.name;
        const ClaimBalance b = ledger.balance(claim->id, claim->billed);
        const std::string at = std::string(s.name) + ", " + e.claim + ", " + when;
        // The expected dollars are turned into Money first, so the comparison is exact and needs
        // no tolerance for doubles.
        EXPECT_EQ(b.paid(), *Money::from_double(e.paid)) << at;
        EXPECT_EQ(b.adjusted, *Money::from_double(e.adjusted)) << at;
        EXPECT_EQ(b.patient_open, *Money::from_double(e.patient_open)) << at;
        EXPECT_EQ(b.insurance_open, *Money::from_double(e.insurance_open)) << at;
        EXPECT_TRUE(b.balanced()) << at;
        EXPECT_EQ(claim->status, e.status) << at;
    }
}

} // namespace

TEST(RemittanceScenarios, EachPostsOnceAndTheBooksBalance)
{
    QTemporaryDir all_dir; // every scenario's claims and files in one store too
    Database all(all_dir.path());
    int file_number = 0;
    int scenario_number = 0;
    for (const Scenario& s : scenarios()) {
        ++scenario_number;
        QTemporaryDir dir;
        Database db(dir.path());
        for (const Json& claim : s.claims) {
            ASSERT_TRUE(db.add_record(claim).written.ok);
            Json again = claim;
            // The scenario number goes in front of the id, counted from 1, so "deduct" becomes
            // "s3-deduct" in the common store. The balance output below is checked against these
            // ids.
            again["id"] = "s" + std::to_string(scenario_number) + "-" + claim["id"].get<std::string>();
            all.add_record(again);
        }
        // The first round posts the files and the second posts the same files under the same names
        // again. Reversals are repeated too, so a reversal that was not recognised the second time
        // would take the money away twice and upset the books.
        for (int round = 0; round < 2; ++round) {
            for (std::size_t f = 0; f < s.files.size(); ++f) {
                const RemittanceImport result = post_file(db, s.files[f], "file" + std::to_string(f) + ".835");
                EXPECT_TRUE(result.postings.ok && result.statuses.ok) << s.name;
                // Provider-level amounts are counted apart from claim payments, so both counts
                // must be zero for the repeat to have added nothing.
                if (round == 1)
                    EXPECT_EQ(result.posted + result.provider_level, 0) << s.name << ": posted again";
            }
            expect_books(db, s, round == 0 ? "after posting" : "after posting everything again");
        }
        // The common store gets each file once, after the scenario's claims are in it. Claims of
        // earlier scenarios are there as well, so matching must not stray to another patient's
        // claim.
        for (const std::string& file : s.files)
            post_file(all, file, "all" + std::to_string(++file_number) + ".835");
    }

    // The balance command over the store of every scenario: one line per claim, the payer, the
    // provider-level interest and recoupment, and the books balanced.
    const CliRun balance = run_cli({"balance", "--data", all_dir.path()});
    EXPECT_EQ(balance.status, 0) << balance.err.toStdString();
    const QStringList lines = balance.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().endsWith(" balanced=yes")) << lines.last().toStdString();
    // The sign is kept as the PLB segment has it: a negative amount is money added to the check,
    // here interest, and a positive one is money held back.
    EXPECT_TRUE(lines.contains("provider-level\tL6\tACCT-900\t-4.37")) << balance.out.toStdString();
    EXPECT_TRUE(lines.contains("provider-level\tWO\tOLD-CLAIM-77\t50.00")) << balance.out.toStdString();
    // The amounts are billed, paid, adjusted, patient open and insurance open: 175 = 0 + 45 + 130
    // + 0.
    EXPECT_TRUE(lines.contains("s3-deduct\tCHEN, MAY\tCHEN, MAY\t175.00\t0.00\t45.00\t130.00\t0.00\tPatient Balance"))
        << balance.out.toStdString();
    // The totals are in cents over all twelve claims and must change with any scenario that is
    // added or altered. They close as 1464 + 452 + 280 + 200 = 2396 dollars.
    EXPECT_EQ(lines.last(), "claims=12 charges=239600 paid=146400 adjusted=45200 patient_open=28000 "
                            "insurance_open=20000 balanced=yes");

    // The dashboard, the A/R page and the assistant's ageing show the same open total.
    const ClaimIndex index(all.get_records());
    const BillingOverview overview(index, all.get_postings(), TimeStamp::now());
    // 280.00 open with patients plus 200.00 open with insurance makes 480.00.
    EXPECT_EQ(overview.total_ar().cents(), 48000);
    EXPECT_EQ(overview.total_outstanding().cents(), 48000);
    const Json aging = all.get_ar_aging_data();
    // Only the sum over the buckets is compared, because the bucket a claim falls into depends on
    // the day the test runs.
    double aged = 0;
    for (const auto& bucket : aging)
        aged += bucket["amount"].get<double>();
    EXPECT_DOUBLE_EQ(aged, 480.0);
}

TEST(RemittanceScenarios, ProviderLevelAdjustmentsReconcileEachTransaction)
{
    const std::string body = clp("ACCT-900", "1", "100", "100", "IVES", "JON", "P900");
    const std::string plb = "PLB*1122334455*20261231*L6:ACCT-900*-4.37*WO:OLD-CLAIM-77*50~";
    const auto balanced = Era835Reader::read_text(remittance("EFT900", "54.37", body, plb));
    ASSERT_EQ(balanced.transactions.size(), 1u);
    // The claims pay 100.00 and the PLB amounts come to -4.37 + 50.00 = 45.63, so a check of 54.37
    // leaves no difference.
    EXPECT_TRUE(balanced.transactions[0].difference().is_zero());
    EXPECT_EQ(balanced.transactions[0].provider_adjustments.size(), 2u);
    // With the same body but a check of 100.00, the 45.63 held back is not reflected in the check
    // and shows up as the difference.
    const auto off = Era835Reader::read_text(remittance("EFT900", "100", body, plb));
    EXPECT_EQ(off.transactions[0].difference().format_plain(), "45.63");

    QTemporaryDir dir;
    Database db(dir.path());
    db.add_record(form_claim("plb", "IVES, JON", "ACCT-900", {{"03/02/26", "99213", "", 100}}));
    EXPECT_EQ(post_file(db, remittance("EFT900", "54.37", body, plb), "plb.835").provider_level, 2);
    // Provider-level amounts have no claim to be matched by, yet a repeated file must recognise
    // them as well; otherwise the ledger below would hold four.
    EXPECT_EQ(post_file(db, remittance("EFT900", "54.37", body, plb), "plb.835").provider_level, 0);
    const Ledger ledger(db.get_postings());
    ASSERT_EQ(ledger.provider_level().size(), 2u);
    EXPECT_EQ(ledger.provider_level()[0].reason, "L6");
    EXPECT_EQ(ledger.provider_level()[1].amount.format_plain(), "50.00");
}

TEST(RemittanceScenarios, TheImportSaysWhatHappenedFirst)
{
    // The results are filled in by hand, since only the wording is tested. With nothing posted the
    // line opens by saying so and the reasons follow a colon; otherwise the count and total come
    // first and the rest follows a semicolon.
    RemittanceImport nothing;
    nothing.already_posted = 3;
    nothing.not_found = 1;
    EXPECT_EQ(nothing.outcome_line(), "No payment was posted: 3 already posted, 1 not found");
    RemittanceImport some;
    some.posted = 2;
    some.total_posted = Money::from_cents(87000);
    some.not_found = 1;
    EXPECT_EQ(some.outcome_line(), "2 payments posted ($870.00); 1 not found");
}

// Each adjustment group keyed by hand moves the money as a remittance's would; the same payment
// keyed twice is refused until the user says it is a second one.
TEST(RemittanceScenarios, ManualPaymentsKeepTheirGroupAndAreNotPostedTwice)
{
    // The claim is 100 with 80 paid, so each reason decides where the remaining 20 goes. Only the
    // PR group leaves it open with the patient; the others, including "Other" with no group code
    // at all, count as adjusted and close the claim.
    const struct {
        const char* reason;
        double adjusted, patient_open, insurance_open;
        const char* status;
    } cases[] = {
        {"CO-45 (Fee Schedule)", 20, 0, 0, "Paid"},
        {"PR-1 (Deductible)", 0, 20, 0, "Patient Balance"},
        {"OA-18", 20, 0, 0, "Paid"},
        {"PI-94", 20, 0, 0, "Paid"},
        {"Other", 20, 0, 0, "Paid"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        Database db(dir.path());
        db.add_record(form_claim("hand", "KING, LEO", "ACCT-1200", {{"03/02/26", "99213", "", 100}}));
        ManualPayment::Entry entry;
        entry.date = "2026-04-02";
        entry.method = "Check";
        entry.check_number = "CHK-5";
        entry.payer = "Medicare";
        // The patient is named by the claim's templateId, not by the claim's own id, and the claim
        // number is its Box 26 account.
        entry.patient_id = "template_hand";
        entry.claim_number = "ACCT-1200";
        entry.paid = "80";
        entry.adjustment = "20";
        entry.adjustment_reason = c.reason;
        ASSERT_TRUE(ManualPayment::post(db, entry).ok()) << c.reason;
        // Built only after the posting, because the index carries each claim's status as it was
        // when the records were read.
        const ClaimIndex index(db.get_records());
        const ClaimBalance b = Ledger(db.get_postings()).balance("hand", index.by_id("hand")->billed);
        EXPECT_EQ(b.adjusted, *Money::from_double(c.adjusted)) << c.reason;
        EXPECT_EQ(b.patient_open, *Money::from_double(c.patient_open)) << c.reason;
        EXPECT_EQ(b.insurance_open, *Money::from_double(c.insurance_open)) << c.reason;
        EXPECT_TRUE(b.balanced()) << c.reason;
        EXPECT_EQ(index.by_id("hand")->status, c.status) << c.reason;

        // The entry is unchanged, so it must be refused and the number of postings must stay at 1.
        const ManualPayment::Result twice = ManualPayment::post(db, entry);
        EXPECT_TRUE(twice.already_posted) << c.reason;
        EXPECT_EQ(db.get_postings().size(), 1u) << c.reason;
        // Nothing but this flag differs from the refused entry, so it alone lets the second
        // posting through.
        entry.second_payment = true;
        EXPECT_TRUE(ManualPayment::post(db, entry).ok()) << c.reason;
        EXPECT_EQ(db.get_postings().size(), 2u) << c.reason;
    }
}

#ifndef _WIN32
// Postings are written, then the claims' statuses; when the second write fails, the next run
// (even one that posts nothing) brings every status in line with the money.
TEST(RemittanceScenarios, StatusesHealAfterTheirWriteFailed)
{
    QTemporaryDir dir;
    Database db(dir.path());
    Json claim = form_claim("heal", "LANE, MIA", "ACCT-1300", {{"03/02/26", "99213", "", 100}});
    // 200,000 characters are well above the 65,536 bytes allowed below, while the single posting
    // stays far under them. That is what makes one write fail and the other succeed.
    claim["notes"] = std::string(200000, 'n'); // claims.json larger than the limit below
    db.add_record(claim);
    const std::string file = remittance("EFT1300", "80", clp("ACCT-1300", "1", "100", "80", "LANE", "MIA", "P1300") +
                                                           "CAS*CO*45*20~");
    {
        // Files may grow to 64 KB: postings.json is written, claims.json is not.
        rlimit old {};
        ::getrlimit(RLIMIT_FSIZE, &old);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that the store can report.
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
        // put back without special rights.
        limit.rlim_cur = 64 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const RemittanceImport result = post_file(db, file, "heal.835");
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The limit is lifted before the signal handler returns, and both before the checks,
        // because they apply to the whole process and would affect whatever it writes next.
        std::signal(SIGXFSZ, old_handler);
        EXPECT_TRUE(result.postings.ok);
        EXPECT_EQ(result.posted, 1);
        EXPECT_FALSE(result.statuses.ok);
    }
    // The claim must not show a status that never reached the disk.
    EXPECT_FALSE((*db.get_record("heal")).contains("status"));
    // The payment is recognised from the saved postings and nothing new is posted, yet the
    // statuses are still worked out again: 80 paid and 20 adjusted cover the 100 charge, so the
    // claim becomes Paid.
    const RemittanceImport again = post_file(db, file, "heal.835");
    EXPECT_EQ(again.posted, 0);
    EXPECT_EQ(again.already_posted, 1);
    EXPECT_TRUE(again.statuses.ok);
    EXPECT_EQ((*db.get_record("heal"))["status"], "Paid");
}
#endif
