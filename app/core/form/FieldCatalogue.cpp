/*
 * Builds the fixed list of claim form fields by joining a hard-coded table of ids and labels with
 * other lookup tables. CMS1500_FIELDS walks the rows once: a row known to HeaderCarrierFields
 * takes its raw name and rectangle from there, otherwise BoxFieldTable gives the form id and
 * PdfFieldMap the type and rectangle behind it. A row that neither path resolves is dropped
 * without a message. The finished list, the row table and the serial map are function-local
 * statics, built on first use and shared afterwards. The two id conversions query BoxFieldTable
 * directly and do not need the list.
 */
#include "form/FieldCatalogue.h"

#include "form/BoxFieldTable.h"
#include "form/HeaderCarrierFields.h"
#include "form/PdfFieldMap.h"

#include <cctype>
#include <unordered_map>

namespace {

// Both pointers refer to string literals, so rows can be copied freely and stay valid for the
// whole run.
struct CatalogueRow {
    const char* id;
    const char* name;
};

// In catalogue order. The form id behind each entry comes from the box field table, its
// rectangle from the form's geometry table.
const std::vector<CatalogueRow>& rows()
{
    // The id is the join key into the header and box tables, so a changed spelling here makes the
    // lookups miss and the field disappears from the catalogue. Row order becomes the order of the
    // finished list.
    static const std::vector<CatalogueRow> list = {
        {"_header_carrier_name", "Carrier Name"},
        {"_header_carrier_address", "Carrier Address"},
        {"_header_carrier_city_state_zip", "Carrier City/State/ZIP"},
        {"_header_carrier_id", "Carrier ID"},
        {"_1_medicare", "1. Medicare"},
        {"_1_medicaid", "1. Medicaid"},
        {"_1_tricare_champus", "1. TRICARE"},
        {"_1_champva", "1. CHAMPVA"},
        {"_1_group_health_plan", "1. Group Health"},
        {"_1_feca_blk_lung", "1. FECA BLK LUNG"},
        {"_1_other", "1. Other"},
        {"_1a_insureds_id", "1a. Insured's ID"},
        {"_2_patient_s_name", "2. Patient's Name"},
        {"_3_patients_birth_date", "3. Patient's DOB"},
        {"_3_patients_sex_m", "3. Sex M"},
        {"_3_patients_sex_f", "3. Sex F"},
        {"_4_insureds_name", "4. Insured's Name"},
        {"_5_patients_address", "5. Patient's Address"},
        {"_5_patients_city", "5. City"},
        {"_5_patients_state", "5. State"},
        {"_5_patients_zip_code", "5. ZIP"},
        {"_5_patients_phone_area", "5. Phone Area"},
        {"_5_patients_phone_number", "5. Phone"},
        {"_6_self", "6. Self"},
        {"_6_spouse", "6. Spouse"},
        {"_6_child", "6. Child"},
        {"_6_other", "6. Other"},
        {"_7_insureds_address", "7. Insured's Address"},
        {"_7_insureds_city", "7. City"},
        {"_7_insureds_state", "7. State"},
        {"_7_insureds_zip", "7. ZIP"},
        {"_7_insureds_phone_area", "7. Phone Area"},
        {"_7_insureds_phone", "7. Phone"},
        {"_8_single", "8. Single"},
        {"_8_married", "8. Married"},
        {"_8_other", "8. Other"},
        {"_8_employed", "8. Employed"},
        {"_8_ft_student", "8. FT Student"},
        {"_8_pt_student", "8. PT Student"},
        {"_9_other_insureds_name", "9. Other Insured's Name"},
        {"_9a_policy", "9a. Policy/Group #"},
        {"_9c_employer", "9c. Employer/School"},
        {"_9d_plan_name", "9d. Insurance Plan"},
        {"_10a_employment_yes", "10a. Employment Yes"},
        {"_10a_employment_no", "10a. Employment No"},
        {"_10b_auto_yes", "10b. Auto Accident Yes"},
        {"_10b_auto_no", "10b. Auto Accident No"},
        {"_10_place_state", "10. State"},
        {"_10c_other_yes", "10c. Other Accident Yes"},
        {"_10c_other_no", "10c. Other Accident No"},
        {"_10d_reserved", "10d. Claim Codes"},
        {"_11_insureds_policy", "11. Insured's Policy"},
        {"_11a_insureds_dob", "11a. DOB"},
        {"_11a_sex_m", "11a. Sex M"},
        {"_11a_sex_f", "11a. Sex F"},
        {"_11b_employer", "11b. Employer"},
        {"_11c_plan_name", "11c. Plan Name"},
        {"_11d_other_plan_yes", "11d. Other Plan Yes"},
        {"_11d_other_plan_no", "11d. Other Plan No"},
        {"_12_patient_signature", "12. Patient Signature"},
        {"_12_date", "12. Date"},
        {"_13_insured_signature", "13. Insured Signature"},
        {"_14_date_illness", "14. Date of Illness"},
        {"_15_other_date", "15. Other Date"},
        {"_16_unable_from", "16. Unable From"},
        {"_16_unable_to", "16. Unable To"},
        {"_17_referring_name", "17. Referring Provider"},
        {"_17a_qual", "17a. Qualifier"},
        {"_17a_id", "17a. ID"},
        {"_17b_npi", "17b. NPI"},
        {"_18_hosp_from", "18. Hosp From"},
        {"_18_hosp_to", "18. Hosp To"},
        {"_19_additional_info", "19. Additional Info"},
        {"_20_outside_lab_yes", "20. Outside Lab Yes"},
        {"_20_outside_lab_no", "20. Outside Lab No"},
        {"_20_charges_dollars", "20. Charges $"},
        {"_20_charges_cents", "20. Charges ¢"},
        {"_21_dx_a", "21A. Diagnosis"},
        {"_21_dx_a2", "21A. Diagnosis 2"},
        {"_21_dx_b", "21B. Diagnosis"},
        {"_21_dx_b2", "21B. Diagnosis 2"},
        {"_21_dx_c", "21C. Diagnosis"},
        {"_21_dx_c2", "21C. Diagnosis 2"},
        {"_21_dx_d", "21D. Diagnosis"},
        {"_21_dx_d2", "21D. Diagnosis 2"},
        {"_22_resubmission_code", "22. Resubmission Code"},
        {"_22_original_ref", "22. Original Ref #"},
        {"_23_prior_auth", "23. Prior Auth #"},
        {"_25_federal_tax_id", "25. Federal Tax ID"},
        {"_25_ssn", "25. SSN"},
        {"_25_ein", "25. EIN"},
        {"_26_patient_account", "26. Patient Account #"},
        {"_27_accept_yes", "27. Accept Yes"},
        {"_27_accept_no", "27. Accept No"},
        {"_28_total_dollars", "28. Total $"},
        {"_28_total_cents", "28. Total ¢"},
        {"_29_paid_dollars", "29. Paid $"},
        {"_29_paid_cents", "29. Paid ¢"},
        {"_30_balance_dollars", "30. Balance $"},
        {"_30_balance_cents", "30. Balance ¢"},
        {"_31_signature", "31. Physician Signature"},
        {"_31_date", "31. Date"},
        {"_32_facility_1", "32. Facility Line 1"},
        {"_32_facility_2", "32. Facility Line 2"},
        {"_32_facility_3", "32. Facility Line 3"},
        {"_32a_npi", "32a. NPI"},
        {"_32b_other", "32b. Other ID"},
        {"_33_phone_area", "33. Phone Area"},
        {"_33_phone", "33. Phone"},
        {"_33_billing_1", "33. Billing Line 1"},
        {"_33_billing_2", "33. Billing Line 2"},
        {"_33_billing_3", "33. Billing Line 3"},
        {"_33a_npi", "33a. NPI"},
        {"_33b_other", "33b. Other ID"},
    };
    return list;
}

// Font size by the field's height, as the catalogue has always stored it; three fields that
// were once 13 points high keep the small size.
int font_size_for(const std::string& id, int height)
{
    // Tested before the height, because at 13 points the checks below would answer 9.
    if (id == "_4_insureds_name" || id == "_5_patients_phone_area" || id == "_5_patients_phone_number")
        return 8;
    // Both limits are inclusive: a height of 12 gives 8, 13 to 15 give 9, and 16 or more gives 10.
    if (height <= 12)
        return 8;
    if (height <= 15)
        return 9;
    return 10;
}

// Only the font size varies between text fields; the caller derives it from the field's height.
Json text_settings(int font_size)
{
    Json settings = Json::object();
    settings["font_family"] = "Arial";
    settings["font_size"] = font_size;
    settings["font_color"] = "#000000";
    settings["background"] = "rgba(255, 255, 255, 180)";
    settings["border_color"] = "#AAAAAA";
    settings["border_width"] = 1;
    return settings;
}

// Leaves out font_size, unlike the text settings, so code reading the settings must not expect
// that member. The transparent colours and zero border width keep the box printed on the form
// visible.
Json checkbox_settings()
{
    Json settings = Json::object();
    settings["font_family"] = "Arial";
    settings["font_color"] = "#000000";
    settings["background"] = "transparent";
    settings["border_color"] = "transparent";
    settings["border_width"] = 0;
    return settings;
}

// The form's widget name, shortened: the box and the start of its name, then the widget's
// serial number after the four hyphens ("topmostSubform[0].Page1[0]._1_MEDICARE----0-").
std::string shortened_raw_name(const std::string& form_id, size_t serial)
{
    // Only the length of this prefix is used; its text is not compared. The id must have at least
    // these 8 characters, otherwise substr throws std::out_of_range.
    static const std::string prefix = "page1_0_";
    std::string tail = "_" + form_id.substr(prefix.size());
    // The limit of 13 characters includes the underscore put in front, so at most 12 come from the
    // form id.
    tail = tail.substr(0, 13);
    // The cut can fall just after a word and leave an underscore at the end: "_abcdefghijk_lm" is
    // cut to "_abcdefghijk_" and ends as "_abcdefghijk".
    while (!tail.empty() && tail.back() == '_')
        tail.pop_back();
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (auto& c : tail)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return "topmostSubform[0].Page1[0]." + tail + "----" + std::to_string(serial) + "-";
}

// The serial is the widget's position in PdfFieldMap::all(), counted from 0. Inserting or
// reordering entries there therefore changes the raw names built here for the widgets that move.
size_t widget_serial(const std::string& form_id)
{
    static const std::unordered_map<std::string, size_t> serials = [] {
        std::unordered_map<std::string, size_t> map;
        const auto& all = PdfFieldMap::all();
        // emplace keeps the first entry, so an id listed twice has the serial of its earlier
        // position.
        for (size_t i = 0; i < all.size(); ++i)
            map.emplace(all[i].first, i);
        return map;
    }();
    const auto it = serials.find(form_id);
    return it == serials.end() ? 0 : it->second;
}

// Null means the row is not a header input and has to be resolved through its form widget. The
// result points into the table of HeaderCarrierFields and is not owned by the caller.
const HeaderCarrierField* header_field(const std::string& catalogue_id)
{
    for (const auto& field : HeaderCarrierFields::all()) {
        if (catalogue_id == field.catalogue_id)
            return &field;
    }
    return nullptr;
}

// Takes the raw name from the header table as it stands, since these inputs have no form id to
// shorten. The page keeps its default of 0.
FieldDefinition header_entry(const CatalogueRow& row, const HeaderCarrierField& header)
{
    FieldDefinition field;
    field.id = row.id;
    field.name = std::string(row.name);
    field.raw_name = header.raw_name;
    field.type = "text_field";
    // One flag switches all four numbers together, so a rectangle never mixes catalogue and
    // ordinary header coordinates.
    field.x = header.has_catalogue_rect ? header.catalogue_x : header.x;
    field.y = header.has_catalogue_rect ? header.catalogue_y : header.y;
    field.width = header.has_catalogue_rect ? header.catalogue_width : header.width;
    field.height = header.has_catalogue_rect ? header.catalogue_height : header.height;
    // Must follow the id and height assignments, because the font size is worked out from both.
    field.settings = text_settings(font_size_for(field.id, field.height));
    return field;
}

FieldDefinition widget_entry(const CatalogueRow& row, const std::string& form_id, const PdfFieldPosition& position)
{
    FieldDefinition field;
    field.id = row.id;
    field.name = std::string(row.name);
    field.raw_name = shortened_raw_name(form_id, widget_serial(form_id));
    field.type = position.type;
    field.x = position.x;
    field.y = position.y;
    field.width = position.width;
    field.height = position.height;
    // Reads the type and height copied just above, so it has to stay after them. Any type other
    // than "checkbox" gets text settings.
    field.settings = field.type == "checkbox" ? checkbox_settings()
                                              : text_settings(font_size_for(field.id, field.height));
    return field;
}

} // namespace

