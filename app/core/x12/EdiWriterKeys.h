#pragma once

#include <string>
#include <string_view>

// The box keys the 837P writer reads, each with a slot: the claim-level keys, the keys of each
// service line 1 to 6 and of each diagnosis letter a to l. The translator fills a claim's slots
// and the writer reads them by slot, so neither looks a key up per claim.

#define EDI_FIXED_KEYS(X)                                                                       \
    X(box33_billing_name) X(box_33_billing_provider_name) X(box33a_billing_npi) X(box_33a_npi)   \
    X(box_33_billing_provider_address) X(box_33_billing_provider_city)                           \
    X(box_33_billing_provider_state) X(box_33_billing_provider_zip) X(box33_billing_city_state_zip) \
    X(box33_billing_phone) X(box25_federal_tax_id) X(box_25_federal_tax_id) X(box25_id_type)     \
    X(box25_ssn) X(box_carrier_name) X(box_carrier_id) X(box11_insured_policy)                   \
    X(box_11_group_number) X(box11c_plan_name) X(box_11c_plan_name) X(box1_medicare)             \
    X(box1_medicaid) X(box1_tricare) X(box1_champva) X(box1_group_health) X(box1_feca)           \
    X(box1_other) X(box2_patient_last_name) X(box2_patient_first_name) X(box2_patient_name)      \
    X(box_2_patient_name) X(box1a_insured_id) X(box_1a_insured_id) X(box_5_address)              \
    X(box_5_city) X(box5_state) X(box_5_state) X(box_5_zip) X(box3_patient_dob)                  \
    X(box3_patient_birth_date) X(box3_patient_sex) X(box3_sex) X(box4_insured_name)              \
    X(box6_relationship_code) X(box7_insured_address) X(box7_insured_city) X(box7_insured_state) \
    X(box7_insured_zip) X(box9_other_insured_name) X(box9a_other_insured_policy)                 \
    X(box9d_other_insurance_plan) X(box10a_employment_related) X(box10b_auto_accident)           \
    X(box10c_other_accident) X(box10b_auto_accident_state) X(box11a_insured_dob)                 \
    X(box11a_insured_sex) X(box11d_other_health_plan) X(box12_patient_signature)                 \
    X(box13_insured_signature) X(box14_date) X(box22_resubmission_code) X(box22_original_ref)    \
    X(box26_patient_account) X(box28_total_charge) X(box_28_total_charge) X(box_27_accept_yes)   \
    X(box31_signature) X(box17_referring_name) X(box17_name) X(box17a_other_id)                  \
    X(box17a_referring_id) X(box_32_facility_name) X(box_32_facility_address)                    \
    X(box_32_facility_city) X(box_32_facility_state) X(box_32_facility_zip)                      \
    X(box32_service_facility_city_state_zip) X(box_32a_npi) X(box24j_supervising_name)           \
    X(box24j_supervising_npi) X(box24a_1_dos_from) X(box23_prior_auth) X(box_23_prior_auth)          \
    X(box33b_taxonomy) X(box17a_qualifier)

namespace edi_slots {

enum FixedKey : int {
#define EDI_ENUM(name) K_##name,
    EDI_FIXED_KEYS(EDI_ENUM)
#undef EDI_ENUM
        FIXED_KEY_COUNT
};

// Per service line: "{prefix}{line}{suffix}" (see EdiWriterKeys.cpp).
enum LineKey : int {
    L_cpt, L_cpt_, L_modifier, L_modifier_, L_modifier2, L_modifier3, L_modifier4, L_charges, L_charges_,
    L_units, L_units_, L_pos, L_pos_, L_pointer, L_pointer_, L_dos, L_dos_mm, L_dos_dd, L_dos_yy, L_dos_to,
    L_rendering_npi, L_rendering_npi_, L_supplemental, LINE_KEY_COUNT
};

// Per diagnosis letter a..l (position 1..12): box21_{a}_icd, box21_diagnosis_{n}, box_21_diagnosis_{n}.
enum DiagnosisKey : int { D_icd, D_diagnosis, D_diagnosis_, DIAGNOSIS_KEY_COUNT };

} // namespace edi_slots

class EdiWriterKeys final {
public:
    using FixedKey = edi_slots::FixedKey;
    using LineKey = edi_slots::LineKey;
    using DiagnosisKey = edi_slots::DiagnosisKey;

    static constexpr int kLines = 6;
    static constexpr int kDiagnoses = 12;
    static constexpr int kLineBase = edi_slots::FIXED_KEY_COUNT;
    static constexpr int kDiagnosisBase = kLineBase + kLines * edi_slots::LINE_KEY_COUNT;
    static constexpr int kSlotCount = kDiagnosisBase + kDiagnoses * edi_slots::DIAGNOSIS_KEY_COUNT;

    static constexpr int line_slot(int line, LineKey key) { return kLineBase + (line - 1) * edi_slots::LINE_KEY_COUNT + key; }
    static constexpr int diagnosis_slot(int position, DiagnosisKey key)
    {
        return kDiagnosisBase + (position - 1) * edi_slots::DIAGNOSIS_KEY_COUNT + key;
    }

    // Every writer key is "box" followed by '_' or a digit: anything else is none of them,
    // which callers check before they look a key up.
    static bool may_be_key(std::string_view key)
    {
        return key.size() >= 5 && key[0] == 'b' && key[1] == 'o' && key[2] == 'x' &&
               (key[3] == '_' || (key[3] >= '0' && key[3] <= '9'));
    }

    // The slot of a key; -1 when the writer does not read it.
    static int slot(std::string_view key);
    static const std::string& name(int slot);
};
