#include "rules/ClaimScrubber.h"

#include "claim/PracticeIdentity.h"
#include "common/Money.h"
#include "common/Text.h"
#include "form/ClaimFieldReader.h"
#include "x12/EDI837PGenerator.h"
#include "rules/PayerEdits.h"
#include "rules/ScrubDate.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace {

constexpr int kServiceLines = 6;

class RuleRun {
public:
    RuleRun(const Json& values, const QDateTime& now, const ClaimScrubber::Practice* practice)
        : m_reader(values), m_now(now), m_practice(practice)
    {
    }

    void run()
    {
        require("_2_patient_name", "Box 2 - Patient Name", "Patient name is required for claim submission.",
                "Enter patient's full name in Last, First Middle format.", "Box 2", "Patient Name");
        check_birth_date();
        check_sex();
        require("_5_patient_address", "Box 5 - Patient Address", "Patient street address is required.",
                "Enter complete street address.", "Box 5", "Patient Address");
        check_city_state_zip();
        require("_1a_insured_id", "Box 1a - Insured's ID Number",
                "Insurance ID number is required for claim processing.",
                "Enter the member ID from the insurance card.", "Box 1a", "Insured ID");
        check_insurance_type();
        check_diagnoses();
        check_service_lines();
        check_billing_npi();
        recommend("_24_1_j_rendering_npi", "Box 24J - Rendering Provider NPI",
                  "Rendering provider NPI is recommended for each service line.", "Box 24J", "Rendering Provider NPI");
        check_place_of_service();
        check_future_service_date();
        check_total_charges();
        recommend("_12_patient_signature", "Box 12 - Patient Signature",
                  "Patient signature/authorization on file should be indicated.", "Box 12", "Patient Signature");
        recommend("_33b_taxonomy", "Box 33b - Taxonomy Code", "Provider taxonomy code is recommended for some payers.",
                  "Box 33b", "Taxonomy Code");
        check_tax_id();
        check_billing_provider();
        check_rendering_provider_name();
        check_payer_id();
        PayerEdits::append(m_reader, m_result);
        m_result.drop_failed_boxes();
    }

    ScrubResult take() { return std::move(m_result); }

private:
    std::string raw(const std::string& key) const { return m_reader.value(key); }
    std::string trimmed(const std::string& key) const { return text::trimmed(m_reader.value(key)); }

    void add(Check check, std::string field, std::string message, std::string suggestion = std::string())
    {
        m_result.add(check, std::move(field), std::move(message), std::move(suggestion));
    }

    void require(const char* key, const char* field, const char* message, const char* suggestion, const char* box,
                 const char* label)
    {
        if (raw(key).empty())
            add(Check::RequiredBox, field, message, suggestion);
        else
            m_result.pass(box, label);
    }

    void recommend(const char* key, const char* field, const char* message, const char* box, const char* label)
    {
        if (trimmed(key).empty())
            add(key == std::string("_12_patient_signature") ? Check::SignatureMissing
                : key == std::string("_33b_taxonomy")       ? Check::TaxonomyMissing
                                                            : Check::RenderingNpiMissing,
                field, message);
        else
            m_result.pass(box, label);
    }

    // Whether the settings' practice fills an empty Box 33a and Box 25 of this claim.
    bool practice_fills() const
    {
        return m_practice && PracticeIdentity::is_settings_practice(trimmed("_33_billing_provider_name"), m_practice->name);
        // (Box 33a is empty whenever this is asked, so the NPI does not tell the practice.)
    }

    // A date as the 837P reads it; nullopt when it is no day of the calendar.
    std::optional<QDate> date_of(const std::string& text, bool birth_date) const
    {
        const std::string date = EDI837PGenerator::_clean_date(text, m_now.date(), birth_date);
        if (date.size() != 8)
            return std::nullopt;
        return QDate::fromString(QString::fromStdString(date), QStringLiteral("yyyyMMdd"));
    }

