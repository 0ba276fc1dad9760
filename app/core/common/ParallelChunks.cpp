/*
 * Splits a range over threads and waits for all of them. The calling thread takes chunk 0, and
 * each chunk stores its exception in its own slot, so no lock is needed.
 */
#include "common/ParallelChunks.h"

#include "common/Cpu.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

void parallel_chunks(std::size_t count, std::size_t per_thread_at_least,
                     const std::function<void(std::size_t, std::size_t)>& work)
{
    if (count == 0)
        return;
    const std::size_t threads = std::min<std::size_t>(
        {8, std::size_t(usable_cores()), std::max<std::size_t>(1, count / std::max<std::size_t>(1, per_thread_at_least))});
    // Rounded up so the chunks cover everything: 10 items on 8 threads make chunks of 2, and the
    // last three get the empty range (10, 10).
    const std::size_t per = (count + threads - 1) / threads;
    std::vector<std::exception_ptr> errors(threads);
    auto run = [&](std::size_t chunk) {
        try {
            work(std::min(count, chunk * per), std::min(count, (chunk + 1) * per));
        } catch (...) {
            // An exception leaving a thread's function would end the process.
            errors[chunk] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t chunk = 1; chunk < threads; ++chunk)
        workers.emplace_back(run, chunk);
    run(0);
    for (auto& worker : workers)
        worker.join();
    // When several chunks fail, the lowest-numbered one's error is thrown.
    for (const auto& error : errors)
        if (error)
            std::rethrow_exception(error);
}
