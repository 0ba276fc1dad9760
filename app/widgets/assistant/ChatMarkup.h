#pragma once

#include <QString>

// Turns an answer (or a question) in chat markup into the rich text a bubble shows: the text is
// escaped first, so whatever was typed or answered shows as written; then **bold** spans (16 px
// when they begin "Report:"), line breaks and code links ("icd10:", "cpt:", "modifier:",
// "hcpcs:" targets). A diagnosis code is linked whole, placeholder X and seventh character
// included (S82.90XA), so a click inserts the whole code.
class ChatMarkup final {
public:
    static QString to_rich_text(const QString& text);
};
