#pragma once

#include "common/Json.h"
#include "reports/ReportOutcome.h"
#include "reports/ReportPeriod.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Runs one report of the catalogue over the stored claims: what the reports dialog and the
// command line share. Works on the lists as loaded from the store.
class ReportRunner final {
public:
    using Range = ReportPeriod;

    // The claims of every patient, patient by patient in stored order and each patient's claims
    // in stored order; claims of no stored patient and templates are left out. One pass over each list.
    static Json claims_of_patients(const Json& patients, const Json& claims);
    // The claims whose first date of service (line 1 of Box 24A) falls in the range, both ends
    // included; claims without a readable date are left out.
    static Json claims_in_range(const Json& claims, const Range& range);
    // "All Claims (12 total)", or "Dates of service 01/01/2026 – 03/31/2026 (12 claims)".
    static QString date_range_text(const std::optional<Range>& range, size_t claims);
    // The practice details of the report header from the settings' practice section: name,
    // address, city, state, zip, phone, npi and tax_id as text, empty when missing.
    static Json practice_details(const Json& practice_section);
    // "{prefix}_YYYYMMDD_HHMMSS.pdf"
    static QString file_name(const QString& prefix, const QDateTime& now);

    // Sanitizes the claims in place and writes the report of `key` to `path`. `range` is the
    // period the postings sections cover (every posting without one); the claims come already
    // chosen by it.
    static ReportOutcome run(const QString& key, Json& claims, const Json& postings, const Json& practice,
                             const QString& path, const QString& date_range, const QDateTime& now = QDateTime(),
                             const QString& assets_dir = QString(), const std::optional<Range>& range = std::nullopt);
};
