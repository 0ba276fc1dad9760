#include "x12/envelope/X12Separators.h"

namespace {

bool is_alnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Letters, digits and the blank carry data; a separator that is one of them would cut data apart.
bool usable(char c) { return !is_alnum(c) && c != ' '; }

} // namespace

std::optional<X12Separators> X12Separators::from_isa(std::string_view text, std::string* error)
{
    if (text.size() < 4 || text.substr(0, 3) != "ISA") {
        *error = "The file does not start with an ISA segment: it is not an X12 interchange.";
        return std::nullopt;
    }
    X12Separators s;
    s.element = text[3];
    if (!usable(s.element) || s.element == '\r' || s.element == '\n') {
        *error = "The ISA segment has no element separator.";
        return std::nullopt;
    }
    // Walk the sixteen elements: ISA11 and ISA16 are one character each, the terminator follows ISA16.
    std::size_t start = 4;
    std::string_view elements[17];
    int count = 0;
    std::size_t i = 4;
    for (; i < text.size() && count < 15; ++i) {
        if (text[i] == s.element) {
            elements[++count] = text.substr(start, i - start);
            start = i + 1;
        }
    }
    if (count < 15 || start + 1 >= text.size()) {
        *error = "The ISA segment is incomplete: the file may be truncated.";
        return std::nullopt;
    }
    s.component = text[start];
    s.segment = text[start + 1];
    const std::string_view isa11 = elements[11];
    if (isa11.size() == 1 && usable(isa11[0]) && isa11[0] != s.element)
        s.repetition = isa11[0];
    else
        s.repetition = '\0'; // "U" (older versions) or anything else: no repetition separator
    if (!usable(s.component) || s.component == s.element) {
        *error = "The ISA segment's component separator (ISA16) is missing or unusable.";
        return std::nullopt;
    }
    if (!usable(s.segment) || s.segment == s.element || s.segment == s.component) {
        *error = "The ISA segment does not end with a segment terminator after ISA16.";
        return std::nullopt;
    }
    return s;
}