    void check_birth_date()
    {
        const std::string dob = trimmed("_3_patient_dob");
        const char* field = "Box 3 - Patient Date of Birth";
        if (dob.empty()) {
            add(Check::RequiredBox, field, "Patient date of birth is required.", "Enter DOB in MM/DD/YYYY format.");
            return;
        }
        const auto birth = date_of(dob, true);
        if (!birth)
            add(Check::ImpossibleDate, field, "Date of birth \"" + dob + "\" is not a date of the calendar.",
                "Enter DOB in MM/DD/YYYY format.");
        else if (*birth > m_now.date())
            add(Check::BirthInFuture, field, "Date of birth \"" + dob + "\" is in the future.",
                "Verify the patient's date of birth.");
        else
            m_result.pass("Box 3", "Patient DOB");
    }

    void check_sex()
    {
        if (raw("_3_patient_sex_m").empty() && raw("_3_patient_sex_f").empty())
            add(Check::RequiredBox, "Box 3 - Patient Sex", "Patient sex must be indicated.", "Check either Male or Female.");
        else
            m_result.pass("Box 3", "Patient Sex");
    }

    // 5 or 9 digits (ZIP or ZIP+4), a hyphen or blank allowed between them.
    static bool is_zip(const std::string& zip)
    {
        std::string digits;
        for (char c : zip) {
            if (c >= '0' && c <= '9')
                digits += c;
            else if (c != '-' && c != ' ')
                return false;
        }
        return digits.size() == 5 || digits.size() == 9;
    }

    void check_city_state_zip()
    {
        if (raw("_5_patient_city").empty() || raw("_5_patient_state").empty() || raw("_5_patient_zip").empty()) {
            add(Check::RequiredBox, "Box 5 - Patient City/State/ZIP",
                "Complete patient city, state, and ZIP code are required.", "Fill in all address fields.");
            return;
        }
        const std::string zip = trimmed("_5_patient_zip");
        if (!is_zip(zip))
            add(Check::ZipMalformed, "Box 5 - Patient ZIP", "ZIP code \"" + zip + "\" must have 5 or 9 digits.",
                "Enter the ZIP code as 12345 or 12345-6789.");
        else
            m_result.pass("Box 5", "Patient City/State/ZIP");
    }

