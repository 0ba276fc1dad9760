/*
 * Checks the table of 114 CMS-1500 fields against literal counts and rows, against the widget
 * table that gives the non-header entries their type and geometry, and against the header inputs
 * of the form view. Entries and widgets are joined by two id conversions, one in each direction,
 * that answer an empty string where there is no counterpart. The tests keep no state between them,
 * and a small lookup helper finds single rows by id. A round trip through JSON closes the set.
 */
#include "form/FieldCatalogue.h"
#include "form/HeaderCarrierFields.h"
#include "form/PdfFieldMap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Searches the list from the front and answers the first match, or null for an unknown id. The
// pointer leads into the catalogue's own list, so it is good only as long as that list lives.
const FieldDefinition* entry(const std::string& id)
{
    for (const auto& field : FieldCatalogue::CMS1500_FIELDS()) {
        if (field.id == id)
            return &field;
    }
    return nullptr;
}

} // namespace

TEST(FieldCatalogue, Holds114FieldsOfWhich35AreCheckBoxes)
{
    const auto& fields = FieldCatalogue::CMS1500_FIELDS();
    ASSERT_EQ(fields.size(), 114u);
    int checkboxes = 0;
    int texts = 0;
    std::set<std::string> ids;
    for (const auto& field : fields) {
        ids.insert(field.id);
        // Each comparison adds 0 or 1. The sums 35 + 79 make 114, which leaves no room for a third
        // type.
        checkboxes += field.type == "checkbox";
        texts += field.type == "text_field";
        EXPECT_EQ(field.page, 0) << field.id;
        EXPECT_TRUE(field.name.has_value()) << field.id;
        EXPECT_TRUE(field.settings.is_object()) << field.id;
        EXPECT_EQ(field.id.front(), '_') << field.id;
    }
    EXPECT_EQ(checkboxes, 35);
    EXPECT_EQ(texts, 79);
    // The set drops duplicates, so 114 distinct ids mean that a search by id has one possible
    // answer.
    EXPECT_EQ(ids.size(), 114u);
    EXPECT_EQ(fields.front().id, "_header_carrier_name");
    EXPECT_EQ(fields[47].id, "_10_place_state"); // after 10b, before 10c: the catalogue's own order
    EXPECT_EQ(fields.back().id, "_33b_other");
    EXPECT_EQ(entry("_9b_other_insureds_dob"), nullptr);
}

TEST(FieldCatalogue, GivenRowsComeOutExactly)
{
    struct Row {
        const char* id;
        const char* name;
        const char* type;
        int x, y, width, height;
    };
    // The sample takes in both types, the first and last entries, and a name with a non-ASCII
    // sign, which is compared byte by byte.
    const Row rows[] = {
        {"_header_carrier_name", "Carrier Name", "text_field", 374, 20, 210, 15},
        {"_1_medicare", "1. Medicare", "checkbox", 18, 108, 10, 10},
        {"_2_patient_s_name", "2. Patient's Name", "text_field", 22, 128, 199, 14},
        {"_21_dx_a", "21A. Diagnosis", "text_field", 31, 463, 24, 15},
        {"_28_total_dollars", "28. Total $", "text_field", 379, 682, 48, 12},
        {"_33b_other", "33b. Other ID", "text_field", 461, 742, 122, 12},
        {"_20_charges_cents", "20. Charges ¢", "text_field", 525, 442, 16, 12},
    };
    for (const auto& row : rows) {
        const FieldDefinition* field = entry(row.id);
        // This has to stop the test, because the lines below dereference the pointer.
        ASSERT_NE(field, nullptr) << row.id;
        EXPECT_EQ(*field->name, row.name);
        EXPECT_EQ(field->type, row.type) << row.id;
        EXPECT_EQ(field->x, row.x) << row.id;
        EXPECT_EQ(field->y, row.y) << row.id;
        EXPECT_EQ(field->width, row.width) << row.id;
        EXPECT_EQ(field->height, row.height) << row.id;
    }
}

