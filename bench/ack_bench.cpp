// Acknowledgements at a busy practice's volume: a year of exports (12,500 claims in 250 daily
// batches of 50, each claim with its export and 999 events in the history), and a 277CA that
// answers 10,000 of those claims across 200 batches (one claim in ten rejected, one in twenty
// at line level). Times what the user waits for once the file is chosen: reading and matching
// it (the lines the dialog shows) and appending its answers to the claims' histories. The
// import reads the submission log and the history, never claims.json. The last line is the summary.
#include "BenchSupport.h"
#include "billing/AcknowledgementImport.h"
#include "billing/ClaimHistory.h"
#include "billing/SubmissionLog.h"
#include "store/JsonFile.h"
#include "x12/envelope/X12SegmentWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

constexpr int kClaims = 12500;
// Both kClaims and kAnswered are divided by this to get a number of batches, so they must stay
// multiples of it; a remainder would be dropped. kAnswered must not exceed kClaims either, or the
// answer would name claims that were never exported.
constexpr int kPerBatch = 50;
constexpr int kAnswered = 10000;

// The account number is what ties the answer to the log: write_year stores it with each claim, and
// answer_file sends it back in the claim's TRN. The service line references are the same text with
// "-1" or "-2" added.
std::string account_of(int n) { return "ACCT-" + std::to_string(100000 + n); }
// Pads with zeros to nine digits, the fixed width of an interchange control number: 7 becomes
// 000000007.
std::string nine(long long n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%09lld", n);
    return buffer;
}
// Batch 0 falls on 2026-01-01 and batch 249 on 2026-09-07, so all exports come before the answer's
// date of 2026-12-31.
std::string day_of(int batch) { return QDate(2026, 1, 1).addDays(batch).toString(Qt::ISODate).toStdString(); }

// Writes the submission log and the claim history directly as JSON, without running an export.
// Claim n sits in batch n / kPerBatch, and answer_file repeats this layout, so the two must change
// together.
void write_year(const QString& dir)
{
    Json batches = Json::array();
    Json events = Json::array();
    for (int b = 0; b < kClaims / kPerBatch; ++b) {
        SubmissionBatch batch;
        batch.number = b + 1;
        batch.created_at = day_of(b) + "T17:00:00";
        batch.file = "837P_" + std::to_string(b + 1) + ".edi";
        batch.sender_id = "VERA123";
        batch.receiver_id = "CLEARX";
        batch.isa13 = nine(b + 1);
        batch.gs06 = std::to_string(b + 1);
        batch.st02 = "0001";
        batch.bht03 = nine(b + 1);
        for (int i = 0; i < kPerBatch; ++i) {
            const int n = b * kPerBatch + i;
            const std::string id = bench::claim_id(n);
            batch.claims.push_back({id, account_of(n), Money::from_cents(10000 + n % 40000),
                                    {account_of(n) + "-1", account_of(n) + "-2"}});
            events.push_back(Json{{"claim_id", id}, {"at", batch.created_at}, {"kind", "exported"},
                                  {"detail", "Exported in batch " + std::to_string(b + 1)}, {"batch", b + 1}});
            // The key is built from the claim id, so it differs for every claim. With the exported
            // event above, this makes 25,000 events for the year.
            events.push_back(Json{{"claim_id", id},
                                  {"at", batch.created_at},
                                  {"kind", "999"},
                                  {"detail", "Batch " + std::to_string(b + 1) + ": Accepted by clearinghouse"},
                                  {"batch", b + 1},
                                  {"outcome", "accepted"},
                                  {"state", "Accepted by clearinghouse"},
                                  {"key", "999-" + id}});
        }
        batches.push_back(batch.to_json());
    }
    JsonFile log(QDir(dir).filePath(SubmissionLog::file_name()), JsonFile::Kind::Object);
    // The last control number used, 250, is the number of the last batch written above.
    log.write(Json{{"control_numbers", {{"VERA123", kClaims / kPerBatch}}}, {"batches", std::move(batches)}});
    JsonFile history(QDir(dir).filePath(ClaimHistory::file_name()), JsonFile::Kind::Object);
    history.write(Json{{"events", std::move(events)}, {"files", Json::array()}});
}

