#pragma once

#include "common/Json.h"

#include <cstddef>
#include <string>
#include <vector>

// The text of each element of a large list as the file holds it, kept so that a save
// serialises only the elements that changed since the list was last written. The owner tells
// which elements changed (or that any may have); everything else is written from the kept text.
// The joined text is exactly what JsonWriter writes for the whole list.
class ListTexts final {
public:
    // Nothing kept: the next save serialises every element (after a reload, or when the list
    // was handed out for changes the owner cannot follow).
    void forget_all();
    // Element i (still at index i) changed.
    void changed(std::size_t index);
    // Elements for which `removed(i)` is true were erased from the list, in order.
    template <typename Removed>
    void erase_if(Removed removed)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_texts.size(); ++i) {
            if (removed(i))
                continue;
            if (kept != i) {
                m_texts[kept] = std::move(m_texts[i]);
                m_known[kept] = m_known[i];
            }
            ++kept;
        }
        m_texts.resize(kept);
        m_known.resize(kept);
    }
    // Makes the text of every element of `list` known, serialising the unknown ones (on
    // several threads when there are many).
    void bring_up_to_date(const Json& list, bool ensure_ascii);
    const std::vector<std::string>& texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
    std::vector<char> m_known;
};
