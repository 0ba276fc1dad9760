#pragma once

#include <cstddef>
#include <functional>

// Runs work(begin, end) over [0, count) split into contiguous chunks, one per usable core (at
// most 8), each at least `per_thread_at_least` long; the first chunk runs on the calling thread.
// Returns once every chunk is done. The work must only write what belongs to its own range. An
// exception thrown by any chunk is rethrown here after all of them have finished.
void parallel_chunks(std::size_t count, std::size_t per_thread_at_least,
                     const std::function<void(std::size_t begin, std::size_t end)>& work);
