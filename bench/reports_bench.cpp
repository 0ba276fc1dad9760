// A year's store (12,500 claims as the form saves them, varied patients, payers, providers,
// codes and dates, 2,500 patients, 20,000 postings) in a folder of its own; every report of the
// reports dialog written over it the way the dialog runs it (ReportJob: the stored patients'
// claims picked from the store's list, then the report), one line per report with its time
// and page count, then the totals with the most memory the process held (peak_rss_mb).
//
//   reports_bench ["Charges by DOS"]
#include "BenchSupport.h"
#include "YearStore.h"

#include "reports/ReportCatalogue.h"
#include "reports/ReportJob.h"
#include "reports/ReportRunner.h"
#include "store/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

#include <sys/wait.h>
#include <unistd.h>

using namespace bench;

// The most memory the process has held so far (VmHWM), in MB.
double peak_rss_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

int main(int argc, char** argv)
{
    bench::use_offscreen_platform_when_headless();
    QTemporaryDir folder;
    const QString data = QDir(folder.path()).filePath("data");
    // The store is written by a child process, so that this one's memory is as the
    // application's is after reading the store: not strewn with the generator's freed pieces.
    const pid_t writer = fork();
    if (writer == 0)
        _exit(write_store(data, 1) > 0 ? 0 : 1);
    int status = 1;
    waitpid(writer, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    const double store_mb = double(QFileInfo(QDir(data).filePath("claims.json")).size()) / 1e6;
    QGuiApplication app(argc, argv); // fonts for the PDF pages
    const auto read_start = bench::Clock::now();
    Database database(data);
    std::printf("store: claims.json %.0f MB read in %.0f ms (%zu claims), peak_rss_mb=%.0f\n", store_mb,
                bench::ms_since(read_start), database.get_records().size(), peak_rss_mb());
    const Json practice = {{"name", "Springfield Family Practice"}, {"address", "12 Elm St"}, {"city", "Springfield"},
                           {"state", "IL"}, {"zip", "62701"}, {"phone", "(217) 555-0100"}};

    double slowest = 0, total_ms = 0;
    QString slowest_key;
    int pages = 0, reports = 0;
    const QString only = argc > 1 ? QString::fromUtf8(argv[1]) : QString(); // one report, for profiling
    for (const auto& entry : ReportCatalogue::entries()) {
        if (!only.isEmpty() && only != QLatin1String(entry.key))
            continue;
        const QString key = QString::fromLatin1(entry.key);
        // As the reports dialog runs it: what the worker gets is taken on the interface thread,
        // then the worker picks the patients' claims and writes the report.
        const auto start = bench::Clock::now();
        const std::clock_t cpu_start = std::clock();
        ReportJob job;
        job.key = key;
        job.claims = database.records_snapshot();
        job.patients = database.get_templates();
        job.postings = database.get_all_postings();
        job.practice = practice;
        job.path = QDir(folder.path()).filePath(QString::fromLatin1(entry.file_prefix) + ".pdf");
        const double handed_ms = bench::ms_since(start);
        const ReportJob::Result result = job.run();
        const double ms = bench::ms_since(start);
        const double cpu_ms = 1000.0 * double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
        if (!result.outcome.ok()) {
            std::fprintf(stderr, "%s failed: %s\n", entry.key, qPrintable(result.outcome.error));
            return 1;
        }
        QFile::remove(result.outcome.path);
        std::printf("report key=\"%s\" ms=%.0f interface_thread_ms=%.0f cpu_ms=%.0f pages=%d\n", entry.key, ms,
                    handed_ms, cpu_ms, result.outcome.pages);
        ++reports;
        pages += result.outcome.pages;
        total_ms += ms;
        if (ms > slowest) {
            slowest = ms;
            slowest_key = key;
        }
    }
    std::printf("slowest report: %s\n", qPrintable(slowest_key));
    std::printf("reports=%d claims=%d slowest_ms=%.0f total_ms=%.0f pages=%d peak_rss_mb=%.0f file_mb=%.0f\n", reports,
                kClaims, slowest, total_ms, pages, peak_rss_mb(), store_mb);
    return 0;
}
