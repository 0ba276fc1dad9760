/*
 * Answers whether a claim holds a part by asking the lookup for the keys that can carry it.
 * holds() maps each part to its keys; most parts need only non-blank text under one of them, while
 * Charges needs an amount above zero. Nothing is cached, so each question reads the claim through
 * the lookup again.
 */
#include "records/ClaimCompleteness.h"

#include "common/Money.h"

#include <cctype>

namespace {

bool blank(const std::string& text)
{
    // The cast matters because std::isspace is undefined for negative char values, such as bytes
    // of UTF-8 text.
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool positive_amount(const std::string& text)
{
    // Text that does not parse as money counts as no amount, the same as zero.
    const auto amount = Money::parse(text);
    return amount && amount->cents() > 0;
}

} // namespace

bool ClaimCompleteness::filled(std::string_view key) const { return !blank(m_value(key)); }

bool ClaimCompleteness::any_filled(const char* prefix, const char* suffix, bool letters, int count) const
{
    for (int k = 0; k < count; ++k) {
        // With letters, k = 0 gives "box21_a_icd" and k = 11 "box21_l_icd"; without, the numbers
        // start at 1, as in "box24d_cpt_1".
        const std::string middle = letters ? std::string(1, char('a' + k)) : std::to_string(k + 1);
        if (filled(prefix + middle + suffix))
            return true;
    }
    return false;
}

bool ClaimCompleteness::holds(Part part) const
{
    switch (part) {
    case Part::PatientName: return filled("box2_patient_name") || filled("box2_patient_last_name");
    case Part::PatientBirthDate: return filled("box3_patient_dob") || filled("box3_patient_birth_date");
    case Part::PatientAddress: return filled("box5_patient_address");
    case Part::InsuredId: return filled("box1a_insured_id");
    case Part::PolicyNumber: return filled("box11_insured_policy");
    case Part::Diagnosis:
        return any_filled("box21_", "_icd", true, 12) || any_filled("box21_diagnosis_", "", false, 12);
    case Part::ServiceDate: return filled("box24a_1_dos_from") || filled("box24a_dos_from_1");
    case Part::Procedure: return any_filled("box24d_cpt_", "", false, 6);
    case Part::Charges: {
        // Box 28 when it is typed (even as 0), else the line charges: the billed amount's rule.
        const std::string total = m_value("box28_total_charge");
        // A typed total decides alone: "0" in Box 28 makes Charges missing even when a line holds
        // an amount.
        if (!blank(total))
            return positive_amount(total);
        for (int line = 1; line <= 6; ++line) {
            if (positive_amount(m_value("box24f_charges_" + std::to_string(line))))
                return true;
        }
        return false;
    }
    case Part::TotalCharge: return filled("box28_total_charge");
    case Part::BillingProvider: return filled("box33_billing_name");
    case Part::BillingNpi: return filled("box33a_billing_npi");
    case Part::TaxId: return filled("box25_federal_tax_id");
    case Part::Account: return filled("box26_patient_account");
    }
    return false;
}
