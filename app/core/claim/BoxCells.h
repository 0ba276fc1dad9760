#pragma once

#include <optional>
#include <string>

// How the form splits a box's one value into the cells it prints it in: an amount into dollars
// and cents, a phone number into area code and number, a Box 21 code at its point. The form's
// open and save (records/ClaimFormValues) and ClaimCodec's writer both split by these rules.
class BoxCells final {
public:
    struct Pair {
        std::string first;
        std::string second;
    };

    // "$1,250.5" -> {"1250", "50"}; "-5" -> {"-5", "00"}. Absent when it is no amount.
    static std::optional<Pair> amount(const std::string& text);
    // "(305) 555-1234" or ten digits -> {"305", "555-1234"}; anything else is the number alone.
    static Pair phone(const std::string& text);
    // "E11.9" -> {"E11", "9"}; "E11." -> {"E11", ""}. Absent when the text holds no point after a
    // non-empty category (a bare "E11" or a right-cell ".9" stays as it is).
    static std::optional<Pair> diagnosis(const std::string& code);
};