// The list is built by the first call and the same vector is returned each time, so references to
// its elements stay valid. C++ makes this initialisation safe when several threads call at once.
const std::vector<FieldDefinition>& FieldCatalogue::CMS1500_FIELDS()
{
    static const std::vector<FieldDefinition> fields = [] {
        std::vector<FieldDefinition> list;
        for (const auto& row : rows()) {
            // Header rows are settled first because form_id_for answers them with an empty id;
            // without this branch they would not reach the list.
            if (const HeaderCarrierField* header = header_field(row.id)) {
                list.push_back(header_entry(row, *header));
                continue;
            }
            const std::string form_id = form_id_for(row.id);
            // A row without a known widget is skipped instead of being added with an empty
            // rectangle, so the list can be shorter than the row table.
            if (const PdfFieldPosition* position = PdfFieldMap::find(form_id))
                list.push_back(widget_entry(row, form_id, *position));
        }
        return list;
    }();
    return fields;
}

std::string FieldCatalogue::form_id_for(const std::string& catalogue_id)
{
    // Answered early so that an empty id cannot match a cell that has no catalogue id.
    if (catalogue_id.empty())
        return std::string();
    const BoxCell* cell = BoxFieldTable::cell(catalogue_id);
    // The cell's own catalogue id is compared so that a form id passed by mistake gives an empty
    // answer. The widget must also exist in PdfFieldMap, so a non-empty result can be looked up
    // there.
    if (!cell || cell->catalogue_id != catalogue_id || !PdfFieldMap::find(cell->form_id))
        return std::string();
    return cell->form_id;
}

std::string FieldCatalogue::catalogue_id_for(const std::string& form_id)
{
    // Mirrors form_id_for with the comparison on the form id, so a catalogue id passed in gives an
    // empty answer. It does not ask PdfFieldMap whether the widget exists.
    const BoxCell* cell = BoxFieldTable::cell(form_id);
    if (!cell || cell->form_id != form_id)
        return std::string();
    return cell->catalogue_id;
}
