// The modifier table and the box knowledge base.

#include "assistant/knowledge/CMS1500KnowledgeBase.h"
#include "assistant/knowledge/ModifiersDatabase.h"

#include <gtest/gtest.h>

namespace {

// The table is asked with a padded, lower-case code on purpose: " lt " has to reach the LT record,
// so the lookup has to ignore outer blanks and case. An unknown code such as ZZ gives an empty
// optional, not a blank record.
TEST(ModifiersDatabase, LooksUpByCodeWithCategoryFromTheCode)
{
    const ModifiersDatabase modifiers;
    const auto lt = modifiers.get_modifier(" lt ");
    ASSERT_TRUE(lt.has_value());
    EXPECT_EQ(lt->category, "Anatomical/Laterality");
    EXPECT_TRUE(lt->has_guidance);
    EXPECT_FALSE(lt->usage.isEmpty());
    EXPECT_EQ(lt->example, "27447-LT (Total knee replacement, left)");
    // E1 is known to the table but has no guidance record, so it comes back with a description and
    // category while has_guidance is false. Being found and having guidance are separate facts.
    const auto e1 = modifiers.get_modifier("E1");
    ASSERT_TRUE(e1.has_value());
    EXPECT_FALSE(e1->has_guidance);
    EXPECT_EQ(e1->category, "Anatomical/Laterality");
    EXPECT_EQ(e1->description, "Upper left, eyelid");
    EXPECT_FALSE(modifiers.get_modifier("ZZ").has_value());

    // category_for is static and takes the code alone, so these codes are classified without a
    // modifiers object. The last two rows, CS and QM, end up in "General".
    const std::pair<const char*, const char*> categories[] = {
        {"50", "Anatomical/Laterality"}, {"53", "Anesthesia"}, {"25", "Evaluation and Management"},
        {"57", "Evaluation and Management"}, {"GT", "Evaluation and Management"}, {"58", "Global Period"},
        {"59", "Procedure"}, {"GA", "Payment/Compliance"}, {"CQ", "Therapy Services"}, {"RR", "DME"},
        {"95", "Telehealth"}, {"CS", "General"}, {"QM", "General"},
    };
    for (const auto& entry : categories)
        EXPECT_EQ(ModifiersDatabase::category_for(entry.first), entry.second) << entry.first;
}

TEST(ModifiersDatabase, SearchWalksTheTableInOrder)
{
    const ModifiersDatabase modifiers;
    const auto bilateral = modifiers.search("bilateral");
    ASSERT_EQ(bilateral.size(), 1u);
    EXPECT_EQ(bilateral[0].code, "50");
    EXPECT_EQ(bilateral[0].match_type, "description");
    // A single letter matches widely, by code (LT) as well as by description (50), and exactly 20
    // hits are expected. The positions checked depend on the table's order, so moving rows there
    // changes them.
    const auto t = modifiers.search("t");
    ASSERT_EQ(t.size(), 20u);
    EXPECT_EQ(t[0].code, "LT");
    EXPECT_EQ(t[0].match_type, "code");
    EXPECT_EQ(t[2].code, "50");
    EXPECT_EQ(t[2].match_type, "description");
}

TEST(ModifiersDatabase, GuidanceCoversTheFullRecords)
{
    const ModifiersDatabase modifiers;
    int full = 0, examples = 0, notes = 0;
    // The empty query lists the table, and 200 is passed because the 20 hits expected for "t"
    // above would be too few to count 78 full records. Each code found has to resolve again
    // through get_modifier, since the optional is dereferenced without a check.
    for (const ModifierMatch& match : modifiers.search("", 200)) {
        const auto info = modifiers.get_modifier(match.code);
        full += info->has_guidance;
        examples += !info->example.isEmpty();
        notes += !info->note.isEmpty();
        EXPECT_EQ(info->has_guidance, !info->usage.isEmpty()) << match.code.toStdString();
    }
    // These totals pin the table's contents: adding a record with guidance, an example or a note
    // means changing the matching number here.
    EXPECT_EQ(full, 78);
    EXPECT_EQ(examples, 32);
    EXPECT_EQ(notes, 32);
}

TEST(CMS1500KnowledgeBase, FieldInfoIgnoresBoxWordsAndCase)
{
    const CMS1500KnowledgeBase kb;
    const std::pair<const char*, const char*> lookups[] = {
        {"Box 1A", "1a"}, {"#17b", "17b"}, {"33A", "33a"}, {"10D", "10d"}, {"box 24", "24"}, {" 21 ", "21"},
    };
    for (const auto& lookup : lookups) {
        const FieldKnowledge* entry = kb.get_field_info(lookup.first);
        // The assertion ends the test on a null pointer, before the next line would dereference
        // it.
        ASSERT_NE(entry, nullptr) << lookup.first;
        EXPECT_EQ(entry->box, lookup.second);
    }
    // The service-line columns and the parts of Box 10 are boxes of their own.
    ASSERT_NE(kb.get_field_info("24b"), nullptr);
    EXPECT_EQ(kb.get_field_info("Box 24J")->name, QStringLiteral("Rendering Provider ID. #"));
    EXPECT_EQ(kb.get_field_info("10c")->box, QStringLiteral("10c"));
    // The columns of Box 24 are looked up like boxes, but a letter outside the table gives a null
    // pointer; it does not fall back to the entry for Box 24.
    EXPECT_EQ(kb.get_field_info("24k"), nullptr);
    EXPECT_EQ(field_knowledge().size(), 49u);
    EXPECT_TRUE(kb.get_field_info("24")->instructions.isEmpty());
    EXPECT_EQ(kb.get_field_info("1a")->name, "Insured's ID Number");
}

// Codes are compared as written: "011" is not reduced to "11". A code without an entry gives the
// text "Unknown POS code", so callers get something to show instead of an empty string.
TEST(CMS1500KnowledgeBase, PlaceOfServiceIsExact)
{
    const CMS1500KnowledgeBase kb;
    EXPECT_EQ(kb.get_pos_code("11"), "Office");
    EXPECT_EQ(kb.get_pos_code("99"), "Other Place of Service");
    EXPECT_EQ(kb.get_pos_code("011"), "Unknown POS code");
    EXPECT_EQ(kb.get_pos_code("27"), "Unknown POS code");
    EXPECT_EQ(CMS1500KnowledgeBase::PLACE_OF_SERVICE().size(), 50u);
    EXPECT_EQ(CMS1500KnowledgeBase::MODIFIERS().size(), 30u);
    EXPECT_EQ(CMS1500KnowledgeBase::DENIAL_REASONS().size(), 16u);
    EXPECT_EQ(CMS1500KnowledgeBase::BILLING_TIPS().size(), 12);
}

TEST(CMS1500KnowledgeBase, KnowledgeSearchScoresAndOrdersHits)
{
    const CMS1500KnowledgeBase kb;
    struct Expected {
        const char* query;
        std::vector<std::pair<const char*, int>> hits; // key, score
    };
    const Expected cases[] = {
        {"signature", {{"12", 15}, {"13", 13}, {"31", 13}}},
        {"npi", {{"33a", 20}, {"32a", 18}, {"17b", 13}, {"17a", 7}, {"32b", 5}, {"33b", 5}}},
        {"office", {{"11", 5}}},
        {"what is the right way to fill in the claim form today", {}},
    };
    for (const Expected& expected : cases) {
        SCOPED_TRACE(expected.query);
        const auto hits = kb.search_knowledge(expected.query);
        // Sizes are compared first and fatally, so the loop cannot index past the expected hits.
        // Equal scores have a fixed order too: 13 comes before 31, both with 13 points.
        ASSERT_EQ(hits.size(), expected.hits.size());
        for (std::size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].key, expected.hits[i].first);
            EXPECT_EQ(hits[i].score, expected.hits[i].second);
        }
    }
    // The key "11" alone does not tell what was found, as box numbers and place of service codes
    // can look alike; the kind says that this hit is the place of service "Office".
    EXPECT_EQ(kb.search_knowledge("office")[0].kind, KnowledgeHit::Kind::Pos);
    // At most ten hits, boxes before places of service before modifiers at equal scores.
    EXPECT_EQ(kb.search_knowledge("e").size(), 10u);
}

} // namespace
