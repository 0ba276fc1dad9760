/*
 * Appends segments to one growing text, with the header and trailer methods all going through
 * segment(). The trailer's count depends on the state its header set, so a set is written as
 * transaction_header, body segments, transaction_trailer.
 */
#include "x12/envelope/X12SegmentWriter.h"

#include <algorithm>
#include <vector>

namespace {

std::string padded(std::string_view id, std::size_t width)
{
    std::string out(id.substr(0, width));
    out.resize(width, ' ');
    return out;
}

} // namespace

void X12SegmentWriter::segment(std::initializer_list<std::string_view> elements)
{
    std::vector<std::string_view> kept(elements);
    // The identifier stays even when all elements after it are empty.
    while (kept.size() > 1 && kept.back().empty())
        kept.pop_back();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            m_text.push_back(m_separators.element);
        m_text.append(kept[i]);
    }
    m_text.push_back(m_separators.segment);
    m_text.push_back('\n');
    if (m_in_set > 0)
        ++m_in_set;
}

void X12SegmentWriter::interchange_header(std::string_view sender, std::string_view receiver, std::string_view yymmdd,
                                          std::string_view hhmm, std::string_view control)
{
    // Named strings, since segment() receives only views and these must outlive the call. Without
    // a repetition separator ISA11 carries "U".
    const std::string repetition(1, m_separators.repetition ? m_separators.repetition : 'U');
    const std::string component(1, m_separators.component);
    const std::string from = padded(sender, 15);
    const std::string to = padded(receiver, 15);
    // "123" becomes "000000123"; the min keeps the unsigned subtraction from wrapping.
    const std::string number = std::string(9 - std::min<std::size_t>(9, control.size()), '0') + std::string(control);
    segment({"ISA", "00", "          ", "00", "          ", "ZZ", from, "ZZ", to, yymmdd, hhmm, repetition, "00501", number,
             "0", "P", component});
}

void X12SegmentWriter::transaction_header(std::string_view id, std::string_view control, std::string_view version)
{
    // Zero keeps segment() from counting the ST, which the 1 below stands for.
    m_in_set = 0;
    segment({"ST", id, control, version});
    m_in_set = 1;
}

void X12SegmentWriter::transaction_trailer(std::string_view control)
{
    // Adds the SE itself: after ST and two body segments the counter is 3, so SE01 is 4.
    const int count = m_in_set + 1;
    m_in_set = 0;
    segment({"SE", std::to_string(count), control});
}
