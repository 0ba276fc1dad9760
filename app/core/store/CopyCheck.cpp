/*
 * Compares the checksums of queued windows on one worker thread while the caller goes on. One
 * mutex guards the queue, the counters and the flags, and one condition variable wakes both sides.
 * The worker is started by the first check().
 */
#include "store/CopyCheck.h"

#include "common/ByteChecksum.h"

CopyCheck::~CopyCheck()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear(); // a save given up: what is left is not checked
    }
    // The worker finishes the window in its hands before join() returns, so that window's bytes
    // must live until then.
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

std::size_t CopyCheck::check(const char* base, std::vector<Piece> pieces)
{
    std::size_t number;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        number = m_given++;
        m_queue.push_back({base, std::move(pieces)});
    }
    if (!m_worker.joinable())
        m_worker = std::thread([this] { run(); });
    m_changed.notify_all();
    return number;
}

void CopyCheck::wait_for(std::size_t window)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Numbers start at 0, so window 0 is done once m_checked is 1; a single worker makes the count
    // cover the earlier windows too.
    m_changed.wait(lock, [&] { return m_checked > window; });
}

bool CopyCheck::all_matched()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_checked == m_given; });
    return !m_mismatch;
}

void CopyCheck::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopped with nothing left
        Window window = std::move(m_queue.front());
        m_queue.pop_front();
        const bool skip = m_mismatch; // one mismatch voids the save: the rest need no checking
        lock.unlock();
        bool matched = true;
        if (!skip)
            for (const Piece& piece : window.pieces)
                if (ByteChecksum::of(window.base + piece.offset, piece.size) != piece.expected) {
                    matched = false;
                    break;
                }
        lock.lock();
        if (!matched)
            m_mismatch = true;
        // Skipped windows count as well, or the waiters would never wake.
        ++m_checked;
        m_changed.notify_all();
    }
}
