// Remittances at a busy practice's volume: 12,500 claims saved as the form saves them, an 835
// of 10,000 claim payments for them (8,000 found by CLM01, 2,000 by patient, date and charge).
// Times reading and matching the file, writing the postings, and refreshing the four billing
// pages with 25,000 postings. The last line is the summary.
#include "BenchSupport.h"
#include "billing/ClaimIndex.h"
#include "billing/RemittanceMatcher.h"
#include "billing/RemittancePoster.h"
#include "store/Database.h"
#include "store/JsonFile.h"
#include "widgets/billing/BillingPanel.h"
#include "x12/Era835Reader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Claim n and payment n are two views of the same visit, so kPayments must not exceed kClaims; a
// larger value would put payments in the 835 for claims the store does not have. The last 2,500
// claims get no payment.
constexpr int kClaims = 12500;
constexpr int kPayments = 10000;

// make_claim and make_835 both take their values from these four functions. Matching works only
// while the two sides agree, so a value changed in one builder alone breaks it.
std::string account_of(int n) { return "ACCT-" + std::to_string(100000 + n); }
// Five consecutive claims share a patient: 0 to 4 are PATIENT0, 5 to 9 PATIENT1. Their charges
// differ, so patient, date and charge together point to one claim.
std::string last_name_of(int n) { return "PATIENT" + std::to_string(n / 5); }
int dollars_of(int n) { return 100 + n % 400; }
// Stops at 28 so that the day exists in February too.
int day_of(int n) { return 1 + n % 28; }

Json make_claim(int n)
{
    Json data = bench::form_claim_data(n);
    for (int line = 2; line <= 6; ++line)
        data["page1_0_24a_" + std::to_string(line) + "_dates_of_service_from_mm_dd_yy"] = "";
    // Every fifth claim has no account number: the 837P numbers it by its place in the batch.
    data["page1_0_26_patient_s_account_no"] = n % 5 == 4 ? "" : account_of(n);
    data["page1_0_2_patient_s_name_last_first_middle_initial"] = last_name_of(n) + ", JOHN";
    // Claim 30 gets month 1 + 30 % 3 = 1 and day 1 + 30 % 28 = 3, written "   01     03     26" in
    // the form's spacing; make_835 writes the same day as 20260103.
    char date[32];
    std::snprintf(date, sizeof date, "   %02d     %02d     26", 1 + n % 3, day_of(n));
    data["page1_0_24a_1_dates_of_service_from_mm_dd_yy"] = date;
    data["page1_0_28_total_charges_dollars"] = std::to_string(dollars_of(n));
    data["page1_0_28_total_charges_cents"] = "00";
    data["page1_0_11c_insureds_insurance_plan_name"] = "PLAN " + std::to_string(n % 12);
    return Json{{"id", bench::claim_id(n)},
                {"templateId", bench::patient_id(n / 5)},
                {"name", last_name_of(n) + ", JOHN"},
                {"data", data},
                {"createdAt", "2026-0" + std::to_string(1 + n % 3) + "-15T09:00:00"},
                {"updatedAt", "2026-03-15T09:00:00"}};
}

std::string make_835()
{
    // ISA elements have fixed widths, so the blanks that pad the IDs to 15 characters must stay.
    std::string out = "ISA*00*          *00*          *ZZ*BENCHPAYER     *ZZ*PRACTICE       *260320*0800*^*00501*"
                      "000000001*0*T*:~\nGS*HP*BENCHPAYER*PRACTICE*20260320*0800*1*X*005010X221A1~\nST*835*0001~\n"
                      "BPR*I*1000000.00*C*ACH*CCP*01*011000015*DA*1*1**01*021000021*DA*2*20260320~\n"
                      "TRN*1*EFTBENCH0001*1234567890~\nDTM*405*20260320~\nN1*PR*BENCH HEALTH PLAN~\n"
                      "N1*PE*CEDAR STREET CLINIC*XX*1122334455~\nLX*1~\n";
    for (int n = 0; n < kPayments; ++n) {
        const int billed = dollars_of(n);
        // Integer division drops the fraction. For n = 1, billed is 101 and paid 70; the CO*45
        // adjustment takes 101 - 70 - 10 = 21 and the PR*2 amount 10, which add up to 101 again.
        // Billed is at least 100, so the adjustment never falls below 20.
        const int paid = billed * 7 / 10;
        // Where the claim has no account number, CLP01 carries a number found on no claim, such as
        // PAYER4. That leaves name, service date and charge to match by, for one payment in five.
        const std::string clp01 = n % 5 == 4 ? "PAYER" + std::to_string(n) : account_of(n);
        char date[16];
        std::snprintf(date, sizeof date, "2026%02d%02d", 1 + n % 3, day_of(n));
        out += "CLP*" + clp01 + "*1*" + std::to_string(billed) + ".00*" + std::to_string(paid) + ".00*10.00*12*PCN" +
               std::to_string(n) + "~\nCAS*CO*45*" + std::to_string(billed - paid - 10) + ".00~\nNM1*QC*1*" +
               last_name_of(n) + "*JOHN****MI*M" + std::to_string(n) + "~\nSVC*HC:99213*" + std::to_string(billed) +
               ".00*" + std::to_string(paid) + ".00~\nDTM*472*" + date + "~\nCAS*PR*2*10.00~\n";
    }
    out += "SE*" + std::to_string(9 + kPayments * 6) + "*0001~\nGE*1*1~\nIEA*1*000000001~\n";
    return out;
}

