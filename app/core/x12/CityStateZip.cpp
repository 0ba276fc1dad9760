/*
 * Splits the last line of a US address into city, state code and ZIP digits by working backwards
 * from its end. The line is first cut into capital words; parse then takes the ZIP words off the
 * back, then the state words, and whatever is left becomes the city. state_code also serves
 * callers that hold a state value on its own, and both routes look it up in the same constant
 * table.
 */
#include "x12/CityStateZip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The names are in capitals with single blanks because state_code compares them with text that
// upper_words and joined have put into that form. Whole strings are compared, so the order of the
// rows does not matter.
const std::vector<std::pair<const char*, const char*>>& states()
{
    static const std::vector<std::pair<const char*, const char*>> table = {
        {"ALABAMA", "AL"}, {"ALASKA", "AK"}, {"ARIZONA", "AZ"}, {"ARKANSAS", "AR"}, {"CALIFORNIA", "CA"},
        {"COLORADO", "CO"}, {"CONNECTICUT", "CT"}, {"DELAWARE", "DE"}, {"DISTRICT OF COLUMBIA", "DC"},
        {"FLORIDA", "FL"}, {"GEORGIA", "GA"}, {"HAWAII", "HI"}, {"IDAHO", "ID"}, {"ILLINOIS", "IL"},
        {"INDIANA", "IN"}, {"IOWA", "IA"}, {"KANSAS", "KS"}, {"KENTUCKY", "KY"}, {"LOUISIANA", "LA"},
        {"MAINE", "ME"}, {"MARYLAND", "MD"}, {"MASSACHUSETTS", "MA"}, {"MICHIGAN", "MI"}, {"MINNESOTA", "MN"},
        {"MISSISSIPPI", "MS"}, {"MISSOURI", "MO"}, {"MONTANA", "MT"}, {"NEBRASKA", "NE"}, {"NEVADA", "NV"},
        {"NEW HAMPSHIRE", "NH"}, {"NEW JERSEY", "NJ"}, {"NEW MEXICO", "NM"}, {"NEW YORK", "NY"},
        {"NORTH CAROLINA", "NC"}, {"NORTH DAKOTA", "ND"}, {"OHIO", "OH"}, {"OKLAHOMA", "OK"}, {"OREGON", "OR"},
        {"PENNSYLVANIA", "PA"}, {"RHODE ISLAND", "RI"}, {"SOUTH CAROLINA", "SC"}, {"SOUTH DAKOTA", "SD"},
        {"TENNESSEE", "TN"}, {"TEXAS", "TX"}, {"UTAH", "UT"}, {"VERMONT", "VT"}, {"VIRGINIA", "VA"},
        {"WASHINGTON", "WA"}, {"WEST VIRGINIA", "WV"}, {"WISCONSIN", "WI"}, {"WYOMING", "WY"},
        {"PUERTO RICO", "PR"}, {"GUAM", "GU"}, {"VIRGIN ISLANDS", "VI"}, {"AMERICAN SAMOA", "AS"},
        {"NORTHERN MARIANA ISLANDS", "MP"},
    };
    return table;
}

std::vector<std::string> upper_words(std::string_view line)
{
    // Cuts at everything but letters, digits, hyphens and non-ASCII bytes: "Springfield, IL.
    // 62702-1234" gives SPRINGFIELD, IL and 62702-1234.
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to a UTF-8 character and must stay inside the word. The cast
        // above is needed because isalnum and toupper are undefined for negative values.
        if (std::isalnum(u) || c == '-' || u >= 0x80) {
            word += char(std::toupper(u));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    // The last word has no separator after it to push it out.
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool zip_like(const std::string& word, size_t min_digits)
{
    // Hyphens are allowed but not counted, so "62702-1234" has nine digits.
    size_t digits = 0;
    for (char c : word) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else if (c != '-')
            return false;
    }
    return digits >= min_digits;
}

std::string digits_of(const std::string& word)
{
    std::string out;
    for (char c : word)
        if (std::isdigit(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

std::string joined(const std::vector<std::string>& words, size_t from, size_t to)
{
    std::string out;
    // The range is half open; from equal to to gives an empty string.
    for (size_t i = from; i < to; ++i) {
        if (i > from)
            out += ' ';
        out += words[i];
    }
    return out;
}

} // namespace

std::string CityStateZip::state_code(std::string_view text)
{
    // Most claims carry the code itself.
    if (text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) &&
        std::isalpha(static_cast<unsigned char>(text[1]))) {
        const char code[3] = {char(std::toupper(static_cast<unsigned char>(text[0]))),
                              char(std::toupper(static_cast<unsigned char>(text[1]))), 0};
        for (const auto& state : states())
            if (std::strcmp(state.second, code) == 0)
                return code;
        // No full state name has two letters, so an unknown pair needs no further search.
        return {};
    }
    const auto words = upper_words(text);
    const std::string name = joined(words, 0, words.size());
    for (const auto& [full, code] : states())
        if (name == full || name == code)
            return code;
    return {};
}

CityStateZip CityStateZip::parse(std::string_view line)
{
    std::vector<std::string> words = upper_words(line);
    CityStateZip out;
    // ZIP: "62702-1234", "627021234", or "62702 1234" written as two words.
    if (!words.empty() && zip_like(words.back(), 4)) {
        std::string zip = digits_of(words.back());
        words.pop_back();
        // "62702 1234" arrives as two words: 1234 is taken first, then 62702 is put in front of
        // it. Without a five-digit word before them, four digits stay as they are.
        if (zip.size() == 4 && !words.empty() && zip_like(words.back(), 5)) {
            zip = digits_of(words.back()) + zip;
            words.pop_back();
        }
        out.zip = zip;
    }
    // State: most lines end in its code; otherwise the longest run of trailing words that names
    // one (up to "NORTHERN MARIANA ISLANDS").
    if (words.size() >= 2 && words.back().size() == 2 && !state_code(words.back()).empty()) {
        out.state = words.back();
        words.pop_back();
        out.city = joined(words, 0, words.size());
        return out;
    }
    // The longest run is tried first so that "CHARLESTON WEST VIRGINIA" gives WV and not VA with
    // WEST left in the city. One word must remain for the city: "NEW YORK" alone stays a city.
    for (size_t take = std::min<size_t>(3, words.size()); take >= 1; --take) {
        const std::string code = state_code(joined(words, words.size() - take, words.size()));
        if (!code.empty() && words.size() > take) {
            out.state = code;
            words.resize(words.size() - take);
            break;
        }
    }
    out.city = joined(words, 0, words.size());
    return out;
}
