// Times the claim form view: the first load_form (page render, field extraction, 225 inputs),
// the median of the next 20 loads of other claims with both caches warm, and the median of 20
// new claims for patients who have claims (a blank load, then the boxes filled from the
// patient's last claim and the practice details), what "New Claim" in the browser waits for.
#include "BenchSupport.h"
#include "widgets/form/PDFFormView.h"
#include "records/NewClaimPrefill.h"
#include "records/PracticeDetails.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A claim filled the way a clerk fills one: every text input, a few check boxes.
Json claim_data(const PDFFormView& view, int n)
{
    Json data = Json::object();
    int i = 0;
    for (const auto& [id, widget] : view.field_widgets()) {
        // Check boxes are the push buttons among the widgets; whatever does not inherit
        // QPushButton gets text.
        const bool check_box = widget->inherits("QPushButton");
        // Text is numbered by claim and position: claim 3 puts V3012 in the widget at position 12.
        // With fewer than 1000 inputs no two claims share a text, so each load brings new values.
        // Check boxes are ticked at positions 0, 7, 14 and so on, counted over all the widgets.
        data[id.toStdString()] = check_box ? std::string(i % 7 == 0 ? "X" : "") : "V" + std::to_string(n * 1000 + i);
        ++i;
    }
    return data;
}

double elapsed_ms(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1.0e6;
}

} // namespace

int main(int argc, char* argv[])
{
    bench::use_offscreen_platform_when_headless();
    QApplication app(argc, argv);

    QTemporaryDir data_dir, settings_dir;
    Database database(data_dir.path());
    Settings settings(settings_dir.path());
    PDFFormView view(&database, &settings);
    view.resize(1200, 900);
    view.show();
    QApplication::processEvents();

    std::vector<Json> patients;
    for (int p = 0; p < 7; ++p)
        patients.push_back(database.add_template(
            {{"name", "Patient " + std::to_string(p)}, {"pdfPath", "CMS1500_form.pdf"}, {"fields", Json::array()}}).value);

    QElapsedTimer timer;
    timer.start();
    view.load_form(patients[0]);
    QApplication::processEvents();
    const double first_ms = elapsed_ms(timer);
    std::printf("first load: %zu inputs\n", view.field_widgets().size());

    std::vector<Json> claims;
    for (int n = 0; n < 20; ++n)
        claims.push_back(database.add_record({{"name", "Claim " + std::to_string(n)},
                                              {"templateId", patients[size_t(n % 7)]["id"]},
                                              {"data", claim_data(view, n)}}).value);

    std::vector<double> next;
    for (int n = 0; n < 20; ++n) {
        timer.restart();
        view.load_form(patients[size_t(n % 7)], claims[size_t(n)]);
        QApplication::processEvents();
        next.push_back(elapsed_ms(timer));
    }
    std::sort(next.begin(), next.end());
    const double median = (next[9] + next[10]) / 2;
    std::printf("next loads: min %.1f ms, max %.1f ms\n", next.front(), next.back());

    PracticeDetails practice;
    practice.name = QStringLiteral("Harbor Clinic");
    practice.address = QStringLiteral("1 Main St");
    practice.npi = QStringLiteral("1234567893");
    std::vector<double> fresh;
    for (int n = 0; n < 20; ++n) {
        const Json& patient = patients[size_t(n % 7)];
        timer.restart();
        view.load_form(patient);
        view.prefill(NewClaimPrefill::values(database.get_records(patient["id"].get<std::string>()), practice,
                                             QDate::currentDate()));
        QApplication::processEvents();
        fresh.push_back(elapsed_ms(timer));
    }
    std::sort(fresh.begin(), fresh.end());
    std::printf("first_load_ms=%.1f next_load_ms=%.1f new_claim_ms=%.1f\n", first_ms, median,
                (fresh[9] + fresh[10]) / 2);
    return 0;
}