// A plain copy of a file, flushed to disk, as the yardstick for writing it.
double durable_copy_ms(const QString& from, const QString& to)
{
    // Each run includes reading the source. QSaveFile writes a temporary file and puts it in place
    // of the target on commit.
    return bench::median_ms(3, [&] {
        QFile in(from);
        in.open(QIODevice::ReadOnly);
        QSaveFile out(to);
        out.open(QIODevice::WriteOnly);
        out.write(in.readAll());
        out.commit();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before QApplication, which loads the platform plugin as it is constructed.
    bench::use_offscreen_platform_when_headless();
    QApplication app(argc, argv);
    // Deletes the folder when main returns; declared ahead of the database and the panel, so it
    // outlives both.
    QTemporaryDir temp;
    const QString dir = temp.path();
    std::printf("building a data folder with %d claims...\n", kClaims);
    {
        // Written straight to the file before the Database exists, in a block that frees the array
        // before anything is timed.
        Json claims = Json::array();
        for (int n = 0; n < kClaims; ++n)
            claims.push_back(make_claim(n));
        JsonFile(QDir(dir).filePath("claims.json"), JsonFile::Kind::List).write(claims);
    }
    const QString era_path = QDir(dir).filePath("bench.835");
    {
        // The block closes the file, and so flushes it, before the reader opens it.
        QFile era(era_path);
        era.open(QIODevice::WriteOnly);
        era.write(QByteArray::fromStdString(make_835()));
    }
    std::printf("claims.json: %.1f MB, bench.835: %.1f MB\n", double(QFileInfo(QDir(dir).filePath("claims.json")).size()) / 1e6,
                double(QFileInfo(era_path).size()) / 1e6);

    Database db(dir);
    // The result is dropped; the call puts a first read of the claims ahead of the clock.
    db.get_records();
    std::vector<EraClaimPayment> payments;
    std::vector<RemittanceMatch> matches;
    std::unique_ptr<ClaimIndex> index;
    const auto start = bench::Clock::now();
    auto read = Era835Reader::read_file(era_path);
    // Building the index counts towards parse_match_ms, as an import has to do it before it can
    // match.
    index = std::make_unique<ClaimIndex>(db.get_records());
    matches = RemittanceMatcher(*index, db.get_postings()).match(read.payments);
    const double parse_match_ms = bench::ms_since(start);
    // Moved only after matching, which still reads read.payments, and after the clock is read. The
    // move hands over the vector's buffer, so the payments keep their addresses.
    payments = std::move(read.payments);
    int posting = 0;
    for (const auto& m : matches)
        posting += m.posts() ? 1 : 0;
    std::printf("read %zu claim payments, %d to post\n", payments.size(), posting);

    // post_postings fills this through the pointer and update_claim_statuses then works through
    // it; being a set, it holds a claim once however many payments it had.
    std::set<std::string> touched;
    const auto post_start = bench::Clock::now();
    const RemittanceImport posted = RemittancePoster::post_postings(db, payments, matches, "bench.835", &touched);
    const double post_ms = bench::ms_since(post_start);
    // Without the postings the later figures would describe a different store, so the run ends
    // here.
    if (!posted.postings.ok) {
        std::printf("posting failed: %s\n", posted.postings.reason.c_str());
        return 1;
    }
    const QString postings_path = QDir(dir).filePath("postings.json");
    std::printf("posted %d; postings.json %.1f MB; durable copy of it: %.1f ms\n", posted.posted,
                double(QFileInfo(postings_path).size()) / 1e6, durable_copy_ms(postings_path, postings_path + ".copy"));
    // Timed apart from post_ms and left out of the summary line. A failure is printed and the run
    // goes on.
    const auto status_start = bench::Clock::now();
    const WriteResult statuses = RemittancePoster::update_claim_statuses(db, touched);
    std::printf("claim statuses of %zu claims (one write of claims.json): %.1f ms%s\n", touched.size(),
                bench::ms_since(status_start), statuses.ok ? "" : " FAILED");

    // Up to 25,000 postings: denials and older payments beside the remittance's.
    Json more = Json::array();
    // Fills up to 25,000 in total: with 10,000 stored, 15,000 are added. The stored count stays
    // fixed during the loop because the new ones are appended after it. The modulo on kClaims
    // keeps the claim IDs within the store.
    for (int n = 0; int(db.get_postings().size() + more.size()) < 25000; ++n) {
        const bool denial = n % 4 == 0;
        Json p = {{"claim_id", bench::claim_id(n % kClaims)}, {"type", denial ? "denial" : "payment"},
                  {"date", "2026-0" + std::to_string(1 + n % 3) + "-20"}, {"amount", 5.0},
                  {"source", "PLAN " + std::to_string(n % 12)}, {"trace_number", "CHK" + std::to_string(n)}};
        if (denial) {
            p["denial_code"] = "CO-50";
            p["status"] = "Pending";
        }
        more.push_back(std::move(p));
    }
    db.append_postings(more);

    // Declared after db, so it is destroyed first and its database pointer stays valid throughout
    // its life.
    BillingPanel panel;
    const auto cold_start = bench::Clock::now();
    panel.set_database(&db); // the first refresh also reads every claim through the bridge
    std::printf("first refresh (claims read): %.0f ms\n", bench::ms_since(cold_start));
    // The first refresh is already done, so this median leaves out the cold read.
    const double pages_refresh_ms = bench::median_ms(5, [&] { panel.refresh_pages(); });
    std::printf("pages refreshed with %zu postings\n", db.get_postings().size());
    std::printf("era_claims=%zu parse_match_ms=%.0f post_ms=%.0f pages_refresh_ms=%.0f\n", payments.size(),
                parse_match_ms, post_ms, pages_refresh_ms);
    return 0;
}
