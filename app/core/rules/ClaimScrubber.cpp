#include "rules/ClaimScrubber.h"

#include "common/Text.h"
#include "form/ClaimFieldReader.h"
#include "rules/PayerEdits.h"
#include "rules/ScrubDate.h"

#include <QRegularExpression>
#include <QString>

namespace {

constexpr int kServiceLines = 6;

class RuleRun {
public:
    RuleRun(const Json& values, const QDateTime& now) : m_reader(values), m_now(now) {}

    void run()
    {
        require("_2_patient_name", "Box 2 - Patient Name", "Patient name is required for claim submission.",
                "Enter patient's full name in Last, First Middle format.", "Patient Name");
        require("_3_patient_dob", "Box 3 - Patient Date of Birth", "Patient date of birth is required.",
                "Enter DOB in MM/DD/YYYY format.", "Patient DOB");
        check_sex();
        require("_5_patient_address", "Box 5 - Patient Address", "Patient street address is required.",
                "Enter complete street address.", "Patient Address");
        check_city_state_zip();
        require("_1a_insured_id", "Box 1a - Insured's ID Number",
                "Insurance ID number is required for claim processing.",
                "Enter the member ID from the insurance card.", "Insured ID");
        check_insurance_type();
        check_diagnoses();
        check_service_lines();
        check_billing_npi();
        recommend("_24_1_j_rendering_npi", "Box 24J - Rendering Provider NPI",
                  "Rendering provider NPI is recommended for each service line.", "Rendering Provider NPI");
        check_place_of_service();
        check_future_service_date();
        recommend("_28_total_charges", "Box 28 - Total Charges",
                  "Total charges field is empty. Should match sum of line items.", "Total Charges");
        recommend("_12_patient_signature", "Box 12 - Patient Signature",
                  "Patient signature/authorization on file should be indicated.", "Patient Signature");
        recommend("_33b_taxonomy", "Box 33b - Taxonomy Code", "Provider taxonomy code is recommended for some payers.",
                  "Taxonomy Code");
        PayerEdits::append(m_reader, m_result);
    }

    ScrubResult take() { return std::move(m_result); }

private:
    std::string raw(const std::string& key) const { return m_reader.value(key); }
    std::string trimmed(const std::string& key) const { return text::trimmed(m_reader.value(key)); }

    void error(std::string field, std::string message, std::string suggestion)
    {
        m_result.errors.push_back({std::move(field), std::move(message), std::move(suggestion)});
    }
    void warning(std::string field, std::string message)
    {
        m_result.warnings.push_back({std::move(field), std::move(message), std::string()});
    }
    void pass(std::string label) { m_result.passed.push_back(std::move(label)); }

    void require(const char* key, const char* field, const char* message, const char* suggestion, const char* label)
    {
        if (raw(key).empty())
            error(field, message, suggestion);
        else
            pass(label);
    }

    // A warning with a trimmed value.
    void recommend(const char* key, const char* field, const char* message, const char* label)
    {
        if (trimmed(key).empty())
            warning(field, message);
        else
            pass(label);
    }

    void check_sex()
    {
        if (raw("_3_patient_sex_m").empty() && raw("_3_patient_sex_f").empty())
            error("Box 3 - Patient Sex", "Patient sex must be indicated.", "Check either Male or Female.");
        else
            pass("Patient Sex");
    }

    void check_city_state_zip()
    {
        if (raw("_5_patient_city").empty() || raw("_5_patient_state").empty() || raw("_5_patient_zip").empty())
            error("Box 5 - Patient City/State/ZIP", "Complete patient city, state, and ZIP code are required.",
                  "Fill in all address fields.");
        else
            pass("Patient City/State/ZIP");
    }

    void check_insurance_type()
    {
        static const char* const kinds[] = {"_1_medicare", "_1_medicaid",  "_1_tricare", "_1_champva",
                                            "_1_group_health", "_1_feca", "_1_other"};
        for (const char* key : kinds) {
            if (!raw(key).empty()) {
                pass("Insurance Type");
                return;
            }
        }
        warning("Box 1 - Insurance Type", "No insurance type selected. This may cause claim rejection.");
    }

