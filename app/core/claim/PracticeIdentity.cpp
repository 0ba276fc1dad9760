/*
 * Decides whether a claim belongs to the practice of the settings, by NPI first and by name
 * otherwise.
 */
#include "claim/PracticeIdentity.h"

#include <string>

namespace {

std::string letters_and_digits(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            out += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (static_cast<unsigned char>(c) >= 0x80))
            out += c;
    }
    return out;
}

} // namespace

bool PracticeIdentity::is_settings_practice(std::string_view box33_name, std::string_view settings_name,
                                            std::string_view box33a_npi, std::string_view settings_npi)
{
    const std::string npi = letters_and_digits(box33a_npi);
    // Two blank NPIs must not count as a match, hence the test for empty.
    if (!npi.empty() && npi == letters_and_digits(settings_npi))
        return true;
    const std::string claim = letters_and_digits(box33_name);
    return claim.empty() || claim == letters_and_digits(settings_name);
}
