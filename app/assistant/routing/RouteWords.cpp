/*
 * Finds words and phrases in a message by a plain text search, then checks the characters on both
 * sides of each hit. has() does the search and found_at() judges one hit, while has_any() asks
 * has() for one word after another until one is found. starts_with_any() makes a stricter test of
 * its own, without plurals or stems.
 */
#include "assistant/routing/RouteWords.h"

namespace route_words {
namespace {

bool is_word_character(QChar c) { return c.isLetterOrNumber(); }

// Where a whole word ending at `end` stops: `end` itself, or after a plural "s" / "es".
bool ends_a_word(const QString& text, int end)
{
    // For "tip" in "tips" the empty ending fails on the s, then "s" reaches the end of the text
    // and holds.
    for (const char* ending : {"", "s", "es"}) {
        const QLatin1String suffix(ending);
        if (!text.midRef(end).startsWith(suffix))
            continue;
        const int after = end + suffix.size();
        if (after >= text.size() || !is_word_character(text.at(after)))
            return true;
    }
    return false;
}

bool found_at(const QString& text, int at, int length, bool stem)
{
    if (at > 0 && is_word_character(text.at(at - 1)))
        return false;
    return stem || ends_a_word(text, at + length);
}

} // namespace

bool has(const QString& text, const char* word)
{
    QString wanted = QString::fromUtf8(word).trimmed();
    const bool stem = wanted.endsWith(QLatin1Char('*'));
    if (stem)
        wanted.chop(1);
    // A bare "*" is empty by now, and indexOf() would find an empty string in any text.
    if (wanted.isEmpty())
        return false;
    // A rejected hit does not end the search: in "hip, hi" the first "hi" belongs to "hip", the
    // second counts.
    for (int at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
        if (found_at(text, at, wanted.size(), stem))
            return true;
    }
    return false;
}

bool has_any(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (has(text, word))
            return true;
    }
    return false;
}

bool starts_with_any(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        const QString wanted = QString::fromUtf8(word);
        if (text.startsWith(wanted) && (text.size() == wanted.size() || !is_word_character(text.at(wanted.size()))))
            return true;
    }
    return false;
}

} // namespace route_words
