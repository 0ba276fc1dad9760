#pragma once

#include <optional>
#include <string>
#include <string_view>

// The four separators of an interchange, as its ISA segment announces them: the character after
// "ISA" separates elements, ISA11 repeats an element, ISA16 separates components, and the
// character right after ISA16 ends every segment. Nothing is assumed: a file that writes "|"
// and "\n" is read as well as one that writes "*" and "~".
struct X12Separators {
    char element = '*';
    char component = ':';
    char repetition = '^';
    char segment = '~';

    // text must start with "ISA" (after a byte-order mark and blanks have been skipped).
    // Absent with *error set when the ISA is cut short or announces unusable separators.
    static std::optional<X12Separators> from_isa(std::string_view text, std::string* error);
};
