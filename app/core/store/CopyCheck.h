#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Checks the checksums of the claims a save copies from the old file, on a second thread while
// the saving thread writes them, so that the proof costs a save almost nothing: done on the
// saving thread it was 6 ms of a 100 ms save of a year's claims (store_bench, "checksums a save
// verifies"), past the 5 % a save may spend on it. The copied bytes stand only in the
// temporary file until every check has answered (all_matched()); one mismatch voids the save.
//
// Windows are checked in the order they are given; a window's bytes must stay untouched until
// window_checked() says so.
class CopyCheck final {
public:
    struct Piece {
        std::size_t offset = 0; // within the window
        std::size_t size = 0;
        std::uint64_t expected = 0;
    };

    CopyCheck() = default;
    ~CopyCheck();
    CopyCheck(const CopyCheck&) = delete;
    CopyCheck& operator=(const CopyCheck&) = delete;

    // Queues the pieces of one window (the bytes at `base`); answers the window's number.
    std::size_t check(const char* base, std::vector<Piece> pieces);
    // Waits until the window numbered `window` (and every one before it) has been checked.
    void wait_for(std::size_t window);
    // Waits for every window; whether every piece matched its checksum.
    bool all_matched();

private:
    struct Window {
        const char* base;
        std::vector<Piece> pieces;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Window> m_queue;
    std::size_t m_given = 0;
    std::size_t m_checked = 0;
    bool m_mismatch = false;
    bool m_stop = false;
    std::thread m_worker;
};
