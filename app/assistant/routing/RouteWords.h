#pragma once

#include <QString>

#include <initializer_list>

// How the router finds its words in a message: as whole words, so "hi" is not found in "hip",
// "edi" not in "medical" and "tip" not in "multiple". A word may take a plural ending ("tips",
// "denials"); a word written with a trailing "*" is a stem that may go on ("diagnos*" finds
// "diagnosis", "837*" finds "837p"). Phrases are found the same way at both ends.
namespace route_words {

// Whether `word` occurs in `text` as a whole word (lower-cased text, lower-case words).
bool has(const QString& text, const char* word);
bool has_any(const QString& text, std::initializer_list<const char*> words);
// Whether the text begins with one of the words, as a whole word ("hi, there", not "history").
bool starts_with_any(const QString& text, std::initializer_list<const char*> words);

} // namespace route_words