    void check_insurance_type()
    {
        static const char* const kinds[] = {"_1_medicare", "_1_medicaid",  "_1_tricare", "_1_champva",
                                            "_1_group_health", "_1_feca", "_1_other"};
        for (const char* key : kinds) {
            if (!raw(key).empty()) {
                m_result.pass("Box 1", "Insurance Type");
                return;
            }
        }
        add(Check::InsuranceType, "Box 1 - Insurance Type", "No insurance type selected. This may cause claim rejection.");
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
            add(Check::RequiredBox, "Box 21 - Diagnosis Codes", "At least one ICD-10 diagnosis code is required.",
                "Enter the primary diagnosis code in Box 21A.");
            return;
        }
        m_result.pass("Box 21", "Diagnosis Codes (" + std::to_string(codes.size()) + " entered)");
        static const QRegularExpression icd10(QStringLiteral("^[A-Z][0-9]{2}\\.?[0-9A-Z]{0,4}$"),
                                              QRegularExpression::CaseInsensitiveOption);
        for (const std::string& code : codes) {
            QString bare = QString::fromStdString(code);
            bare.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
            if (bare.size() >= 3 && !icd10.match(bare).hasMatch())
                add(Check::DiagnosisFormat, "Box 21 - Diagnosis \"" + code + "\"",
                    "\"" + code + "\" may not be a valid ICD-10 code format.");
        }
    }

    static bool is_procedure_code(const std::string& code)
    {
        static const QRegularExpression cpt(QStringLiteral("^(?:[0-9]{5}|[A-Z][0-9]{4})$"));
        return cpt.match(QString::fromStdString(code)).hasMatch();
    }

    // Units: a number above zero ("1", "2.5"); empty counts as one.
    static bool positive_units(const std::string& units)
    {
        bool ok = false;
        const double value = QString::fromStdString(units).toDouble(&ok);
        return ok && value > 0 && units.find_first_not_of("0123456789.") == std::string::npos;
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
            const std::string from = trimmed(prefix + "a_dos_from");
            if (from.empty())
                add(Check::RequiredBox, "Box 24A Line " + n + " - Date of Service",
                    "Date of service is missing for CPT " + cpt + ".", "Enter the service date in MM/DD/YY format.");
            else if (!date_of(from, false))
                add(Check::ImpossibleDate, "Box 24A Line " + n + " - Date of Service",
                    "Date of service \"" + from + "\" for CPT " + cpt + " is not a date of the calendar.",
                    "Enter the service date in MM/DD/YY format.");
            else if (line > 1 && QDateTime(*date_of(from, false), QTime(0, 0)) > m_now)
                add(Check::FutureService, "Box 24A Line " + n + " - Date of Service",
                    "Date of service cannot be in the future.", "Verify the service date is correct.");
            const std::string charges = trimmed(prefix + "f_charges");
            if (charges.empty())
                add(Check::RequiredBox, "Box 24F Line " + n + " - Charges", "Charges are missing for CPT " + cpt + ".",
                    "Enter the charge amount for this service.");
            else if (!Money::parse(charges) || Money::parse(charges)->cents() < 0)
                add(Check::NotMoney, "Box 24F Line " + n + " - Charges",
                    "Charges \"" + charges + "\" for CPT " + cpt + " are not an amount.", "Enter the charge, e.g. 125.00.");
            const std::string units = trimmed(prefix + "g_units");
            if (!units.empty() && !positive_units(units))
                add(Check::UnitsNotPositive, "Box 24G Line " + n + " - Units",
                    "Units \"" + units + "\" for CPT " + cpt + " must be a number above zero.",
                    "Enter the days or units, e.g. 1.");
            const std::string rendering = trimmed(prefix + "j_rendering_npi");
            if (!rendering.empty() && !is_ten_digits(rendering))
                add(Check::NpiMalformed, "Box 24J Line " + n + " - Rendering Provider NPI",
                    "NPI \"" + rendering + "\" should be exactly 10 digits.", "Enter the 10-digit NPI number.");
            if (trimmed(prefix + "e_dx_pointer").empty())
                add(Check::PointerMissing, "Box 24E Line " + n + " - Diagnosis Pointer",
                    "No diagnosis pointer for CPT " + cpt + ". Link to diagnosis required.");
            if (!is_procedure_code(cpt))
                add(Check::ProcedureFormat, "Box 24D Line " + n + " - CPT Code",
                    "\"" + cpt + "\" may not be a valid CPT/HCPCS code format.");
        }
        if (any_line)
            m_result.pass("Box 24", "Service Lines Present");
        else
            add(Check::RequiredBox, "Box 24 - Service Lines", "At least one service line with CPT code is required.",
                "Enter procedure codes in Box 24D.");
    }

    static bool is_ten_digits(const std::string& npi)
    {
        return npi.size() == 10 && npi.find_first_not_of("0123456789") == std::string::npos;
    }

    void check_billing_npi()
    {
        std::string npi = trimmed("_33a_billing_npi");
        if (npi.empty() && practice_fills())
            npi = text::trimmed(m_practice->npi);
        if (npi.empty()) {
            add(Check::RequiredBox, "Box 33a - Billing Provider NPI", "Billing provider NPI is required for electronic claims.",
                "Enter the 10-digit NPI number.");
            return;
        }
        if (is_ten_digits(npi))
            m_result.pass("Box 33a", "Billing Provider NPI");
        else
            add(Check::NpiMalformed, "Box 33a - Billing Provider NPI", "NPI \"" + npi + "\" should be exactly 10 digits.",
                "Enter the 10-digit NPI number.");
    }

    void check_place_of_service()
    {
        if (trimmed("_24_1_b_pos").empty())
            add(Check::RequiredBox, "Box 24B - Place of Service", "Place of Service code is required.",
                "Enter 2-digit POS code (e.g., 11 for Office, 21 for Hospital).");
        else
            m_result.pass("Box 24B", "Place of Service");
    }

    void check_future_service_date()
    {
        const std::string from = trimmed("_24_1_a_dos_from");
        if (from.empty())
            return;
        const auto date = date_of(from, false);
        if (date && QDateTime(*date, QTime(0, 0)) > m_now)
            add(Check::FutureService, "Box 24A - Date of Service", "Date of service cannot be in the future.",
                "Verify the service date is correct.");
    }

    void check_total_charges()
    {
        const std::string total = trimmed("_28_total_charges");
        if (total.empty())
            add(Check::TotalMissing, "Box 28 - Total Charges", "Total charges field is empty. Should match sum of line items.");
        else if (!Money::parse(total))
            add(Check::NotMoney, "Box 28 - Total Charges", "Total charges \"" + total + "\" are not an amount.",
                "Enter the total of the line charges.");
        else
            m_result.pass("Box 28", "Total Charges");
    }

    void check_tax_id()
    {
        if (trimmed("_25_federal_tax_id").empty() && !(practice_fills() && !text::trimmed(m_practice->tax_id).empty()))
            add(Check::TaxIdMissing, "Box 25 - Federal Tax ID", "The billing provider's federal tax ID (EIN or SSN) is required.",
                "Enter the EIN (12-3456789) or SSN and tick its box.");
    }

    void check_billing_provider()
    {
        if (trimmed("_33_billing_provider_name").empty())
            add(Check::BillingProviderName, "Box 33 - Billing Provider Name",
                "The billing provider's name (Box 33, first line) is required.", "Enter the practice's name.");
        if (trimmed("_33_billing_provider_address").empty() || trimmed("box33_billing_city_state_zip").empty()) {
            add(Check::BillingProviderAddress, "Box 33 - Billing Provider Address",
                "The billing provider's street and city, state and ZIP (Box 33, second and third lines) are required.",
                "Enter the practice's address.");
            return;
        }
        const std::string zip = trimmed("_33_billing_provider_zip");
        if (!is_zip(zip))
            add(Check::ZipMalformed, "Box 33 - Billing Provider ZIP", "ZIP code \"" + zip + "\" must have 5 or 9 digits.",
                "Enter the ZIP+4 code as 12345-6789.");
    }

    // The 837P names a rendering provider other than the billing one by Box 31.
    void check_rendering_provider_name()
    {
        if (!trimmed("_31_signature").empty())
            return;
        const std::string billing = trimmed("_33a_billing_npi");
        for (int line = 1; line <= kServiceLines; ++line) {
            const std::string prefix = "_24_" + std::to_string(line) + "_";
            const std::string rendering = trimmed(prefix + "j_rendering_npi");
            if (!trimmed(prefix + "d_cpt").empty() && !rendering.empty() && rendering != billing) {
                add(Check::RequiredBox, "Box 31 - Signature of Physician or Supplier",
                    "The rendering provider's name is required when Box 24J differs from Box 33a.",
                    "Enter the rendering provider's name in Box 31.");
                return;
            }
        }
    }

    void check_payer_id()
    {
        if (trimmed("_header_carrier_id").empty())
            add(Check::PayerId, "Carrier Block - Payer ID", "The payer's ID is required for electronic claims.",
                "Enter the payer ID in the carrier block at the top of the form.");
    }

    ClaimFieldReader m_reader;
    QDateTime m_now;
    const ClaimScrubber::Practice* m_practice;
    ScrubResult m_result;
};

} // namespace

ScrubResult ClaimScrubber::validate(const Json& form_values)
{
    return validate(form_values, QDateTime::currentDateTime());
}

ScrubResult ClaimScrubber::validate(const Json& form_values, const QDateTime& now, const Practice* practice)
{
    static const Json empty = Json::object();
    RuleRun run(form_values.is_object() ? form_values : empty, now, practice);
    run.run();
    return run.take();
}