// Builds the 277CA as a tree of HL segments: the payer, then for each batch a receiver, a provider
// and 50 claims. Each HL carries its own running number and its parent's, which is why source,
// receiver and provider keep a copy of hl before it moves on. Batch 0 has receiver 2, provider 3
// and claims 4 to 53; batch 1 starts at 54.
std::string answer_file()
{
    X12SegmentWriter w;
    w.interchange_header("NWHEALTH", "VERA123", "261231", "0900", "000000815");
    w.segment({"GS", "HN", "NWHEALTH", "VERA123", "20261231", "0900", "815", "X", "005010X214"});
    w.transaction_header("277", "0001", "005010X214");
    w.segment({"BHT", "0085", "08", "ACK1", "20261231", "0900", "TH"});
    int hl = 0;
    w.segment({"HL", std::to_string(++hl), "", "20", "1"});
    w.segment({"NM1", "PR", "2", "NORTHWIND HEALTH PLAN", "", "", "", "", "PI", "NW001"});
    w.segment({"TRN", "1", "ACK1"});
    const int source = hl;
    for (int b = 0; b < kAnswered / kPerBatch; ++b) {
        w.segment({"HL", std::to_string(++hl), std::to_string(source), "21", "1"});
        w.segment({"NM1", "41", "2", "SPRINGFIELD FAMILY PRACTICE", "", "", "", "", "46", "VERA123"});
        // The same value write_year stored as the batch's bht03, so the answer can be traced to
        // its export.
        w.segment({"TRN", "2", nine(b + 1)});
        w.segment({"STC", "A1:19:PR", "20261231", "WQ", "10000.00"});
        const int receiver = hl;
        w.segment({"HL", std::to_string(++hl), std::to_string(receiver), "19", "1"});
        w.segment({"NM1", "85", "2", "SPRINGFIELD FAMILY PRACTICE", "", "", "", "", "XX", "1093817462"});
        const int provider = hl;
        for (int i = 0; i < kPerBatch; ++i) {
            const int n = b * kPerBatch + i;
            w.segment({"HL", std::to_string(++hl), std::to_string(provider), "PT"});
            w.segment({"NM1", "QC", "1", "PATIENT" + std::to_string(n), "ANN"});
            w.segment({"TRN", "2", account_of(n)});
            // Claims ending in 3 are rejected whole.
            if (n % 10 == 3)
                w.segment({"STC", "A7:562:85", "20261231", "U", "150.00", "", "", "", "", "", "", "", "BILLING NPI"});
            else
                w.segment({"STC", "A2:20:PR", "20261231", "WQ", "150.00"});
            w.segment({"REF", "1K", "PCN" + std::to_string(n)});
            // Claims 7, 27, 47 and so on are accepted above, but their second service line is
            // rejected. Numbers ending in 7 never meet the n % 10 == 3 case, so no claim is
            // rejected at both levels.
            if (n % 20 == 7) {
                w.segment({"SVC", "HC:99214", "150.00", "", "", "", "", "1"});
                w.segment({"STC", "A7:454", "20261231", "U", "150.00"});
                w.segment({"REF", "FJ", account_of(n) + "-2"});
            }
        }
    }
    // The control numbers in the trailers must repeat those of their headers: 0001 for the
    // transaction, 815 for the group and 000000815 for the interchange.
    w.transaction_trailer("0001");
    w.segment({"GE", "1", "815"});
    w.segment({"IEA", "1", "000000815"});
    return w.take();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString dir = temp.path();
    write_year(dir);
    const QString history_path = QDir(dir).filePath(ClaimHistory::file_name());
    const QString history_copy = history_path + ".year";
    // Kept as the untouched history, since apply adds events to the real file.
    QFile::copy(history_path, history_copy);
    const std::string file = answer_file();
    std::printf("store: %d claims in %d batches, %lld bytes of history; 277CA %zu bytes\n", kClaims, kClaims / kPerBatch,
                static_cast<long long>(QFileInfo(history_path).size()), file.size());

    int lines = 0, rejected = 0, added = 0;
    double plan_ms = 0;
    // The median of five runs covers plan and apply together, while plan_ms is overwritten each
    // time and ends as the last run's share for plan alone. The answer is passed as text already
    // in memory, so loading it from disk is not part of the time.
    const double ms = bench::median_ms(
        5,
        [&] {
            const auto start = bench::Clock::now();
            const auto plan = AcknowledgementImport::plan(dir, file, QStringLiteral("answer.277"));
            plan_ms = bench::ms_since(start);
            const auto applied = AcknowledgementImport::apply(dir, plan);
            lines = int(plan.lines.size());
            rejected = plan.rejected();
            added = applied.added;
            if (!applied.written)
                std::printf("apply failed: %s\n", applied.written.reason.c_str());
        },
        [&] {
            // Each run must start from the year's history, or it would meet the events added by
            // the run before. The old file is removed first because QFile::copy does not overwrite
            // an existing one.
            QFile::remove(history_path);
            QFile::copy(history_copy, history_path);
        });
    std::printf("lines=%d rejected=%d events_added=%d read_and_match_ms=%.0f (last run)\n", lines, rejected, added, plan_ms);
    std::printf("ack_claims=%d import_ms=%.0f\n", lines, ms);
    return 0;
}
