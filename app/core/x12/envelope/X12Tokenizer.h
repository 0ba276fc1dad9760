#pragma once

#include "x12/envelope/X12Segment.h"
#include "x12/envelope/X12Separators.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Splits an interchange into segments with the separators its own ISA announces. Line breaks
// between segments (files written one segment a line) and a byte-order mark are skipped. The
// segments' views point into the tokenizer's own copy of the text, so they live as long as it.
class X12Tokenizer final {
public:
    // Absent, with *error in words for the user, when the text is no X12 interchange.
    static std::optional<X12Tokenizer> read(std::string text, std::string* error);

    X12Tokenizer(X12Tokenizer&&) = default;
    X12Tokenizer& operator=(X12Tokenizer&&) = default;
    X12Tokenizer(const X12Tokenizer&) = delete;
    X12Tokenizer& operator=(const X12Tokenizer&) = delete;

    const X12Separators& separators() const { return m_separators; }
    // The text the segments' views point into.
    std::string_view text() const { return *m_text; }
    const std::vector<X12Segment>& segments() const { return m_segments; }
    // Every segment's text joined by its terminator, without the line breaks and blanks between
    // segments: the same interchange written one segment a line or all on one line reads the same.
    std::string canonical_text() const;

private:
    X12Tokenizer() = default;

    // Heap-held so that moving the tokenizer keeps the segments' views valid.
    std::unique_ptr<std::string> m_text;
    X12Separators m_separators;
    std::vector<X12Segment> m_segments;
    std::vector<std::string_view> m_raw; // each segment's text without its terminator
};
