/*
 * Splits a name typed in one box into last, first and middle parts. Both entry points trim the
 * text and look for the first comma, which decides whether the last name comes first or last;
 * words are then picked by position, and words without a place are dropped. The provider path also
 * filters titles and credentials through ProviderCredentials before it counts positions. Blank
 * text gives empty parts.
 */
#include "claim/PersonName.h"

#include "claim/ProviderCredentials.h"

#include <vector>

namespace {

// The answer is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::string_view();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to push it out, so it is added here.
    if (!word.empty())
        out.push_back(word);
    return out;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty())
            out += ' ';
        out += part;
    }
    return out;
}

std::string without_trailing_dot(std::string word)
{
    while (!word.empty() && word.back() == '.')
        word.pop_back();
    return word;
}

bool is_title_or_credential(const std::string& word)
{
    return ProviderCredentials::is_title(word) || ProviderCredentials::is_credential(word);
}

} // namespace

// Without a comma the last word is the last name: "Mary Ann Lee Smith" gives first "Mary", middle
// "Ann" and last "Smith", and "Lee" is left out. A single word counts as a last name.
PersonName PersonName::of_person(std::string_view cell)
{
    PersonName parts;
    const std::string_view text = trimmed(cell);
    const auto comma = text.find(',');
    if (comma != std::string_view::npos) {
        parts.last = std::string(trimmed(text.substr(0, comma)));
        const auto rest = words(text.substr(comma + 1));
        if (!rest.empty())
            parts.first = rest[0];
        if (rest.size() > 1)
            parts.middle = without_trailing_dot(rest[1]);
        return parts;
    }
    const auto all = words(text);
    if (all.size() == 1) {
        parts.last = all[0];
    } else if (all.size() >= 2) {
        parts.first = all.front();
        parts.last = all.back();
        if (all.size() >= 3)
            parts.middle = without_trailing_dot(all[1]);
    }
    return parts;
}

PersonName PersonName::of_provider(std::string_view cell)
{
    PersonName parts;
    const std::string_view text = trimmed(cell);
    const auto comma = text.find(',');
    if (comma != std::string_view::npos) {
        std::vector<std::string> rest;
        for (const auto& word : words(text.substr(comma + 1))) {
            if (!is_title_or_credential(word))
                rest.push_back(word);
        }
        // Words left after the comma mean "Last, First": "VAN DYKE MD, ANN" gives last "VAN DYKE",
        // first "ANN". When only credentials follow, as in "JOHN SMITH, MD", the comma does not
        // separate the names and the text is read in spoken order below.
        if (!rest.empty()) {
            std::vector<std::string> before;
            for (const auto& word : words(text.substr(0, comma))) {
                if (!is_title_or_credential(word))
                    before.push_back(word);
            }
            parts.last = joined(before);
            parts.first = rest[0];
            return parts;
        }
    }
    std::vector<std::string> kept;
    for (const auto& word : words(text)) {
        if (!is_title_or_credential(word))
            kept.push_back(word);
    }
    // Splitting at blanks leaves the comma on its word: "JOHN SMITH, MD" keeps "JOHN" and
    // "SMITH,", so it is cut off here.
    for (auto& word : kept) {
        if (!word.empty() && word.back() == ',')
            word.pop_back();
    }
    if (kept.size() == 1) {
        parts.last = kept[0];
    } else if (kept.size() >= 2) {
        parts.first = kept.front();
        parts.last = kept.back();
    }
    return parts;
}
