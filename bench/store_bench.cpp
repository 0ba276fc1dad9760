// Store costs at a busy practice's yearly volume: 2,500 patients, 12,500 claims of 225 keys
// (~250 MB of claims.json), or several years of it with --years N. Prints medians in
// milliseconds, the peak memory of the store, and one summary line per core setting: all the
// cores the process may use, then two (an office PC); the last line is the two-core one.
#include "BenchSupport.h"
#include "common/AtomicFile.h"
#include "common/FileBytes.h"
#include "store/Database.h"
#include "store/JsonFile.h"
#include "store/json/JsonReader.h"
#include "common/Cpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::median_ms;
using bench::patient_id;

Json make_claim(int n, const std::string& owner)
{
    return Json{{"id", bench::claim_id(n)},
                {"templateId", owner},
                {"name", "Patient " + std::to_string(n / 5) + " claim"},
                {"data", bench::form_claim_data(n)},
                {"createdAt", "2026-03-24T14:05:09.123456"},
                {"updatedAt", "2026-03-24T14:05:09.123456"}};
}

void build_folder(const QString& dir, int years)
{
    Json patients = Json::array();
    Json claims = Json::array();
    for (int p = 0; p < 2500 * years; ++p) {
        patients.push_back(Json{{"id", patient_id(p)},
                                {"name", "Doe" + std::to_string(p) + ", John"},
                                {"pdfPath", "CMS1500_form.pdf"},
                                {"fields", Json::array()},
                                {"createdAt", "2026-01-02T09:00:00"},
                                {"updatedAt", "2026-01-02T09:00:00"}});
        for (int c = 0; c < 5; ++c)
            claims.push_back(make_claim(p * 5 + c, patient_id(p)));
    }
    JsonFile(QDir(dir).filePath("patients.json"), JsonFile::Kind::List).write(patients);
    JsonFile(QDir(dir).filePath("claims.json"), JsonFile::Kind::List).write(claims);
}

// Rewrites claims.json as another process would: same content, new file.
void touch_from_outside(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    file.close();
    QSaveFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    out.commit();
}

struct Figures {
    double save_ms, edit_ms, copy_ms, unchanged_ms, changed_ms, refresh500_ms, read_one_ms, read_default_ms;
    double peak_rss_mb; // after opening, saving and editing, before the reads from outside
};

// One pass over a built folder, on the cores the process may use now.
Figures measure(const QString& dir, int claim_count)
{
    const QString claims_path = QDir(dir).filePath("claims.json");
    Database db(dir);
    const Json sample = make_claim(99999, patient_id(7));
    static int added = 0;
    Figures f {};
    f.save_ms = median_ms(5, [&] {
        Json claim = sample;
        claim["id"] = "record_bench" + std::to_string(added++);
        db.add_record(claim);
    });
    // The memory of the store as the application holds it: opened, saved into, edited.
    const auto peak_so_far = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_maxrss) / 1024.0;
    };
    const std::string middle = bench::claim_id(claim_count / 2);
    int edits = 0;
    f.edit_ms = median_ms(5, [&] {
        db.update_record(middle, Json{{"name", "Edited " + std::to_string(edits++)}});
    });
    f.peak_rss_mb = peak_so_far();
    f.unchanged_ms = median_ms(21, [&] { (void)db.get_records().size(); });
    f.changed_ms = median_ms(3, [&] { (void)db.get_records().size(); }, [&] { touch_from_outside(claims_path); });
    f.refresh500_ms = median_ms(5, [&] {
        for (int i = 0; i < 500; ++i)
            (void)db.get_records(patient_id(i)).size();
    });
    const QString copy_path = QDir(dir).filePath("claims_copy.json");
    f.copy_ms = median_ms(
        5,
        [&] {
            // A plain copy as durable as the store's own saves: temporary file, flush to disk,
            // rename, flush of the folder.
            FileBytes in;
            in.read(claims_path, nullptr);
            AtomicFile::replace(copy_path, std::string_view(in.begin(), in.size()));
        },
        [&] { QFile::remove(copy_path); });
    // The reader's worker threads, weighed on the same file: one thread against the default.
    FileBytes claims_bytes;
    claims_bytes.read(claims_path, nullptr);
    f.read_one_ms = median_ms(3, [&] { (void)JsonReader::parse(claims_bytes.begin(), claims_bytes.end(), 1).size(); });
    f.read_default_ms = median_ms(3, [&] { (void)JsonReader::parse(claims_bytes.begin(), claims_bytes.end()).size(); });
    return f;
}

void print(const Figures& f, unsigned cores)
{
    std::printf("-- on %u cores\n", cores);
    std::printf("save one new claim:            %8.1f ms\n", f.save_ms);
    std::printf("edit one claim in the middle:  %8.1f ms\n", f.edit_ms);
    std::printf("plain durable copy:            %8.1f ms\n", f.copy_ms);
    std::printf("get_records() unchanged:       %8.3f ms\n", f.unchanged_ms);
    std::printf("get_records() after a change:  %8.1f ms\n", f.changed_ms);
    std::printf("500 x get_records(patient):    %8.1f ms\n", f.refresh500_ms);
    std::printf("parse claims.json, 1 thread:   %8.1f ms\n", f.read_one_ms);
    std::printf("parse claims.json, default:    %8.1f ms (threads from 4 cores)\n", f.read_default_ms);
}

std::string summary(const Figures& f, unsigned cores)
{
    char line[256];
    std::snprintf(line, sizeof line, "cores=%u save_vs_copy=%.2f edit_vs_copy=%.2f unchanged_read_ms=%.3f refresh500_ms=%.1f",
                  cores, f.save_ms / f.copy_ms, f.edit_ms / f.copy_ms, f.unchanged_ms, f.refresh500_ms);
    return line;
}

// Keeps the process on the first two of the cores it may use.
bool pin_to_two_cores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu)
        if (CPU_ISSET(cpu, &set)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    return taken == 2 && sched_setaffinity(0, sizeof two, &two) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int years = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--years")
            years = std::max(1, std::atoi(argv[i + 1]));
    QTemporaryDir temp;
    const QString dir = temp.path();
    const int claim_count = 12500 * years;
    std::printf("building a data folder with %d patients and %d claims...\n", 2500 * years, claim_count);
    std::fflush(stdout);
    // Built in a child process, so the peak memory below is the store's alone.
    const pid_t builder = fork();
    if (builder == 0) {
        build_folder(dir, years);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(builder, &status, 0);
    const QString claims_path = QDir(dir).filePath("claims.json");
    const double file_mb = double(QFileInfo(claims_path).size()) / 1e6;
    std::printf("claims.json: %.1f MB\n", file_mb);

    std::vector<std::string> summaries;
    const unsigned all_cores = usable_cores();
    const Figures all = measure(dir, claim_count);
    print(all, all_cores);
    std::printf("peak_rss_mb=%.0f file_mb=%.0f\n", all.peak_rss_mb, file_mb);
    summaries.push_back(summary(all, all_cores));
    if (all_cores > 2 && pin_to_two_cores()) {
        const Figures two = measure(dir, claim_count);
        print(two, 2);
        summaries.push_back(summary(two, 2));
    }
    for (const std::string& line : summaries)
        std::printf("%s\n", line.c_str());
    return 0;
}
