// Store costs at a busy practice's yearly volume: 2,500 patients, 12,500 claims of 225 keys
// (~250 MB of claims.json), or several years of it with --years N. Prints medians in
// milliseconds, the peak memory of the store, and one summary line per core setting: all the
// cores the process may use, then two (an office PC); the last line is the two-core one.
#include "BenchSupport.h"
#include "common/AtomicFile.h"
#include "common/ByteChecksum.h"
#include "common/FileBytes.h"
#include "store/Database.h"
#include "store/JsonFile.h"
#include "store/json/JsonReader.h"
#include "store/json/JsonWriter.h"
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
#include <tuple>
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
    for (int p = 0; p < 2500 * years; ++p)
        patients.push_back(Json{{"id", patient_id(p)},
                                {"name", "Doe" + std::to_string(p) + ", John"},
                                {"pdfPath", "CMS1500_form.pdf"},
                                {"fields", Json::array()},
                                {"createdAt", "2026-01-02T09:00:00"},
                                {"updatedAt", "2026-01-02T09:00:00"}});
    JsonFile(QDir(dir).filePath("patients.json"), JsonFile::Kind::List).write(patients);
    // Claim by claim, as the store writes the list: five years of claims never stand in memory
    // at once.
    AtomicFile claims(QDir(dir).filePath("claims.json"));
    WriteResult written = claims.open();
    if (written)
        written = claims.write(std::string_view("["));
    for (int n = 0; n < 12500 * years && written; ++n) {
        written = claims.write(std::string_view(n == 0 ? "\n  " : ",\n  "));
        if (written)
            written = claims.write(JsonWriter::dump_nested(make_claim(n, patient_id(n / 5)), 2, false, 1));
    }
    if (written)
        written = claims.write(std::string_view("\n]"));
    if (written)
        written = claims.commit();
    if (!written)
        std::printf("claims.json could not be written: %s\n", written.reason.c_str());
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
    double first_save_ms, first_copy_ms, save_ms, edit_ms, copy_ms, whole_save_ms, unchanged_ms, changed_ms, refresh500_ms,
        read_one_ms, read_two_ms, read_default_ms, checksum_ms;
    double peak_rss_mb; // after opening, saving and editing, before the reads from outside
};

// Medians of `measured` and of a plain durable copy of `claims_path`, taken in turns so that
// both see the same load on a shared disk.
std::pair<double, double> median_ms_beside_copy(int runs, const QString& claims_path, const std::function<void()>& measured,
                                                double* first_copy_ms = nullptr)
{
    const QString copy_path = claims_path + ".copy";
    const auto copy = [&] {
        // As durable as the store's own saves: temporary file, flush to disk, rename over the
        // previous copy (a save, too, replaces a file as large), flush of the folder; read 4 MB
        // at a time, as the saves read the old file, so the copy holds no more memory than they do.
        QFile in(claims_path);
        in.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        AtomicFile out(copy_path);
        WriteResult written = out.open();
        std::string piece(std::size_t(4) << 20, '\0');
        for (qint64 got; written && (got = in.read(&piece[0], qint64(piece.size()))) > 0;)
            written = out.write(std::string_view(piece.data(), std::size_t(got)));
        if (written)
            out.commit();
    };
    std::vector<double> copies, times;
    const double first_copy = median_ms(1, copy); // the first copy to be replaced
    if (first_copy_ms)
        *first_copy_ms = first_copy;
    for (int i = 0; i < runs; ++i) {
        copies.push_back(median_ms(1, copy));
        times.push_back(median_ms(1, measured));
    }
    QFile::remove(copy_path);
    std::sort(copies.begin(), copies.end());
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], copies[copies.size() / 2]};
}

