#pragma once

#include <string>
#include <string_view>

// A US address's last line ("SPRINGFIELD, IL. 62702-1234", "Springfield Illinois 62702 1234")
// taken apart for an N4 segment: city in capitals, the two-letter state code (a state written in
// full becomes its code) and the ZIP code's digits.
class CityStateZip final {
public:
    std::string city;
    std::string state;
    std::string zip;

    static CityStateZip parse(std::string_view line);
    // "IL" for "IL", "il" or "Illinois"; empty when the text names no state.
    static std::string state_code(std::string_view text);
};
