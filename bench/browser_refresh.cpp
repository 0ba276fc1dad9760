// Patient browser refresh at a busy practice's yearly volume: 2,500 patients (each with the
// form's field list, as the browser creates them) and 12,500 claims of 225 keys. Times refresh()
// of a shown browser, including the event processing that lays out and paints the rebuilt list,
// with no patient open and with a patient of 20 claims open. Prints medians in milliseconds; the
// last line is the summary.
#include "widgets/browser/DatabaseView.h"

#include "form/FieldDefinition.h"
#include "form/FormFieldExtractor.h"
#include "BenchSupport.h"
#include "store/Database.h"
#include "store/StoreTransfer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kPatients = qEnvironmentVariableIsSet("BENCH_PATIENTS") ? qEnvironmentVariableIntValue("BENCH_PATIENTS") : 2500;
const int kClaims = kPatients * 5;
constexpr int kOpenPatientClaims = 20;

using bench::median_ms;
using bench::patient_id;

Json make_claim(int n, const std::string& owner)
{
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "2026-%02d-%02dT%02d:%02d:07.123456", 1 + n % 12, 1 + n % 28, n % 24, n % 60);
    return Json{{"id", bench::claim_id(n)}, {"templateId", owner}, {"name", "Claim " + std::to_string(n)},
                {"data", bench::form_claim_data(n)}, {"createdAt", stamp}, {"updatedAt", stamp}};
}

} // namespace

int main(int argc, char* argv[])
{
    bench::use_offscreen_platform_when_headless();
    QApplication app(argc, argv);
    QTemporaryDir temp;
    Database db(temp.path() + "/data");

    const Json fields = FieldDefinition::list_to_json(
        FormFieldExtractor::extract(QStringLiteral(VERADESK_ASSETS "/CMS1500_form.pdf")));
    Json& patients = db.templates();
    for (int p = 0; p < kPatients; ++p)
        patients.push_back(Json{{"name", "Patient " + std::to_string((p * 7919) % kPatients) + ", Test"},
                                {"pdfPath", "CMS1500_form.pdf"}, {"fields", fields}, {"pageCount", 2},
                                {"id", patient_id(p)}, {"createdAt", "2026-01-02T03:04:05"},
                                {"updatedAt", "2026-01-02T03:04:05"}});
    // Patient 0 has 20 claims; the rest are spread over the others.
    Json& claims = db.records();
    for (int c = 0; c < kClaims; ++c) {
        const int owner = c < kOpenPatientClaims ? 0 : 1 + (c % (kPatients - 1));
        claims.push_back(make_claim(c, patient_id(owner)));
    }
    db.save_templates();
    db.save_records();
    std::printf("store: %d patients, %d claims, %d fields per patient\n", kPatients, kClaims,
                static_cast<int>(fields.size()));

    DatabaseView view(&db);
    view.resize(1400, 900);
    view.show();
    QApplication::processEvents();

    auto refresh_and_settle = [&] {
        view.refresh();
        QApplication::processEvents();
    };
    const double closed = median_ms(5, refresh_and_settle);
    std::printf("refresh, no patient open: %.1f ms\n", closed);

    view.set_expanded_template_id(QString::fromStdString(patient_id(0)));
    const double open = median_ms(5, refresh_and_settle);
    std::printf("refresh, patient with %d claims open: %.1f ms\n", kOpenPatientClaims, open);

    // The whole store through an export file and back into an empty store, once.
    const QString export_path = QDir(temp.path()).filePath(QStringLiteral("export é.json"));
    std::string error;
    auto start = Clock::now();
    const bool written = StoreTransfer::write(export_path, db.templates(), db.records(), std::string(), &error);
    const double export_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Database empty(temp.path() + "/empty");
    start = Clock::now();
    const auto contents = StoreTransfer::read(export_path, &error);
    const auto added = contents ? StoreTransfer::import_into(empty, std::move(*contents), &error) : std::nullopt;
    const double import_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("export of %.0f MB: %s in %.0f ms; import into an empty store: %d items in %.0f ms%s%s\n",
                QFileInfo(export_path).size() / 1e6, written ? "written" : "FAILED", export_ms, added.value_or(-1),
                import_ms, error.empty() ? "" : " error: ", error.c_str());

    std::printf("refresh_ms=%.0f refresh_open_ms=%.0f\n", closed, open);
    return 0;
}
