/*
 * Makes the control numbers of an interchange and writes them into a finished text. stamp()
 * tokenizes the text, checks its shape, collects the places to change as offsets, then copies the
 * text once with the new values put in. Nothing is changed in place, so a failure yields no
 * partial text.
 */
#include "x12/envelope/X12ControlNumbers.h"

#include "x12/envelope/X12Envelope.h"
#include "x12/envelope/X12Tokenizer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

// 42 gives "000000042" for interchange and reference but "42" for group; transaction keeps its
// default.
X12ControlNumbers X12ControlNumbers::from_counter(long long value)
{
    char nine[16];
    std::snprintf(nine, sizeof nine, "%09lld", value);
    X12ControlNumbers numbers;
    numbers.interchange = nine;
    numbers.group = std::to_string(value);
    numbers.reference = nine;
    return numbers;
}

std::optional<std::string> X12ControlNumbers::stamp(const std::string& interchange_text, std::string* error) const
{
    auto tokens = X12Tokenizer::read(interchange_text, error);
    if (!tokens)
        return std::nullopt;
    const auto envelope = X12Envelope::read(*tokens, error);
    if (!envelope)
        return std::nullopt;
    // Exactly one of each is required, since one set of numbers would otherwise be repeated. The
    // size tests come first because front() needs a non-empty list.
    if (envelope->interchanges().size() != 1 || envelope->interchanges().front().groups.size() != 1 ||
        envelope->interchanges().front().groups.front().sets.size() != 1) {
        *error = "The interchange to number holds more than one interchange, group or transaction set.";
        return std::nullopt;
    }
    // ISA is a fixed-width segment, so a longer or shorter ISA13 would shift the separators behind
    // it.
    if (interchange.size() != 9) {
        *error = "ISA13 must be nine digits.";
        return std::nullopt;
    }
    struct Replacement {
        std::size_t offset;
        std::size_t length;
        const std::string* value;
    };
    std::vector<Replacement> replacements;
    const std::string_view base = tokens->text();
    // The offset is a pointer difference, so elements must be views into base. A segment too short
    // to have element n is left as it is.
    auto replace = [&](const X12Segment& s, std::size_t n, const std::string& value) {
        const std::string_view e = s.element(n);
        if (s.element_count() >= n)
            replacements.push_back({std::size_t(e.data() - base.data()), e.size(), &value});
    };
    for (const X12Segment& s : tokens->segments()) {
        const std::string_view id = s.id();
        if (id == "ISA")
            replace(s, 13, interchange);
        else if (id == "IEA")
            replace(s, 2, interchange);
        else if (id == "GS")
            replace(s, 6, group);
        else if (id == "GE")
            replace(s, 2, group);
        else if (id == "ST")
            replace(s, 2, transaction);
        else if (id == "SE")
            replace(s, 2, transaction);
        else if (id == "BHT")
            replace(s, 3, reference);
    }
    // The copy below needs ascending offsets: a smaller one would make r.offset - at wrap around.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement& a, const Replacement& b) { return a.offset < b.offset; });
    std::string out;
    out.reserve(base.size() + 32);
    std::size_t at = 0;
    for (const Replacement& r : replacements) {
        // For "ST*837*9~" with "0001" at offset 7, length 1: "ST*837*" is copied, "0001" added,
        // and at becomes 8, leaving "~".
        out.append(base.substr(at, r.offset - at));
        out.append(*r.value);
        at = r.offset + r.length;
    }
    out.append(base.substr(at));
    return out;
}
