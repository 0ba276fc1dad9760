#pragma once

#include <QString>

#include <vector>

// The claim columns of the patient browser: one per box field of the form, labelled, with the
// catalogue id whose value it shows and the other keys that older or PDF-derived claims hold
// the same value under, in the order they are tried.
class ClaimColumns final {
public:
    struct Column {
        const char* label;
        const char* id;
        std::vector<const char*> alternatives;
    };

    static const std::vector<Column>& all();
    // Column header text: every word that does not begin with a digit gets a capital first
    // letter and the rest in lower case ("24D. CPT" -> "24D. Cpt").
    static QString header_text(const QString& label);
    // Columns whose shown value carries a "$".
    static bool is_money(const char* id);
};
