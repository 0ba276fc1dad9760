#pragma once

#include "store/json/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where each element of a large list stands in its file, kept so that a save copies the text
// of the elements that did not change from the old file and serialises only the others. The
// file (JsonFile) notes the places at each read and write; the owner of the list tells which
// elements changed since (or that any may have).
class ListPlaces final {
public:
    using Place = JsonReader::Place;

    // Nothing kept: the next save serialises every element (after a failed read, or when the
    // list was handed out for changes the owner cannot follow).
    void forget_all();
    // Element i (still at index i) changed.
    void changed(std::size_t index);
    // Elements for which `removed(i)` is true were erased from the list, in order.
    template <typename Removed>
    void erase_if(Removed removed)
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_places.size(); ++i)
            if (!removed(i))
                m_places[kept++] = m_places[i];
        m_places.resize(kept);
    }

    // The places of a file's elements, as the file was at `generation` (JsonFile's count of
    // its reads and writes).
    void assign(std::vector<Place> places, std::uint64_t generation);
    std::uint64_t generation() const { return m_generation; }
    std::size_t size() const { return m_places.size(); }
    // Whether element i's text can be copied from the file (it is there, as the writer writes it).
    bool reusable(std::size_t index) const { return index < m_places.size() && m_places[index].as_written; }
    const Place& operator[](std::size_t index) const { return m_places[index]; }

private:
    std::vector<Place> m_places;
    std::uint64_t m_generation = 0;
};
