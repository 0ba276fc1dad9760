/*
 * Holds the fixed table that ties each report's labels to the CatalogueReports method that writes
 * it, and looks entries up by key. A caller gets an entry from entries() or find() and calls its
 * member pointer on a CatalogueReports object; nothing here runs a report. Both lists are built on
 * first use and never change afterwards, so references and pointers into them stay valid while the
 * program runs.
 */
#include "reports/ReportCatalogue.h"

const std::vector<ReportCatalogue::Entry>& ReportCatalogue::entries()
{
    using C = CatalogueReports;
    // The first string of each row is one of the names in categories(), and the rows are grouped
    // in the same order as that list. A method may stand in more than one row:
    // generate_payer_mix_report and generate_diagnosis_report each serve two, which differ only in
    // their labels. The high-value row casts to C::Method to name the three-argument overload, the
    // one with the built-in threshold, since that method name has two overloads. A new report
    // needs a row here to be found by find().
    static const std::vector<Entry> list = {
        {"FINANCIAL", "Monthly Summary", "Monthly Summary", &C::generate_monthly_summary, "Monthly_Summary"},
        {"FINANCIAL", "Charges by DOS", "Charges by DOS", &C::generate_dos_report, "Charges_by_DOS"},
        {"FINANCIAL", "Payment Analysis", "Payment Analysis", &C::generate_ar_aging_report, "Payment_Analysis"},
        {"FINANCIAL", "Year-over-Year", "Year-over-Year Comparison", &C::generate_year_over_year_report,
         "Year_over_Year"},
        {"CLAIMS", "Claim Volume", "Claim Volume Report", &C::generate_claim_volume_report, "Claim_Volume"},
        {"CLAIMS", "Claims by Status", "Claims by Status", &C::generate_claim_status_report, "Claims_by_Status"},
        {"CLAIMS", "Missing Data", "Claims Missing Data", &C::generate_missing_data_report, "Missing_Data"},
        {"CLAIMS", "Turnaround Time", "Claim Turnaround Time", &C::generate_turnaround_report, "Turnaround_Time"},
        {"PAYER", "Payer Mix", "Payer Mix Analysis", &C::generate_payer_mix_report, "Payer_Mix"},
        {"PAYER", "Insurance Type", "Insurance Type Breakdown", &C::generate_insurance_type_report, "Insurance_Type"},
        {"PAYER", "Top Payers", "Top Payers by Volume", &C::generate_payer_mix_report, "Top_Payers"},
        {"PAYER", "High-Value Claims", "High-Value Claims",
         static_cast<C::Method>(&C::generate_high_value_claims_report), "High_Value_Claims"},
        {"PROVIDER", "Billing Provider", "Billing Provider Summary", &C::generate_provider_summary_report,
         "Billing_Provider"},
        {"PROVIDER", "Rendering Provider", "Rendering Provider Analysis", &C::generate_rendering_provider_report,
         "Rendering_Provider"},
        {"PROVIDER", "Supervising Provider", "Supervising Provider Report", &C::generate_supervising_provider_report,
         "Supervising_Provider"},
        {"PROVIDER", "Referring Provider", "Referring Provider Report", &C::generate_referring_provider_report,
         "Referring_Provider"},
        {"PROCEDURE", "CPT Analysis", "CPT Code Analysis", &C::generate_cpt_analysis_report, "CPT_Analysis"},
        {"PROCEDURE", "Procedure Pairs", "Procedure Pair Analysis", &C::generate_procedure_pair_report,
         "Procedure_Pairs"},
        {"PROCEDURE", "Place of Service", "Place of Service Report", &C::generate_pos_report, "Place_of_Service"},
        {"PROCEDURE", "Revenue by CPT", "Revenue by CPT", &C::generate_revenue_by_cpt_report, "Revenue_by_CPT"},
        {"CODING", "Modifier Usage", "Modifier Usage Report", &C::generate_modifier_report, "Modifier_Usage"},
        {"CODING", "Units Analysis", "Units Analysis", &C::generate_units_report, "Units_Analysis"},
        {"CODING", "Diagnosis Codes", "Diagnosis Code Analysis", &C::generate_diagnosis_report, "Diagnosis_Codes"},
        {"CODING", "Top Diagnoses", "Top Diagnoses by Volume", &C::generate_diagnosis_report, "Top_Diagnoses"},
        {"PATIENT", "Demographics", "Patient Demographics", &C::generate_patient_demographics_report,
         "Patient_Demographics"},
        {"PATIENT", "New vs Established", "New vs Established Patients", &C::generate_new_established_report,
         "New_vs_Established"},
        {"PATIENT", "Emergency Claims", "Emergency Claims", &C::generate_emergency_claims_report, "Emergency_Claims"},
        {"PATIENT", "Duplicate Check", "Duplicate Claims Check", &C::generate_duplicate_check_report,
         "Duplicate_Check"},
        {"COMPLIANCE", "Authorization", "Authorization Tracking", &C::generate_authorization_report, "Authorization"},
        {"COMPLIANCE", "Denial Risk", "Denial Risk Analysis", &C::generate_denial_reasons_report, "Denial_Risk"},
        {"COMPLIANCE", "Billing Audit", "Billing Compliance Audit", &C::generate_billing_audit_report, "Billing_Audit"},
        {"COMPLIANCE", "Claim Accuracy", "Claim Accuracy Report", &C::generate_claim_accuracy_report,
         "Claim_Accuracy"},
    };
    return list;
}

// The names are spelled exactly as in the rows of entries(), so a new category has to be added in
// both places. The items are plain char pointers: == between two of them compares addresses, so
// compare their text instead.
const std::vector<const char*>& ReportCatalogue::categories()
{
    static const std::vector<const char*> list = {"FINANCIAL", "CLAIMS", "PAYER",  "PROVIDER",
                                                  "PROCEDURE", "CODING", "PATIENT", "COMPLIANCE"};
    return list;
}

// Walks the table from the top and returns the first entry whose key equals the text exactly,
// including case, so "payer mix" finds nothing. Keys have to be unique, or the later row could not
// be reached. The entry belongs to the table and must not be deleted; an unknown key gives
// nullptr, which the caller has to check.
const ReportCatalogue::Entry* ReportCatalogue::find(const QString& key)
{
    for (const Entry& entry : entries()) {
        // QLatin1String compares without building a QString for each row, and reads the key as
        // Latin-1, so keys should stay plain ASCII.
        if (key == QLatin1String(entry.key))
            return &entry;
    }
    return nullptr;
}
