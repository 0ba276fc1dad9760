#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One segment of an interchange: its identifier and elements as views into the tokenizer's
// text, and its 1-based place in the file. element(1) is the first element after the identifier.
class X12Segment final {
public:
    X12Segment(std::vector<std::string_view> elements, std::size_t position)
        : m_elements(std::move(elements)), m_position(position)
    {
    }

    std::string_view id() const { return m_elements.empty() ? std::string_view() : m_elements[0]; }
    // Empty when the segment has fewer elements.
    std::string_view element(std::size_t n) const { return n < m_elements.size() ? m_elements[n] : std::string_view(); }
    // The element without blanks at either end, as text of its own.
    std::string text(std::size_t n) const
    {
        std::string_view e = element(n);
        while (!e.empty() && e.front() == ' ')
            e.remove_prefix(1);
        while (!e.empty() && e.back() == ' ')
            e.remove_suffix(1);
        return std::string(e);
    }
    // Component m (1-based) of element n, split at the component separator.
    std::string component(std::size_t n, std::size_t m, char separator) const
    {
        std::string_view e = element(n);
        for (std::size_t i = 1; i < m; ++i) {
            const auto at = e.find(separator);
            if (at == std::string_view::npos)
                return {};
            e.remove_prefix(at + 1);
        }
        const auto end = e.find(separator);
        if (end != std::string_view::npos)
            e = e.substr(0, end);
        return std::string(e);
    }
    std::size_t element_count() const { return m_elements.empty() ? 0 : m_elements.size() - 1; }
    std::size_t position() const { return m_position; }

private:
    std::vector<std::string_view> m_elements;
    std::size_t m_position;
};
