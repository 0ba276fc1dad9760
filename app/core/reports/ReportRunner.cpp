/*
 * Narrows the stored lists to the claims a report needs and hands them to the catalogue method
 * that writes it. Claims are picked by patient, then by date when a range is given, and the result
 * goes to run(), which finds the entry for the key, sanitizes the claims and calls its method.
 * run() does not filter claims by its range, only passes it on to CatalogueReports, so
 * claims_in_range has to come first. The selecting methods build new lists and leave their inputs
 * unchanged.
 */
#include "reports/ReportRunner.h"

#include "claim/TemplateRule.h"
#include "reports/CatalogueReports.h"
#include "reports/ClaimSheet.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportFormat.h"
#include "reports/ReportGenerator.h"
#include "records/PracticeDetails.h"

#include <unordered_map>
#include <vector>

namespace {

// A missing key, a value that is not a string and a record that is not an object all read as empty
// text, so a numeric templateId also falls back to template_id.
std::string text_member(const Json& record, const char* key)
{
    if (!record.is_object())
        return std::string();
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A claim names its patient under "templateId" (older claims: "template_id").
std::string patient_of(const Json& claim)
{
    const std::string id = text_member(claim, "templateId");
    return id.empty() ? text_member(claim, "template_id") : id;
}

} // namespace

Json ReportRunner::claims_of_patients(const Json& patients, const Json& claims)
{
    // Points into `claims`, which must stay unchanged until the copies are made; grouping once
    // saves a search of the whole list per patient.
    std::unordered_map<std::string, std::vector<const Json*>> by_patient;
    if (claims.is_array()) {
        for (const Json& claim : claims)
            if (TemplateRule::is_claim(claim)) // a template is not a claim of any report
                by_patient[patient_of(claim)].push_back(&claim);
    }
    Json out = Json::array();
    if (!patients.is_array())
        return out;
    // The patient list decides the order: patients B, A with claims a1, b1, a2 give b1, a1, a2.
    for (const Json& patient : patients) {
        const auto it = by_patient.find(text_member(patient, "id"));
        if (it == by_patient.end())
            continue;
        for (const Json* claim : it->second)
            out.push_back(*claim);
        by_patient.erase(it); // a patient stored twice does not bring its claims twice
    }
    return out;
}

Json ReportRunner::claims_in_range(const Json& claims, const Range& range)
{
    Json out = Json::array();
    ClaimSheet sheet(claims);
    for (size_t i = 0; i < sheet.size(); ++i) {
        const auto date = ReportFormat::service_date(sheet.value(i, "box24a_1_dos_from"));
        if (date && range.contains(*date))
            out.push_back(sheet.claim(i));
    }
    return out;
}

QString ReportRunner::date_range_text(const std::optional<Range>& range, size_t claims)
{
    if (!range)
        return QStringLiteral("All Claims (%1 total)").arg(claims);
    // The two dates fill %1 and %2 in one call, which leaves %3 for the count.
    return QStringLiteral("Dates of service %1 – %2 (%3 claims)")
        .arg(range->from.toString(QStringLiteral("MM/dd/yyyy")), range->to.toString(QStringLiteral("MM/dd/yyyy")))
        .arg(claims);
}

Json ReportRunner::practice_details(const Json& practice_section)
{
    // The user's practice only: the sample practice of old settings files reads as none.
    return PracticeDetails::from_settings(practice_section).to_json();
}

QString ReportRunner::file_name(const QString& prefix, const QDateTime& now)
{
    return ReportFormat::file_name(prefix, now);
}

ReportOutcome ReportRunner::run(const QString& key, Json& claims, const Json& postings, const Json& practice,
                                const QString& path, const QString& date_range, const QDateTime& now,
                                const QString& assets_dir, const std::optional<Range>& range)
{
    const ReportCatalogue::Entry* entry = ReportCatalogue::find(key);
    if (!entry) {
        ReportOutcome unknown;
        unknown.path = path;
        unknown.error = QStringLiteral("Unknown report: %1").arg(key);
        return unknown;
    }
    // An unknown key has already returned with the claims untouched; from here the caller's own
    // list is changed.
    if (!claims.is_array())
        claims = Json::array();
    ReportGenerator::_sanitize_claims(claims);
    const ReportGenerator generator(practice, now, assets_dir);
    const CatalogueReports reports(generator, postings, range);
    return (reports.*(entry->method))(claims, path, date_range);
}
