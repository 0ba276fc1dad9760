/*
 * Holds the fixed list of patient browser columns and the two rules for presenting them: how a
 * label becomes header text and which columns carry a dollar sign. A column's label serves the
 * header, while its id and alternatives serve ClaimCellLookup, which takes a Column and searches
 * the claim for its value. The id also decides the dollar sign, so it links the list, the lookup
 * and is_money(). Nothing here changes after the list is built.
 */
#include "form/ClaimColumns.h"

#include <QStringList>

#include <cstring>

// The list is built on the first call and lives until the program ends; the language guarantees
// that this happens once, even when several threads make the first call together. Callers may
// therefore keep references to single columns. The strings are literals, so the pointers in a
// Column never need freeing.
const std::vector<ClaimColumns::Column>& ClaimColumns::all()
{
    // Each row gives the label, the id and the alternative keys. Empty braces do not mean that
    // only the id is tried: ClaimCellLookup also derives "page1_0_", "box_" and "box" keys from
    // it. An alternative is needed where the stored name differs from those, as with
    // "_2_patient_s_name": the derived key is "page1_0_2_patient_s_name", but the listed one goes
    // on with "_last_first_middle_initial". The order of alternatives matters, since the first one
    // with a value wins. The u8 prefix stores the labels as UTF-8, which the cent sign needs, so
    // they must be decoded as UTF-8 when made into a QString.
    static const std::vector<Column> columns = {
        {u8"1. Medicare", "_1_medicare", {}},
        {u8"1. Medicaid", "_1_medicaid", {}},
        {u8"1. TRICARE", "_1_tricare_champus", {}},
        {u8"1. CHAMPVA", "_1_champva", {}},
        {u8"1. Group Health", "_1_group_health_plan", {}},
        {u8"1. FECA", "_1_feca_blk_lung", {}},
        {u8"1. Other", "_1_other", {}},
        {u8"1a. Insured ID", "_1a_insureds_id", {"page1_0_1a_insureds_id"}},
        {u8"2. Patient Name", "_2_patient_s_name", {"page1_0_2_patient_s_name_last_first_middle_initial"}},
        {u8"3. DOB", "_3_patients_birth_date", {"page1_0_3_patients_birth_date_mm_dd_ccyy"}},
        {u8"3. Sex M", "_3_patients_sex_m", {}},
        {u8"3. Sex F", "_3_patients_sex_f", {}},
        {u8"4. Insured Name", "_4_insureds_name", {"page1_0_4_insureds_name_last_first_middle_initial"}},
        {u8"5. Address", "_5_patients_address", {"page1_0_5_patients_address_no_street"}},
        {u8"5. City", "_5_patients_city", {"page1_0_5_patients_city"}},
        {u8"5. State", "_5_patients_state", {"page1_0_5_patients_state"}},
        {u8"5. ZIP", "_5_patients_zip_code", {"page1_0_5_patients_zip_code"}},
        {u8"5. Phone Area", "_5_patients_phone_area", {"page1_0_5_patients_phone_area_code"}},
        {u8"5. Phone", "_5_patients_phone_number", {"page1_0_5_patients_phone_number"}},
        {u8"6. Self", "_6_self", {}},
        {u8"6. Spouse", "_6_spouse", {}},
        {u8"6. Child", "_6_child", {}},
        {u8"6. Other", "_6_other", {}},
        {u8"7. Ins Address", "_7_insureds_address", {"page1_0_7_insureds_address_no_street"}},
        {u8"7. Ins City", "_7_insureds_city", {"page1_0_7_insureds_city"}},
        {u8"7. Ins State", "_7_insureds_state", {"page1_0_7_insureds_state"}},
        {u8"7. Ins ZIP", "_7_insureds_zip", {"page1_0_7_insureds_zip_code"}},
        {u8"7. Ins Phone Area", "_7_insureds_phone_area", {}},
        {u8"7. Ins Phone", "_7_insureds_phone", {}},
        {u8"8. Single", "_8_single", {}},
        {u8"8. Married", "_8_married", {}},
        {u8"8. Other Status", "_8_other", {}},
        {u8"8. Employed", "_8_employed", {}},
        {u8"8. FT Student", "_8_ft_student", {}},
        {u8"8. PT Student", "_8_pt_student", {}},
        {u8"9. Other Ins Name", "_9_other_insureds_name", {"page1_0_9_other_insureds_name"}},
        {u8"9a. Policy/Group", "_9a_policy", {"page1_0_9a_other_insureds_policy_or_group_number"}},
        {u8"9c. Employer", "_9c_employer", {}},
        {u8"9d. Ins Plan", "_9d_plan_name", {"page1_0_9d_other_insurance_plan_name_or_program_name"}},
        {u8"10a. Empl Yes", "_10a_employment_yes", {}},
        {u8"10a. Empl No", "_10a_employment_no", {}},
        {u8"10b. Auto Yes", "_10b_auto_yes", {}},
        {u8"10b. Auto No", "_10b_auto_no", {}},
        {u8"10. Place State", "_10_place_state", {}},
        {u8"10c. Other Yes", "_10c_other_yes", {}},
        {u8"10c. Other No", "_10c_other_no", {}},
        {u8"10d. Claim Codes", "_10d_reserved", {"page1_0_10d_reserved_for_local_use"}},
        {u8"11. Policy #", "_11_insureds_policy", {"page1_0_11_insureds_policy_group"}},
        {u8"11a. DOB", "_11a_insureds_dob", {"page1_0_11a_insureds_date_of_birth_mm_dd_ccyy"}},
        {u8"11a. Sex M", "_11a_sex_m", {}},
        {u8"11a. Sex F", "_11a_sex_f", {}},
        {u8"11b. Employer", "_11b_employer", {"page1_0_11b_employer_name_or_school"}},
        {u8"11c. Plan Name", "_11c_plan_name", {"page1_0_11c_insureds_insurance_plan_name"}},
        {u8"11d. Other Yes", "_11d_other_plan_yes", {}},
        {u8"11d. Other No", "_11d_other_plan_no", {}},
        {u8"12. Patient Sig", "_12_patient_signature", {}},
        {u8"12. Date", "_12_date", {}},
        {u8"13. Ins Sig", "_13_insured_signature", {}},
        {u8"14. Date Illness", "_14_date_illness", {"page1_0_14_first_date_of_current_illness_symptom_or_injury_accident_or_pregnancy_lmp_mm_dd_yy"}},
        {u8"15. Other Date", "_15_other_date", {}},
        {u8"16. Unable From", "_16_unable_from", {}},
        {u8"16. Unable To", "_16_unable_to", {}},
        {u8"17. Referring", "_17_referring_name", {"page1_0_17_name_of_referring_provider_or_other_source"}},
        {u8"17a. Qual", "_17a_qual", {}},
        {u8"17a. ID", "_17a_id", {}},
        {u8"17b. NPI", "_17b_npi", {"page1_0_17b_name_of_referring_provider_or_other_source_npi"}},
        {u8"18. Hosp From", "_18_hosp_from", {}},
        {u8"18. Hosp To", "_18_hosp_to", {}},
        {u8"19. Additional", "_19_additional_info", {"page1_0_19_reserved_for_local_use"}},
        {u8"20. Lab Yes", "_20_outside_lab_yes", {}},
        {u8"20. Lab No", "_20_outside_lab_no", {}},
        {u8"20. Lab $", "_20_charges_dollars", {}},
        {u8"20. Lab ¢", "_20_charges_cents", {}},
        {u8"21A. Dx", "_21_dx_a", {"page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a", "box_21_diagnosis_1"}},
        {u8"21A. Dx2", "_21_dx_a2", {"page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b", "box_21_diagnosis_2"}},
        {u8"21B. Dx", "_21_dx_b", {"page1_0_21_2a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2a"}},
        {u8"21B. Dx2", "_21_dx_b2", {"page1_0_21_2b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2b"}},
        {u8"21C. Dx", "_21_dx_c", {"page1_0_21_3a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_3a"}},
        {u8"21C. Dx2", "_21_dx_c2", {"page1_0_21_3b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_3b"}},
        {u8"21D. Dx", "_21_dx_d", {"page1_0_21_4a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b"}},
        {u8"21D. Dx2", "_21_dx_d2", {"page1_0_21_4b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b"}},
        {u8"22. Resub Code", "_22_resubmission_code", {"page1_0_22_medicaid_resubmission_code"}},
        {u8"22. Orig Ref", "_22_original_ref", {"page1_0_22_medicaid_resubmission_original_ref_number"}},
        {u8"23. Prior Auth", "_23_prior_auth", {"page1_0_23_prior_authorization_number"}},
        {u8"24A. DOS", "_24a_dos", {}},
        {u8"24B. POS", "_24b_pos", {}},
        {u8"24D. CPT", "_24d_cpt", {}},
        {u8"24D. Mod", "_24d_mod", {}},
        {u8"24E. Dx Ptr", "_24e_diag", {}},
        {u8"24F. Charges", "_24f_charges", {}},
        {u8"24G. Units", "_24g_units", {}},
        {u8"25. Tax ID", "_25_federal_tax_id", {"page1_0_25_federal_tax_id_number_ssn_ein"}},
        {u8"25. SSN", "_25_ssn", {}},
        {u8"25. EIN", "_25_ein", {}},
        {u8"26. Acct #", "_26_patient_account", {"page1_0_26_patient_s_account_no"}},
        {u8"27. Accept Yes", "_27_accept_yes", {}},
        {u8"27. Accept No", "_27_accept_no", {}},
        {u8"28. Total $", "_28_total_dollars", {"page1_0_28_total_charges_dollars", "box_28_total_charge"}},
        {u8"28. Total ¢", "_28_total_cents", {}},
        {u8"29. Paid $", "_29_paid_dollars", {"page1_0_29_amount_paid_charges_dollars", "box_29_amount_paid"}},
        {u8"29. Paid ¢", "_29_paid_cents", {}},
        {u8"30. Balance $", "_30_balance_dollars", {"page1_0_30_balance_due_charges_dollars", "box_30_balance_due"}},
        {u8"30. Balance ¢", "_30_balance_cents", {}},
        {u8"31. Provider", "_31_signature", {"page1_0_31_signature_of_physician_or_supplier"}},
        {u8"31. Date", "_31_date", {"page1_0_31_date"}},
        {u8"32. Facility", "_32_facility_1", {"page1_0_32_service_facility_location_information_line1"}},
        {u8"32. Facility 2", "_32_facility_2", {"page1_0_32_service_facility_location_information_line2"}},
        {u8"32. Facility 3", "_32_facility_3", {"page1_0_32_service_facility_location_information_line3"}},
        {u8"32a. NPI", "_32a_npi", {"page1_0_32a_npi"}},
        {u8"32b. Other", "_32b_other", {}},
        {u8"33. Phone Area", "_33_phone_area", {"page1_0_33_billing_provider_phone_area_code"}},
        {u8"33. Phone", "_33_phone", {"page1_0_33_billing_provider_phone_number"}},
        {u8"33. Billing 1", "_33_billing_1", {"page1_0_33_billing_provider_info_line1"}},
        {u8"33. Billing 2", "_33_billing_2", {"page1_0_33_billing_provider_info_line2"}},
        {u8"33. Billing 3", "_33_billing_3", {"page1_0_33_billing_provider_info_line3"}},
        {u8"33a. NPI", "_33a_npi", {"page1_0_33a_npi"}},
        {u8"33b. Other", "_33b_other", {}},
    };
    // The same vector is returned on every call, so an index into it means the same column
    // throughout a run.
    return columns;
}

