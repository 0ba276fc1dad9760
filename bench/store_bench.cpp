// Store costs at a busy practice's yearly volume: 2,500 patients, 12,500 claims of 225 keys
// (~250 MB of claims.json). Prints medians in milliseconds; the last line is the summary.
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

void build_folder(const QString& dir)
{
    Json patients = Json::array();
    Json claims = Json::array();
    for (int p = 0; p < 2500; ++p) {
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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString dir = temp.path();
    std::printf("building a data folder with 2500 patients and 12500 claims...\n");
    build_folder(dir);
    const QString claims_path = QDir(dir).filePath("claims.json");
    std::printf("claims.json: %.1f MB\n", double(QFileInfo(claims_path).size()) / 1e6);

    Database db(dir);
    const Json sample = make_claim(99999, patient_id(7));
    int added = 0;

    const double save_ms = median_ms(5, [&] {
        Json claim = sample;
        claim["id"] = "record_bench" + std::to_string(added++);
        db.add_record(claim);
    });
    const double unchanged_ms = median_ms(21, [&] { (void)db.get_records().size(); });
    const double changed_ms =
        median_ms(3, [&] { (void)db.get_records().size(); }, [&] { touch_from_outside(claims_path); });
    const double refresh500_ms = median_ms(5, [&] {
        for (int i = 0; i < 500; ++i)
            (void)db.get_records(patient_id(i)).size();
    });
    const QString copy_path = QDir(dir).filePath("claims_copy.json");
    const double copy_ms = median_ms(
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
    const double read_one_ms =
        median_ms(3, [&] { (void)JsonReader::parse(claims_bytes.begin(), claims_bytes.end(), 1).size(); });
    const double read_default_ms =
        median_ms(3, [&] { (void)JsonReader::parse(claims_bytes.begin(), claims_bytes.end()).size(); });

    std::printf("parse claims.json, 1 thread:   %8.1f ms\n", read_one_ms);
    std::printf("parse claims.json, %u threads: %8.1f ms\n", std::min(8u, usable_cores()), read_default_ms);
    std::printf("save one new claim:            %8.1f ms\n", save_ms);
    std::printf("plain durable copy:            %8.1f ms\n", copy_ms);
    std::printf("get_records() unchanged:       %8.3f ms\n", unchanged_ms);
    std::printf("get_records() after a change:  %8.1f ms\n", changed_ms);
    std::printf("500 x get_records(patient):    %8.1f ms\n", refresh500_ms);
    std::printf("save_vs_copy=%.2f unchanged_read_ms=%.3f refresh500_ms=%.1f\n", save_ms / copy_ms, unchanged_ms,
                refresh500_ms);
    return 0;
}