TEST(FieldCatalogue, WidgetEntriesTakeTheirGeometryFromTheirFormWidget)
{
    for (const auto& field : FieldCatalogue::CMS1500_FIELDS()) {
        const std::string form_id = FieldCatalogue::form_id_for(field.id);
        // A search that may match only at position 0 is a test for the prefix. Header entries have
        // no widget in the PDF form, so they get an empty form id and no geometry check.
        if (field.id.rfind("_header_carrier_", 0) == 0) {
            EXPECT_EQ(form_id, "") << field.id;
            continue;
        }
        const PdfFieldPosition* widget = PdfFieldMap::find(form_id);
        ASSERT_NE(widget, nullptr) << field.id;
        EXPECT_EQ(field.type, widget->type) << field.id;
        EXPECT_EQ(std::make_tuple(field.x, field.y, field.width, field.height),
                  std::make_tuple(widget->x, widget->y, widget->width, widget->height))
            << field.id;
        // The way back must lead to the same entry, so two entries can never share one widget.
        EXPECT_EQ(FieldCatalogue::catalogue_id_for(form_id), field.id);
    }
}

TEST(FieldCatalogue, FormIdsOfCatalogueIds)
{
    // A form id is not just the catalogue id with a prefix: _8_ft_student belongs to
    // page1_0_8_patient_status_full_time. The last four rows have no answer, among them a form id
    // passed in the wrong direction and an empty id.
    const std::pair<const char*, const char*> cases[] = {
        {"_1_medicare", "page1_0_1_medicare"},
        {"_2_patient_s_name", "page1_0_2_patient_s_name_last_first_middle_initial"},
        {"_8_ft_student", "page1_0_8_patient_status_full_time"},
        {"_11a_sex_f", "page1_0_11a_insureds_sex_f_2"},
        {"_21_dx_a2",
         "page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b"},
        {"_21_dx_d",
         "page1_0_21_4a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b"},
        {"_33b_other", "page1_0_33b_2_other_id_number"},
        {"_header_carrier_id", ""},
        {"_24d_cpt", ""},
        {"page1_0_1_medicare", ""},
        {"", ""},
    };
    for (const auto& [catalogue_id, form_id] : cases)
        EXPECT_EQ(FieldCatalogue::form_id_for(catalogue_id), form_id) << catalogue_id;
    EXPECT_EQ(FieldCatalogue::catalogue_id_for("page1_0_24b_1_place_of_service"), "");
    // Header ids convert in this direction only: the form id leads to the catalogue entry, while
    // form_id_for answers an empty string for the same entry.
    EXPECT_EQ(FieldCatalogue::catalogue_id_for("page1_0_header_carrier_id"), "_header_carrier_id");
}

TEST(FieldCatalogue, RawNamesAreShortenedWidgetNamesWithTheirSerial)
{
    EXPECT_EQ(entry("_1_medicare")->raw_name, "topmostSubform[0].Page1[0]._1_MEDICARE----0-");
    // Box 3's M check box is the form's eleventh widget.
    EXPECT_EQ(entry("_3_patients_sex_m")->raw_name, "topmostSubform[0].Page1[0]._3_PATIENTS_S----10-");
    const std::pair<const char*, const char*> headers[] = {
        {"_header_carrier_name", "CarrierName"},
        {"_header_carrier_address", "CarrierAddress"},
        {"_header_carrier_city_state_zip", "CarrierCityStateZip"},
        {"_header_carrier_id", "CarrierID"},
    };
    for (const auto& [id, raw] : headers)
        EXPECT_EQ(entry(id)->raw_name, raw);
    for (const auto& field : FieldCatalogue::CMS1500_FIELDS()) {
        // Names are cut to stay within 50 characters. With SEX_M in full, the name of Box 3's M
        // box would need 51 with its serial; cut to S it takes 47.
        EXPECT_LE(field.raw_name.size(), 50u) << field.id;
        // Header names such as CarrierName carry no serial and are passed over.
        if (field.raw_name.rfind("topmost", 0) == 0) {
            // Skips the four hyphens, so "----10-" leaves "10-". The number conversion below stops
            // at the last hyphen, which therefore needs no trimming.
            const auto serial = field.raw_name.substr(field.raw_name.find("----") + 4);
            const auto& widgets = PdfFieldMap::all();
            const size_t index = std::stoul(serial);
            ASSERT_LT(index, widgets.size());
            // The serial is the widget's zero-based place in the field map, so a change in the
            // map's order would break the raw names too.
            EXPECT_EQ(widgets[index].first, FieldCatalogue::form_id_for(field.id)) << field.raw_name;
        }
    }
}

