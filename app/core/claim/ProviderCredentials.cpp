/*
 * Tests single words against fixed lists of titles, credentials and suffixes. Each test reduces
 * the word with bare() and then needs an exact match.
 */
#include "claim/ProviderCredentials.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

std::string bare(std::string_view word)
{
    std::string out;
    for (char c : word)
        if (c != '.' && c != ',')
            out += char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Only the word is reduced, so list entries must already be in upper case without dots or commas.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view word)
{
    const std::string key = bare(word);
    return std::find(list.begin(), list.end(), key) != list.end();
}

} // namespace

bool ProviderCredentials::is_title(std::string_view word)
{
    static const std::array<std::string_view, 1> titles = {"DR"};
    return listed(titles, word);
}

bool ProviderCredentials::is_credential(std::string_view word)
{
    // Hyphens survive the reduction, so "PA-C" and "PAC" need separate entries. A size above the
    // entry count would add empty entries that match a lone comma.
    static const std::array<std::string_view, 26> credentials = {
        "MD",  "DO",  "NP",  "PA",   "PA-C", "PAC",  "DPM", "DC",  "DDS",  "DMD",  "OD",  "PHD", "PSYD", "RN",
        "CRNA", "CNM", "APRN", "FNP", "LCSW", "LPC", "PT",  "OT",  "DNP",  "MBBS", "FACP", "FACS"};
    return listed(credentials, word);
}

bool ProviderCredentials::is_suffix(std::string_view word)
{
    static const std::array<std::string_view, 5> suffixes = {"JR", "SR", "II", "III", "IV"};
    return listed(suffixes, word);
}
