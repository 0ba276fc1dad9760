// Which handler each message reaches, and the text extractors the handlers share.

#include "assistant/routing/MessageRouter.h"
#include "assistant/routing/MessageText.h"

#include <gtest/gtest.h>

namespace {

// The router takes the message twice, lower-cased and trimmed, then as typed. "  Good morning" is
// thus passed as "good morning" together with the original, so leading blanks do not hide the
// greeting.
RouteDecision route(const QString& message)
{
    return MessageRouter::route(message.toLower().trimmed(), message);
}

// Many messages fit more than one handler, so the table fixes the order of precedence as much as
// the words themselves. Moving a check within the router can change rows that seem unrelated to
// it.
TEST(MessageRouter, EachMessageReachesItsHandler)
{
    // Rows where two handlers compete: a greeting wins over a box, help over a diagnosis, a
    // practice question over the code E11.9, a box over a place of service, a CPT code over a
    // modifier, and a denial over 837P. The length of a code counts too: 99213 is a CPT code,
    // while the six digits of 123456 are not cut down to one and end in the general search.
    const std::pair<const char*, const char*> cases[] = {
        // Route words are whole words: a greeting begins the message as a word of its own.
        {"Hello there", "_handle_greeting"},
        {"Hi, what goes in Box 21?", "_handle_greeting"},
        {"hi", "_handle_greeting"},
        {"sup?", "_handle_greeting"},
        {"hip fracture", "_handle_diagnosis_question"},
        {"history of falls", "_handle_diagnosis_question"},
        {"high blood pressure code", "_handle_diagnosis_question"},
        {"supply code for oxygen", "_handle_hcpcs_question"},
        {"hipaa summary", "_handle_database_query"}, // "summary" asks for the practice's figures
        {"  Good morning", "_handle_greeting"},
        {"Can you help me code diabetes?", "_handle_help"},
        {"who are you", "_handle_help"},
        {"how do I report modifier 25", "_handle_modifier_question"}, // "report" as a verb asks how to bill
        {"how to report 99213 twice", "_handle_cpt_question"},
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
        {"What is POS?", "_handle_pos_question"}, // the word "pos", no blank needed after it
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
        {"U07.1", "_handle_diagnosis_question"}, // any first letter
        {"what is u07.1?", "_handle_diagnosis_question"},
        {"broken leg", "_handle_diagnosis_question"},
        {"code for back pain", "_handle_diagnosis_question"},
        {"Why was CO-16 denied?", "_handle_denial_question"},
        {"What does CO-16 mean?", "_handle_denial_question"}, // a reason code reads as a denial question
        {"what is pr 2", "_handle_denial_question"},
        {"claim rejected", "_handle_denial_question"},
        {"where does the npi go", "_handle_npi_question"},
        {"medicare or medicaid", "_handle_insurance_question"},
        {"Do I need prior auth", "_handle_prior_auth_question"},
        {"What is medical necessity?", "_handle_general_query"}, // "edi" is no word of "medical"
        {"EDI enrollment", "_handle_edi_question"},
        {"837P rejected", "_handle_denial_question"},
        {"send the 837p", "_handle_edi_question"},
        {"how do I send an 837", "_handle_edi_question"},
        {"multiple procedures", "_handle_general_query"}, // "tip" is no word of "multiple"
        {"tips for clean claims", "_handle_tips_request"},
        {"any advice", "_handle_tips_request"},
        {"signature", "_handle_general_query"},
        // The practice answers' own words reach them without a routing word.
        {"days in a/r", "_handle_database_query"},
        {"average charge", "_handle_database_query"},
        {"top patients", "_handle_database_query"},
        {"charges by provider", "_handle_database_query"},
        {"by referring", "_handle_database_query"},
        {"claims for Walker", "_handle_database_query"},
        {"claims for Garcia", "_handle_database_query"},
        {"", "_handle_general_query"},
        {"😀😀", "_handle_general_query"},
    };
    // EXPECT_STREQ compares the characters of the two names; a plain comparison would compare
    // pointers. The message is printed on failure, since the rows share this one check.
    for (const auto& entry : cases)
        EXPECT_STREQ(MessageRouter::handler_name(route(QString::fromUtf8(entry.first)).route), entry.second)
            << entry.first;
}

// The number may follow box, field, item or #, or stand before box or field. A letter belongs to
// it only if the word ends there: "24j" gives 24j, but "2 is" and "3about" give 2 and 3.
TEST(MessageText, BoxExtractorTakesTheSubBoxLetterOfAWholeWord)
{
    const std::pair<const char*, const char*> cases[] = {
        {"what goes in box 21?", "21"}, {"box 24j", "24j"},  {"field 33a", "33a"}, {"box # 1a", "1a"},
        {"item17b", "17b"},             {"the 12 box", "12"}, {"#9d please", "9d"}, {"checkbox 3", "3"},
        {"the 10a field", "10a"},       {"box 24e?", "24e"}, {"box 2 is", "2"},   {"box 3about", "3"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(message_text::extract_box_number(entry.first), entry.second) << entry.first;
    // No number gives a null string, which a caller can tell apart from a text that was found.
    EXPECT_TRUE(message_text::extract_box_number("no number here").isNull());
}

// Codes are taken whole or not at all, so a longer run of characters is not cut to a code that
// happens to fit inside it.
TEST(MessageText, CodesAreFoundWhole)
{
    // Letters are raised to upper case, and the dot is kept as typed: S8290XA is not turned into
    // S82.90XA. A full stop that ends the sentence is dropped, so "I10." gives I10. Of two codes
    // in a message the first is returned.
    const std::pair<const char*, const char*> icd10[] = {
        {"what is S82.90XA", "S82.90XA"}, {"t14.8xxa please", "T14.8XXA"}, {"S52.521D", "S52.521D"},
        {"E11.9", "E11.9"},               {"code I10.", "I10"},            {"S8290XA", "S8290XA"},
        {"W1234", "W1234"},               {"S82.201A and E11.9", "S82.201A"},
    };
    for (const auto& entry : icd10)
        EXPECT_EQ(message_text::find_icd10_code(entry.first), entry.second) << entry.first;
    EXPECT_EQ(message_text::find_icd10_code("U07.1"), "U07.1");
    EXPECT_TRUE(message_text::find_icd10_code("XE1234567").isNull());
    EXPECT_EQ(message_text::find_hcpcs_code("e0601 rental"), "E0601");
    // W1234 has the shape of a HCPCS code but not one of its letters. It must be refused here, as
    // the same text is expected as a diagnosis code above.
    EXPECT_TRUE(message_text::find_hcpcs_code("W1234").isNull());
    EXPECT_TRUE(message_text::find_hcpcs_code("E06011").isNull());
    EXPECT_EQ(message_text::find_cpt_code("bill 99213 twice"), "99213");
    // Six digits give nothing, rather than the first five, 99213.
    EXPECT_TRUE(message_text::find_cpt_code("992134").isNull());
    // A blank between letters and digits becomes a dash, but none is added where there was no
    // separator. The denial answers rely on this difference: CO-16 finds an entry and CO16 does
    // not.
    EXPECT_EQ(message_text::find_denial_code("why was co 16 denied"), "CO-16");
    EXPECT_EQ(message_text::find_denial_code("co16"), "CO16");
}

// The name ends before punctuation and polite words, and quotes around it are removed. The
// apostrophe in O'Brien has to stay, although the same character also serves as a quote in 'de la
// Cruz'. Capitals and small particles are kept as typed.
TEST(MessageText, PatientNamesAreReadAsPeopleWriteThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"claims for patient named O'Brien", "O'Brien"},
        {"claims for patient Walker", "Walker"},
        {"Find claims for Walker?", "Walker"},
        {"claims for Garcia", "Garcia"},
        {"claims for patient named \"Mary-Jane van der Berg\".", "Mary-Jane van der Berg"},
        {"show patient name 'de la Cruz'", "de la Cruz"},
        {"claims for Ann Lee please", "Ann Lee"},
        {"patient named", ""},
    };
    // QString treats null and empty as equal, so the row without a name accepts either.
    for (const auto& entry : cases)
        EXPECT_EQ(message_text::extract_patient_name(QString::fromUtf8(entry.first)), QString::fromUtf8(entry.second))
            << entry.first;
}

// The order decides when several words could be a code. In "TC and 26" the digits win although TC
// comes first. In "what modifier for bilateral on the same day" the word after modifier has three
// letters and there are no digits, so the two-letter word "on" is taken.
TEST(MessageText, ModifierCodeTriesTheWordThenDigitsThenLetters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"What is modifier 25?", "25"}, {"modifier: lt", "LT"}, {"Which modifier goes with TC and 26?", "26"},
        {"what modifier for bilateral on the same day", "ON"}, {"modifier -59 use", "59"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(message_text::find_modifier_code(entry.first), entry.second) << entry.first;
    // No word here has two characters, so the result is empty and the message is left to the
    // search by description.
    EXPECT_TRUE(message_text::find_modifier_code("what modifier for bilateral?").isEmpty());
}

// What remains after the routing and question words are removed is what the tables are searched
// for, so a word removed too many changes the hits.
TEST(MessageText, SearchTermsKeepWhatNoPatternRemoves)
{
    // Question words go before the search.
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("what's the icd-10 for broken leg?"), "broken leg");
    // The digit has to stay: without it the search could no longer tell type 2 from type 1.
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("icd-10 for type 2 diabetes"), "type 2 diabetes");
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("high blood pressure code"), "high blood pressure");
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("icd-10 code for back pain"), "back pain");
    // Nothing is left of a bare topic word. The empty result is what leads to the general text on
    // diagnosis codes instead of a search for nothing.
    EXPECT_EQ(message_text::extract_diagnosis_search_terms("diagnosis?"), "");
    EXPECT_EQ(message_text::extract_modifier_search_terms("modifier for bilateral"), "bilateral");
    EXPECT_EQ(message_text::extract_modifier_search_terms("what modifier for bilateral?"), "bilateral");
    EXPECT_EQ(message_text::extract_cpt_search_terms("what is the cpt code for knee injection?"), "knee injection");
    EXPECT_EQ(message_text::extract_cpt_search_terms("cpt?"), "");
    EXPECT_EQ(message_text::extract_hcpcs_search_terms("hcpcs code for wheelchair"), "wheelchair");
    // "dme" counts as a routing word like "hcpcs" and is removed, so the product name alone is
    // searched.
    EXPECT_EQ(message_text::extract_hcpcs_search_terms("dme code for cpap"), "cpap");
}

} // namespace
