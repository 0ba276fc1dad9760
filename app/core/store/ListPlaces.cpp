/*
 * Keeps the places in step with the list: dropping or unmarking one makes reusable() false, so
 * that element is serialised.
 */
#include "store/ListPlaces.h"

void ListPlaces::forget_all()
{
    m_places.clear();
    m_places.shrink_to_fit();
}

void ListPlaces::changed(std::size_t index)
{
    if (index < m_places.size())
        m_places[index].as_written = false;
}

void ListPlaces::assign(std::vector<Place> places, std::uint64_t generation)
{
    m_places = std::move(places);
    m_generation = generation;
}
