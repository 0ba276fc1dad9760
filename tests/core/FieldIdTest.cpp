#include "form/FieldId.h"
#include "form/PdfFieldMap.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct IdCase {
    const char* raw_name;
    const char* id;
};

TEST(FieldIdRule, DerivesTheIdFromTheRawName)
{
    const IdCase cases[] = {
        {"topmostSubform[0].Page1[0]._1_MEDICARE----0-_1_MEDICARE[0]", "page1_0_1_medicare"},
        {"topmostSubform[0].Page1[0]._3_PATIENTS_SEX_M----10-_3_PATIENTS_SEX_M[0]", "page1_0_3_patients_sex_m"},
        // Letters only: just lower-cased.
        {"CarrierName", "carriername"},
        // Without four hyphens, a digit run and a hyphen the whole tail stays.
        {"topmostSubform[0].Page1[0]._24A_FROM---7-_24A[0]", "page1_0_24a_from_7_24a"},
        {"topmostSubform[0].Page1[0]._19_LOCAL----X-_19[0]", "page1_0_19_local_x_19"},
        // Only the first serial tail counts; everything after it goes.
        {"Page1[0]._2_NAME----12-_2_NAME----13-_X[0]", "page1_0_2_name"},
        // Several leading subform groups go; a group whose name has a digit stops the removal.
        {"form[0].sub_form[12].Page1[0].Box_5[0]", "page1_0_box_5"},
        // Only one trailing index is removed, and only "[0]".
        {"Box_9[1]", "box_9_1"}, {"Box_9[0][0]", "box_9_0"},
        // A group without its dot is not a leading group.
        {"topmostSubform[0]", "topmostsubform"},
        // Non-ASCII and punctuation become single underscores, trimmed at both ends.
        {"__Caf\xc3\xa9 name--", "caf_name"}, {"", ""},
    };
    for (const IdCase& c : cases)
        EXPECT_EQ(FieldId::from_raw_name(c.raw_name), c.id) << c.raw_name;
}

TEST(FieldIdDisplayName, FollowsTheBrowserRule)
{
    // Steps 1 to 3 of the id rule, then the page prefix, dots before digits, underscores.
    EXPECT_EQ(FieldId::display_name("topmostSubform[0].Page1._2_PATIENT_S_NAME----12-_2_NAME[0]"),
              "2 PATIENT S NAME");
    EXPECT_EQ(FieldId::display_name("page 3: Box.5_City"), "Box5 City");
    EXPECT_EQ(FieldId::display_name("CarrierName"), "CarrierName");
    EXPECT_EQ(FieldId::display_name("..Total_.."), "Total");
    // "Page" must be followed by digits and a separator run to be removed.
    EXPECT_EQ(FieldId::display_name("Pages_of_form"), "Pages of form");
    // The official widget names keep "Page1[0]." because "[" is not a separator of the rule.
    EXPECT_EQ(FieldId::display_name("topmostSubform[0].Page1[0]._1_MEDICARE----0-_1_MEDICARE[0]"),
              "Page1[0]. 1 MEDICARE");
}

TEST(FieldIdFormIds, AreTheFieldMapInWidgetOrder)
{
    const std::vector<std::string>& ids = FieldId::form_ids();
    ASSERT_EQ(ids.size(), 225u);
    const auto& map = PdfFieldMap::all();
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], map[i].first);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "ids are unique";
    EXPECT_EQ(ids.front(), "page1_0_1_medicare");
    EXPECT_EQ(ids[7], "page1_0_1a_insureds_id");
    EXPECT_EQ(ids.back(), "page1_0_34_mailing_address_4");
    for (const std::string& id : ids) {
        EXPECT_EQ(id.rfind("page1_0_", 0), 0u) << id;
        EXPECT_EQ(FieldId::from_raw_name(id), id) << "an id is a fixed point of the rule";
    }
}

} // namespace
