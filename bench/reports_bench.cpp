// Builds 12,500 claims as the form saves them (varied patients, payers, providers, codes and
// dates) with 20,000 postings, writes every report of the reports dialog over them and prints
// one line per report with its time and page count, then the totals.
#include "BenchSupport.h"
#include "YearStore.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace bench;

int main(int argc, char** argv)
{
    // The platform has to be chosen before the application object is constructed.
    bench::use_offscreen_platform_when_headless();
    QGuiApplication app(argc, argv); // fonts for the PDF pages

    Json patients = Json::array();
    for (int p = 0; p < 2500; ++p)
        patients.push_back(Json{{"id", bench::patient_id(p)}, {"name", "Patient " + std::to_string(p)}});
    Json claims = Json::array();
    for (int n = 0; n < kClaims; ++n)
        claims.push_back(form_claim(n));
    Json postings = Json::array();
    for (int n = 0; n < kPostings; ++n)
        postings.push_back(posting(n));
    const Json practice = {{"name", "Springfield Family Practice"}, {"address", "12 Elm St"}, {"city", "Springfield"},
                           {"state", "IL"}, {"zip", "62701"}, {"phone", "(217) 555-0100"}};

    // The PDFs go here and are deleted with the folder when main returns.
    QTemporaryDir folder;
    double slowest = 0, total_ms = 0;
    QString slowest_key;
    int pages = 0, reports = 0;
    // Joining claims to patients is timed and printed by itself; total_ms does not include it,
    // since the reports all share this one result.
    const auto load_start = bench::Clock::now();
    Json loaded = ReportRunner::claims_of_patients(patients, claims);
    std::printf("load claims_of_patients ms=%.0f claims=%zu\n", bench::ms_since(load_start), loaded.size());
    const QString only = argc > 1 ? QString::fromUtf8(argv[1]) : QString(); // one report, for profiling
    for (const auto& entry : ReportCatalogue::entries()) {
        // The key must match exactly. One that matches no entry skips them all, and the run ends
        // normally with reports=0 and an empty slowest report.
        if (!only.isEmpty() && only != QLatin1String(entry.key))
            continue;
        const QString key = QString::fromLatin1(entry.key);
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(entry.file_prefix) + ".pdf");
        const auto start = bench::Clock::now();
        // On POSIX systems clock() counts the processor time of the whole process. A report whose
        // ms is well above its cpu_ms was waiting, for the disk for instance; cpu_ms above ms
        // means several threads were at work.
        const std::clock_t cpu_start = std::clock();
        // The range text for no date limit is built inside the timed span, as part of the report's
        // cost.
        const ReportOutcome outcome = ReportRunner::run(key, loaded, postings, practice, path,
                                                        ReportRunner::date_range_text(std::nullopt, loaded.size()));
        const double ms = bench::ms_since(start);
        const double cpu_ms = 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        // The first failure ends the run with no totals line, so totals are printed only when
        // every chosen report was written.
        if (!outcome.ok()) {
            std::fprintf(stderr, "%s failed: %s\n", entry.key, qPrintable(outcome.error));
            return 1;
        }
        std::printf("report key=\"%s\" ms=%.0f cpu_ms=%.0f pages=%d\n", entry.key, ms, cpu_ms, outcome.pages);
        ++reports;
        pages += outcome.pages;
        total_ms += ms;
        // The strict comparison keeps the earlier report when two take equally long.
        if (ms > slowest) {
            slowest = ms;
            slowest_key = key;
        }
    }
    std::printf("slowest report: %s\n", qPrintable(slowest_key));
    // claims is the number generated; the number that claims_of_patients returned is on the load
    // line above.
    std::printf("reports=%d claims=%d slowest_ms=%.0f total_ms=%.0f pages=%d\n", reports, kClaims, slowest, total_ms, pages);
    return 0;
}