TEST(FieldCatalogue, HeaderCarrierEntriesFollowTheFormViewInputs)
{
    const auto& inputs = HeaderCarrierFields::all();
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(std::string(inputs[0].form_id), "page1_0_header_carrier_name");
    EXPECT_EQ(std::make_tuple(inputs[0].x, inputs[0].y, inputs[0].width, inputs[0].height),
              std::make_tuple(374, 16, 210, 12));
    // The tops are 14 apart, so the first input, 12 high from 16, ends at 28 and leaves 2 before
    // the next.
    const int tops[] = {16, 30, 44, 58};
    for (size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(inputs[i].y, tops[i]);
    // Starts at 1 because the first entry differs from its input: the catalogue has it at y 20 and
    // 15 high, the form view at y 16 and 12 high.
    for (size_t i = 1; i < inputs.size(); ++i) {
        const FieldDefinition* field = entry(inputs[i].catalogue_id);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::make_tuple(field->x, field->y, field->width, field->height),
                  std::make_tuple(inputs[i].x, inputs[i].y, inputs[i].width, inputs[i].height));
    }
}

TEST(FieldCatalogue, SettingsFollowTheFieldKindAndHeight)
{
    // In these rows fields 11 or 12 high get size 8 and those 14 or 15 high get size 9, apart from
    // the three marked exceptions.
    const std::pair<const char*, int> sizes[] = {
        {"_header_carrier_name", 9},     // 15 high
        {"_header_carrier_id", 8},       // 12 high
        {"_1a_insureds_id", 9},          // 15 high
        {"_2_patient_s_name", 9},        // 14 high
        {"_3_patients_birth_date", 8},   // 11 high
        {"_4_insureds_name", 8},         // 14 high, but kept small
        {"_5_patients_phone_area", 8},   // likewise
        {"_5_patients_phone_number", 8}, // likewise
        {"_5_patients_city", 9},         // 14 high
        {"_21_dx_d2", 9},                // 15 high
        {"_28_total_dollars", 8},        // 12 high
    };
    // The default of 0 matches no expected size, so a missing font size fails here as well.
    for (const auto& [id, size] : sizes)
        EXPECT_EQ(entry(id)->settings.value("font_size", 0), size) << id;

    const Json text = Json::parse(R"json({"font_family": "Arial", "font_size": 9, "font_color": "#000000",
        "background": "rgba(255, 255, 255, 180)", "border_color": "#AAAAAA", "border_width": 1})json");
    // Comparing the dumps checks the order of the members along with their values.
    EXPECT_EQ(entry("_2_patient_s_name")->settings.dump(), text.dump());
    const Json check = Json::parse(R"json({"font_family": "Arial", "font_color": "#000000",
        "background": "transparent", "border_color": "transparent", "border_width": 0})json");
    for (const auto& field : FieldCatalogue::CMS1500_FIELDS()) {
        if (field.type == "checkbox")
            EXPECT_EQ(field.settings.dump(), check.dump()) << field.id;
        else
            EXPECT_TRUE(field.settings.contains("font_size")) << field.id;
    }
}

TEST(FieldCatalogue, StoresAsAFieldList)
{
    const Json stored = FieldDefinition::list_to_json(FieldCatalogue::CMS1500_FIELDS());
    ASSERT_EQ(stored.size(), 114u);
    const Json& first = stored[4];
    std::vector<std::string> members;
    for (auto it = first.begin(); it != first.end(); ++it)
        members.push_back(it.key());
    // The keys are collected in stored order, so this fixes both which members are written and
    // their sequence.
    EXPECT_EQ(members, (std::vector<std::string>{"id", "name", "raw_name", "type", "x", "y", "width", "height",
                                                 "page", "settings"}));
    const auto back = FieldDefinition::list_from_json(stored);
    ASSERT_EQ(back.size(), 114u);
    EXPECT_EQ(back[113].id, "_33b_other");
    EXPECT_EQ(back[113].settings, FieldCatalogue::CMS1500_FIELDS()[113].settings);
}