    void check_diagnoses()
    {
        std::vector<std::string> codes;
        for (char letter = 'a'; letter <= 'l'; ++letter) {
            const std::string code = trimmed(std::string("_21_dx_") + letter);
            if (!code.empty())
                codes.push_back(code);
        }
        if (codes.empty()) {
            error("Box 21 - Diagnosis Codes", "At least one ICD-10 diagnosis code is required.",
                  "Enter the primary diagnosis code in Box 21A.");
            return;
        }
        pass("Diagnosis Codes (" + std::to_string(codes.size()) + " entered)");
        static const QRegularExpression icd10(QStringLiteral("^[A-Z][0-9]{2}\\.?[0-9A-Z]{0,4}$"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (const std::string& code : codes) {
            QString bare = QString::fromStdString(code);
            bare.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
            if (bare.size() >= 3 && !icd10.match(bare).hasMatch())
                warning("Box 21 - Diagnosis \"" + code + "\"", "\"" + code + "\" may not be a valid ICD-10 code format.");
        }
    }

    static bool is_procedure_code(const std::string& code)
    {
        static const QRegularExpression cpt(QStringLiteral("^(?:[0-9]{5}|[A-Z][0-9]{4})$"));
        return cpt.match(QString::fromStdString(code)).hasMatch();
    }

    void check_service_lines()
    {
        bool any_line = false;
        for (int line = 1; line <= kServiceLines; ++line) {
            const std::string prefix = "_24_" + std::to_string(line) + "_";
            const std::string cpt = trimmed(prefix + "d_cpt");
            if (cpt.empty())
                continue;
            any_line = true;
            const std::string n = std::to_string(line);
            if (trimmed(prefix + "a_dos_from").empty())
                error("Box 24A Line " + n + " - Date of Service", "Date of service is missing for CPT " + cpt + ".",
                      "Enter the service date in MM/DD/YY format.");
            if (trimmed(prefix + "f_charges").empty())
                error("Box 24F Line " + n + " - Charges", "Charges are missing for CPT " + cpt + ".",
                      "Enter the charge amount for this service.");
            if (trimmed(prefix + "e_dx_pointer").empty())
                warning("Box 24E Line " + n + " - Diagnosis Pointer",
                        "No diagnosis pointer for CPT " + cpt + ". Link to diagnosis required.");
            if (!is_procedure_code(cpt))
                warning("Box 24D Line " + n + " - CPT Code", "\"" + cpt + "\" may not be a valid CPT/HCPCS code format.");
        }
        if (any_line)
            pass("Service Lines Present");
        else
            error("Box 24 - Service Lines", "At least one service line with CPT code is required.",
                  "Enter procedure codes in Box 24D.");
    }

    void check_billing_npi()
    {
        const std::string npi = trimmed("_33a_billing_npi");
        if (npi.empty()) {
            error("Box 33a - Billing Provider NPI", "Billing provider NPI is required for electronic claims.",
                  "Enter the 10-digit NPI number.");
            return;
        }
        const bool ten_digits = npi.size() == 10 && npi.find_first_not_of("0123456789") == std::string::npos;
        if (ten_digits)
            pass("Billing Provider NPI");
        else
            warning("Box 33a - Billing Provider NPI", "NPI \"" + npi + "\" should be exactly 10 digits.");
    }

    void check_place_of_service()
    {
        if (trimmed("_24_1_b_pos").empty())
            error("Box 24B - Place of Service", "Place of Service code is required.",
                  "Enter 2-digit POS code (e.g., 11 for Office, 21 for Hospital).");
        else
            pass("Place of Service");
    }

    void check_future_service_date()
    {
        const std::string from = trimmed("_24_1_a_dos_from");
        if (from.empty())
            return;
        const auto date = ScrubDate::parse(from);
        if (date && QDateTime(*date, QTime(0, 0)) > m_now)
            error("Box 24A - Date of Service", "Date of service cannot be in the future.",
                  "Verify the service date is correct.");
    }

    ClaimFieldReader m_reader;
    QDateTime m_now;
    ScrubResult m_result;
};

} // namespace

ScrubResult ClaimScrubber::validate(const Json& form_values)
{
    return validate(form_values, QDateTime::currentDateTime());
}

ScrubResult ClaimScrubber::validate(const Json& form_values, const QDateTime& now)
{
    static const Json empty = Json::object();
    RuleRun run(form_values.is_object() ? form_values : empty, now);
    run.run();
    return run.take();
}
