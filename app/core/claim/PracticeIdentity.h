#pragma once

#include <string_view>

// Whose identity fills what a claim leaves empty in Box 33a (NPI), Box 25 (tax id) and Box 33's
// address: the practice of the settings, and only for its own claims. A claim of another
// practice (Box 33 names it) keeps its gaps, and is held back for them, instead of going out
// under the settings' NPI.
class PracticeIdentity final {
public:
    // Box 33a is the settings' NPI, or Box 33's name is empty (the settings' name stands in) or
    // names the practice of the settings (letters and digits compared, case and punctuation aside).
    static bool is_settings_practice(std::string_view box33_name, std::string_view settings_name,
                                     std::string_view box33a_npi = {}, std::string_view settings_npi = {});
};
