/*
 * Gathers a family of PDF reports behind one call shape, so a caller can hold a member pointer and
 * run whichever report was chosen. The generator, the postings and the optional period are fixed
 * at construction, while claims, path and range text come with each call. The report methods are
 * const and answer a ReportOutcome, so one object can run several reports in turn over the same
 * postings.
 */
#pragma once

#include "common/Json.h"
#include "reports/ReportOutcome.h"
#include "reports/ReportPeriod.h"

#include <QString>

#include <optional>

// A forward declaration is enough here because the class only holds and takes the generator by
// reference; code that calls into it needs the full header.
class ReportGenerator;

// The analysis reports of the reports dialog. Each takes the claims (sanitized), the output
// path and the date-range text printed under the subtitle, writes one PDF and answers it.
// None filters claims by date: every claim handed in is counted. Payment Analysis and the
// denial report also read the postings: what is still owed, and what was posted in the period
// (by the posting's date; every posting without a period). Claims by Status reads a claim's
// status from its postings.
class CatalogueReports final {
public:
    // With the generator alone, the postings are an empty array and no period is set, so a report
    // that reads postings finds none. Pass the postings to get figures for money owed or posted.
    // The constructor is explicit, so a ReportGenerator never turns into a CatalogueReports by
    // accident.
    explicit CatalogueReports(const ReportGenerator& generator, Json postings = Json::array(),
                              std::optional<ReportPeriod> period = std::nullopt);

    using Method = ReportOutcome (CatalogueReports::*)(const Json&, const QString&, const QString&) const;

    // The range is only text to print and is separate from the period given to the constructor.
    // Changing one does not change the other, so a caller must keep the two in agreement or the
    // subtitle will name other dates than the postings counted.
    ReportOutcome generate_monthly_summary(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_dos_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_ar_aging_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_year_over_year_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_claim_volume_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_claim_status_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_missing_data_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_turnaround_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_payer_mix_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_insurance_type_report(const Json& claims, const QString& path, const QString& range) const;
    // This overload exists to fit Method: a default argument on the longer overload would not
    // change its type, so its address could not be stored there. It passes 50000 cents, which is
    // 500.00. Because the name is overloaded, taking its address needs a Method target to select
    // this one.
    ReportOutcome generate_high_value_claims_report(const Json& claims, const QString& path, const QString& range) const
    {
        return generate_high_value_claims_report(claims, path, range, 50000);
    }
    // The threshold is in cents, so 1,000.00 is passed as 100000. With its fourth parameter this
    // overload cannot be called through Method.
    ReportOutcome generate_high_value_claims_report(const Json& claims, const QString& path, const QString& range,
                                                    long long threshold_cents) const;
    ReportOutcome generate_provider_summary_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_rendering_provider_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_supervising_provider_report(const Json& claims, const QString& path,
                                                       const QString& range) const;
    ReportOutcome generate_referring_provider_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_cpt_analysis_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_procedure_pair_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_pos_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_revenue_by_cpt_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_modifier_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_units_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_diagnosis_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_patient_demographics_report(const Json& claims, const QString& path,
                                                       const QString& range) const;
    ReportOutcome generate_new_established_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_emergency_claims_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_duplicate_check_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_authorization_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_denial_reasons_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_billing_audit_report(const Json& claims, const QString& path, const QString& range) const;
    ReportOutcome generate_claim_accuracy_report(const Json& claims, const QString& path, const QString& range) const;

private:
    // Held by reference and not owned: the generator must outlive this object.
    const ReportGenerator& m_generator;
    Json m_postings;
    // Empty means no limit by posting date, which is not the same as a period without postings.
    std::optional<ReportPeriod> m_period;
};
