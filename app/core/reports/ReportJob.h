#pragma once

#include "common/Json.h"
#include "reports/ReportOutcome.h"
#include "reports/ReportProgress.h"
#include "reports/ReportRunner.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

// One report of the catalogue as the reports dialog asks for it, over plain data only, so that
// it can be written on a worker thread while the window goes on: the store's claim list as a
// snapshot (it stays as taken whatever the store does meanwhile), copies of the patients and
// postings, the practice details. run() is what the dialog's worker and the benchmark call.
struct ReportJob {
    QString key;
    std::optional<ReportRunner::Range> range;
    std::shared_ptr<const Json> claims; // Database::records_snapshot()
    Json patients = Json::array();
    Json postings = Json::array();
    Json practice = Json::object();
    QString path;
    QDateTime now;
    QString assets_dir;

    ReportProgress progress;

    struct Result {
        ReportOutcome outcome;
        bool no_claims = false; // no stored patient's claim (in the range): nothing was written
        bool cancelled = false;
        QString date_range; // as the report's header says it
        std::size_t claims = 0; // in the report
    };
    // The claims of the stored patients (in the range), then the report written to `path`.
    Result run();
    Result result; // where the worker leaves run()'s answer
};