// Works word by word on the label alone and changes only letter case, never the length or the
// spacing. Abbreviations lose their capitals too: "1a. Insured ID" becomes "1a. Insured Id", and
// "8. FT Student" becomes "8. Ft Student". The result is for display; it can differ from the
// label, so it should not be used to find a column again.
QString ClaimColumns::header_text(const QString& label)
{
    // Splitting on single blanks keeps an empty word between two neighbouring blanks, and the join
    // below puts both blanks back.
    QStringList words = label.split(QLatin1Char(' '));
    // Taken by reference, so that the new spelling lands in the list that is joined at the end.
    for (QString& word : words) {
        // The empty test must come first, because at(0) needs a character. Skipping words that
        // begin with a digit keeps box numbers as printed: "24D." would otherwise turn into
        // "24d.".
        if (word.isEmpty() || word.at(0).isDigit())
            continue;
        // Only blanks separate words, so a part after a slash goes to lower case: "Policy/Group"
        // becomes "Policy/group". Signs such as "$" and "#" have no case and pass through
        // unchanged.
        word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

// Takes a column id, not a label or an alternative key, and the id must not be null, since strcmp
// reads it. ClaimCellLookup::value() asks this after it has found a value, whichever key that
// value came from, so a total stored under "box_28_total_charge" still gets its "$" through the id
// "_28_total_dollars".
bool ClaimColumns::is_money(const char* id)
{
    // strcmp compares the characters; == on the pointers would compare addresses and could miss an
    // equal id held elsewhere. The match is exact, so the cents columns of the same boxes stay
    // without a sign, and renaming one of these ids in the list means renaming it here too.
    return std::strcmp(id, "_28_total_dollars") == 0 || std::strcmp(id, "_29_paid_dollars") == 0 ||
        std::strcmp(id, "_30_balance_dollars") == 0;
}