// One pass over a built folder, on the cores the process may use now.
Figures measure(const QString& dir, int claim_count)
{
    const QString claims_path = QDir(dir).filePath("claims.json");
    Database db(dir);
    const Json sample = make_claim(99999, patient_id(7));
    static int added = 0;
    const auto add_one = [&] {
        Json claim = sample;
        claim["id"] = "record_bench" + std::to_string(added++);
        db.add_record(claim);
    };
    Figures f {};
    // The first save after opening copies every claim from the file it read.
    f.first_save_ms = median_ms(1, add_one);
    double save_copy_ms = 0;
    std::tie(f.save_ms, save_copy_ms) = median_ms_beside_copy(5, claims_path, add_one, &f.first_copy_ms);
    // The memory of the store as the application holds it: opened, saved into, edited.
    const auto peak_so_far = [] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_maxrss) / 1024.0;
    };
    const std::string middle = bench::claim_id(claim_count / 2);
    int edits = 0;
    double edit_copy_ms = 0;
    std::tie(f.edit_ms, edit_copy_ms) = median_ms_beside_copy(5, claims_path, [&] {
        db.update_record(middle, Json{{"name", "Edited " + std::to_string(edits++)}});
    });
    f.copy_ms = (save_copy_ms + edit_copy_ms) / 2;
    f.peak_rss_mb = peak_so_far();
    // A save after the list was handed out for changes (the whole-store import) serialises
    // every claim, on this one thread.
    f.whole_save_ms = median_ms(1, [&] {
        db.records();
        db.save_records();
    });
    f.unchanged_ms = median_ms(21, [&] { (void)db.get_records().size(); });
    f.changed_ms = median_ms(3, [&] { (void)db.get_records().size(); }, [&] { touch_from_outside(claims_path); });
    f.refresh500_ms = median_ms(5, [&] {
        for (int i = 0; i < 500; ++i)
            (void)db.get_records(patient_id(i)).size();
    });
    // The reader's worker threads, weighed on the same file: one thread against the default.
    FileBytes claims_bytes;
    claims_bytes.read(claims_path, nullptr);
    f.read_one_ms = median_ms(3, [&] { (void)JsonReader::parse(claims_bytes.begin(), claims_bytes.end(), 1).size(); });
    f.read_two_ms = median_ms(3, [&] { (void)JsonReader::parse(claims_bytes.begin(), claims_bytes.end(), 2).size(); });
    f.read_default_ms = median_ms(3, [&] { (void)JsonReader::parse(claims_bytes.begin(), claims_bytes.end()).size(); });
    // What a save spends proving the claims it copies: the checksum of each claim's text over a
    // 4 MB window just read (so in the cache, as in the save), timed apart from the reading.
    {
        const std::size_t claim_bytes = claims_bytes.size() / std::size_t(std::max(claim_count, 1));
        std::string window;
        std::vector<double> runs;
        for (int run = 0; run < 3; ++run) {
            double hashing = 0;
            std::uint64_t sink = 0;
            for (std::size_t at = 0; at < claims_bytes.size(); at += std::size_t(4) << 20) {
                window.assign(claims_bytes.begin() + at, std::min<std::size_t>(std::size_t(4) << 20, claims_bytes.size() - at));
                const auto start = std::chrono::steady_clock::now();
                for (std::size_t piece = 0; piece < window.size(); piece += claim_bytes)
                    sink += ByteChecksum::of(window.data() + piece, std::min(claim_bytes, window.size() - piece));
                hashing += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
            runs.push_back(hashing + double(sink & 1) * 1e-9);
        }
        std::sort(runs.begin(), runs.end());
        f.checksum_ms = runs[1];
    }
    return f;
}

void print(const Figures& f, unsigned cores)
{
    std::printf("-- on %u cores\n", cores);
    std::printf("first save after opening:      %8.1f ms\n", f.first_save_ms);
    std::printf("the first plain copy after it: %8.1f ms\n", f.first_copy_ms);
    std::printf("save one new claim:            %8.1f ms\n", f.save_ms);
    std::printf("edit one claim in the middle:  %8.1f ms\n", f.edit_ms);
    std::printf("plain durable copy:            %8.1f ms\n", f.copy_ms);
    std::printf("save serialising every claim:  %8.1f ms\n", f.whole_save_ms);
    std::printf("get_records() unchanged:       %8.3f ms\n", f.unchanged_ms);
    std::printf("get_records() after a change:  %8.1f ms\n", f.changed_ms);
    std::printf("500 x get_records(patient):    %8.1f ms\n", f.refresh500_ms);
    std::printf("parse claims.json, 1 thread:   %8.1f ms\n", f.read_one_ms);
    std::printf("parse claims.json, 2 threads:  %8.1f ms\n", f.read_two_ms);
    std::printf("parse claims.json, default:    %8.1f ms (threads from 4 cores)\n", f.read_default_ms);
    std::printf("checksums a save verifies:     %8.1f ms (%.1f %% of saving one new claim)\n", f.checksum_ms,
                100.0 * f.checksum_ms / f.save_ms);
}

std::string summary(const Figures& f, unsigned cores)
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "cores=%u save_vs_copy=%.2f edit_vs_copy=%.2f unchanged_read_ms=%.3f refresh500_ms=%.1f "
                  "read_1thread_ms=%.0f read_2threads_ms=%.0f read_default_ms=%.0f",
                  cores, f.save_ms / f.copy_ms, f.edit_ms / f.copy_ms, f.unchanged_ms, f.refresh500_ms, f.read_one_ms,
                  f.read_two_ms, f.read_default_ms);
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
