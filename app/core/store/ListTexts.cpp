#include "store/ListTexts.h"

#include "common/Cpu.h"
#include "store/json/JsonWriter.h"

#include <algorithm>
#include <thread>

void ListTexts::forget_all()
{
    m_texts.clear();
    m_known.clear();
}

void ListTexts::changed(std::size_t index)
{
    if (index < m_known.size())
        m_known[index] = 0;
}

void ListTexts::bring_up_to_date(const Json& list, bool ensure_ascii)
{
    const std::size_t n = list.is_array() ? list.size() : 0;
    // Elements appended since the last save are unknown; a list that shrank behind our back
    // (it cannot, through the owner) is taken as unknown throughout.
    if (m_texts.size() > n)
        forget_all();
    m_texts.resize(n);
    m_known.resize(n, 0);
    std::vector<std::size_t> unknown;
    for (std::size_t i = 0; i < n; ++i)
        if (!m_known[i])
            unknown.push_back(i);
    auto serialise = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const std::size_t i = unknown[k];
            m_texts[i] = JsonWriter::dump_nested(list[i], 2, ensure_ascii, 1);
            m_known[i] = 1;
        }
    };
    // A whole list (the first save after a reload) is serialised on several threads, as the
    // writer would; a few changed elements on this one.
    constexpr std::size_t kThreadsFrom = 2000;
    const std::size_t threads = unknown.size() >= kThreadsFrom ? std::min<std::size_t>(8, usable_cores()) : 1;
    if (threads <= 1) {
        serialise(0, unknown.size());
        return;
    }
    std::vector<std::thread> workers;
    const std::size_t per = (unknown.size() + threads - 1) / threads;
    for (std::size_t t = 0; t < threads; ++t) {
        const std::size_t from = std::min(unknown.size(), t * per);
        const std::size_t to = std::min(unknown.size(), from + per);
        workers.emplace_back(serialise, from, to);
    }
    for (auto& worker : workers)
        worker.join();
}
