#pragma once

#include <QString>

// The text extractors the router and the answers share. Each pattern search looks anywhere in
// the text; a null string means nothing was found.
namespace message_text {

// The box a message asks about ("21", "1a", "17b"), as written in the lower-cased message.
QString extract_box_number(const QString& lowered);

// Codes standing alone in a message (upper-cased where the code set is upper case).
QString find_cpt_code(const QString& typed);     // five digits
QString find_hcpcs_code(const QString& typed);   // a letter other than W and four digits
QString find_icd10_code(const QString& typed);   // a whole ICD-10-CM code, placeholders and 7th character included
QString find_pos_code(const QString& lowered);   // two digits
QString find_modifier_code(const QString& typed);
QString find_denial_code(const QString& lowered); // "CO-16" from "co 16"

// The patient a message names ("claims for patient named O'Brien" -> "O'Brien"), without the
// word patient, quotes and closing punctuation; empty when it names none.
QString extract_patient_name(const QString& typed);

// The words left once question wording and question words (what, the, for, ...) are removed;
// empty when too short.
QString extract_modifier_search_terms(const QString& lowered);
QString extract_cpt_search_terms(const QString& lowered);
QString extract_hcpcs_search_terms(const QString& lowered);
QString extract_diagnosis_search_terms(const QString& lowered);

} // namespace message_text
