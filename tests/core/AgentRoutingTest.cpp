// Which handler each message reaches, and the text extractors the handlers share.

#include "assistant/routing/MessageRouter.h"
#include "assistant/routing/MessageText.h"

#include <gtest/gtest.h>

namespace {

RouteDecision route(const QString& message)
{
    return MessageRouter::route(message.toLower().trimmed(), message);
}

TEST(MessageRouter, EachMessageReachesItsHandler)
{
    const std::pair<const char*, const char*> cases[] = {
        // Greetings are prefix tests, so words that begin with a greeting's letters count.
        {"Hello there", "_handle_greeting"},
        {"Hi, what goes in Box 21?", "_handle_greeting"},
        {"hip fracture", "_handle_greeting"},
        {"history of falls", "_handle_greeting"},
        {"high blood pressure code", "_handle_greeting"},
        {"supply code for oxygen", "_handle_greeting"},
        {"  Good morning", "_handle_greeting"},
        {"Can you help me code diabetes?", "_handle_help"},
        {"who are you", "_handle_help"},
        {"how do I report modifier 25", "_handle_database_query"},
        {"Show claims with E11.9", "_handle_database_query"},
        {"monthly summary please", "_handle_database_query"},
        {"What goes in box 21?", "_handle_box_question"},
        {"What goes in box 24b for POS 11?", "_handle_box_question"},
        {"box 24j", "_handle_box_question"},
        {"field 33a", "_handle_box_question"},
        {"item #17b", "_handle_box_question"},
        {"the 12 field", "_handle_box_question"},
        {"what about #9a", "_handle_box_question"},
        {"checkbox 3", "_handle_box_question"},
        {"What is POS 11?", "_handle_pos_question"},
        {"place of service for a nursing home", "_handle_pos_question"},
        {"What is POS?", "_handle_general_query"},
        {"Modifier 25 with 99213", "_handle_cpt_question"},
        {"what is 99213", "_handle_cpt_question"},
        {"cpt for knee injection", "_handle_cpt_question"},
        {"code 123456", "_handle_general_query"},
        {"E0601", "_handle_hcpcs_question"},
        {"j3301 dose", "_handle_hcpcs_question"},
        {"dme code for walker", "_handle_hcpcs_question"},
        {"What is modifier 25?", "_handle_modifier_question"},
        {"modifier for bilateral", "_handle_modifier_question"},
        {"E11.9", "_handle_diagnosis_question"},
        {"what is s82.90xa", "_handle_diagnosis_question"},
        {"T14.8XXA", "_handle_diagnosis_question"},
        {"W1234", "_handle_diagnosis_question"},
        {"U07.1", "_handle_general_query"},
        {"broken leg", "_handle_diagnosis_question"},
        {"code for back pain", "_handle_diagnosis_question"},
        {"Why was CO-16 denied?", "_handle_denial_question"},
        {"What does CO-16 mean?", "_handle_general_query"},
        {"claim rejected", "_handle_denial_question"},
        {"where does the npi go", "_handle_npi_question"},
        {"medicare or medicaid", "_handle_insurance_question"},
        {"Do I need prior auth", "_handle_prior_auth_question"},
        {"What is medical necessity?", "_handle_edi_question"},
        {"how do I send an 837", "_handle_edi_question"},
        {"multiple procedures", "_handle_tips_request"},
        {"any advice", "_handle_tips_request"},
        {"signature", "_handle_general_query"},
        {"", "_handle_general_query"},
        {"😀😀", "_handle_general_query"},
    };
    for (const auto& entry : cases)
        EXPECT_STREQ(MessageRouter::handler_name(route(QString::fromUtf8(entry.first)).route), entry.second)
            << entry.first;
}

TEST(MessageText, BoxExtractorTakesOnlyLettersAToD)
{
    const std::pair<const char*, const char*> cases[] = {
        {"what goes in box 21?", "21"}, {"box 24j", "24"},   {"field 33a", "33a"}, {"box # 1a", "1a"},
        {"item17b", "17b"},             {"the 12 box", "12"}, {"#9d please", "9d"}, {"checkbox 3", "3"},
        {"the 10a field", "10a"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(message_text::extract_box_number(entry.first), entry.second) << entry.first;
    EXPECT_TRUE(message_text::extract_box_number("no number here").isNull());
}

TEST(MessageText, CodesAreFoundWhole)
{
    const std::pair<const char*, const char*> icd10[] = {
        {"what is S82.90XA", "S82.90XA"}, {"t14.8xxa please", "T14.8XXA"}, {"S52.521D", "S52.521D"},
        {"E11.9", "E11.9"},               {"code I10.", "I10"},            {"S8290XA", "S8290XA"},
        {"W1234", "W1234"},               {"S82.201A and E11.9", "S82.201A"},
    };
    for (const auto& entry : icd10)
        EXPECT_EQ(message_text::find_icd10_code(entry.first), entry.second) << entry.first;
    EXPECT_TRUE(message_text::find_icd10_code("U07.1").isNull());
    EXPECT_TRUE(message_text::find_icd10_code("XE1234567").isNull());
    EXPECT_EQ(message_text::find_hcpcs_code("e0601 rental"), "E0601");
    EXPECT_TRUE(message_text::find_hcpcs_code("W1234").isNull());
    EXPECT_TRUE(message_text::find_hcpcs_code("E06011").isNull());
    EXPECT_EQ(message_text::find_cpt_code("bill 99213 twice"), "99213");
    EXPECT_TRUE(message_text::find_cpt_code("992134").isNull());
    EXPECT_EQ(message_text::find_denial_code("why was co 16 denied"), "CO-16");
    EXPECT_EQ(message_text::find_denial_code("co16"), "CO16");
}

TEST(MessageText, ModifierCodeTriesTheWordThenDigitsThenLetters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"What is modifier 25?", "25"}, {"modifier: lt", "LT"}, {"Which modifier goes with TC and 26?", "26"},
        {"what modifier for bilateral on the same day", "ON"}, {"modifier -59 use", "59"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(message_text::find_modifier_code(entry.first), entry.second) << entry.first;
    EXPECT_TRUE(message_text::find_modifier_code("what modifier for bilateral?").isEmpty());
}

TEST(MessageText, SearchTermsKeepWhatNoPatternRemoves)
{
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("what's the icd-10 for broken leg?"),
              "what's the  broken leg");
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("icd-10 code for back pain"), "back pain");
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("diagnosis?"), "");
    EXPECT_EQ(message_text::extract_modifier_search_terms("modifier for bilateral"), "bilateral");
    EXPECT_EQ(message_text::extract_modifier_search_terms("what modifier for bilateral?"), "what  bilateral");
    EXPECT_EQ(message_text::extract_cpt_search_terms("what is the cpt code for knee injection?"), "knee injection");
    EXPECT_EQ(message_text::extract_cpt_search_terms("cpt?"), "");
    EXPECT_EQ(message_text::extract_hcpcs_search_terms("hcpcs code for wheelchair"), "wheelchair");
    EXPECT_EQ(message_text::extract_hcpcs_search_terms("dme code for cpap"), "cpap");
}

} // namespace
