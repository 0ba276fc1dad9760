#include "x12/EdiWriterKeys.h"

#include <gtest/gtest.h>

#include <set>

// The translator skips every key that is not "box" followed by '_' or a digit, and fills slots
// by name: a writer key outside that rule, or two slots under one name, would never be filled.
TEST(EdiWriterKeys, EveryKeyHasItsOwnSlotAndFollowsTheBoxRule)
{
    std::set<std::string> seen;
    for (int slot = 0; slot < EdiWriterKeys::kSlotCount; ++slot) {
        const std::string& name = EdiWriterKeys::name(slot);
        EXPECT_TRUE(EdiWriterKeys::may_be_key(name)) << slot << " " << name;
        EXPECT_EQ(EdiWriterKeys::slot(name), slot) << name;
        EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
    }
    EXPECT_EQ(EdiWriterKeys::name(EdiWriterKeys::line_slot(3, edi_slots::L_modifier3)), "box24d_3_modifier_c");
    EXPECT_EQ(EdiWriterKeys::name(EdiWriterKeys::diagnosis_slot(12, edi_slots::D_icd)), "box21_l_icd");
    EXPECT_EQ(EdiWriterKeys::name(edi_slots::K_box_23_prior_auth), "box_23_prior_auth");

    for (const char* other : {"", "box", "box_custom", "boxpage1_0_33a_npi", "page1_0_33a_npi", "_33a_npi",
                              "BOX33A_BILLING_NPI", "box33a_billing_npi ", "box24d_cpt_7"})
        EXPECT_EQ(EdiWriterKeys::slot(other), -1) << other;
}
