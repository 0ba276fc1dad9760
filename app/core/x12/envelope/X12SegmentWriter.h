#pragma once

#include "x12/envelope/X12Separators.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Writes segments with given separators, one segment a line, and counts the segments of the
// transaction set being written (for SE01).
class X12SegmentWriter final {
public:
    explicit X12SegmentWriter(X12Separators separators = X12Separators()) : m_separators(separators) {}

    // Empty trailing elements are dropped, as X12 requires.
    void segment(std::initializer_list<std::string_view> elements);
    // The ISA with its fixed widths: ids padded to 15, ISA13 as nine digits.
    void interchange_header(std::string_view sender, std::string_view receiver, std::string_view yymmdd,
                            std::string_view hhmm, std::string_view control);
    // Starts counting at this ST.
    void transaction_header(std::string_view id, std::string_view control, std::string_view version);
    // SE with the count of segments from ST to SE.
    void transaction_trailer(std::string_view control);

    const std::string& text() const { return m_text; }
    std::string take() { return std::move(m_text); }
    const X12Separators& separators() const { return m_separators; }

private:
    X12Separators m_separators;
    std::string m_text;
    int m_in_set = 0;
};
