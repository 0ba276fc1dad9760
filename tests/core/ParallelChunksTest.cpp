/*
 * Checks that parallel_chunks splits a range into half-open pieces that neither overlap nor leave
 * gaps, and that an exception from one piece reaches the caller only after the others are done.
 * Since the pieces are disjoint, the workers can count in a shared vector without a lock.
 */
#include "common/ParallelChunks.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(ParallelChunks, EveryIndexIsWorkedOnce)
{
    const struct {
        std::size_t count;
        std::size_t per_thread_at_least;
    } cases[] = {{0, 500}, {1, 500}, {499, 500}, {1000, 500}, {12345, 500}, {7, 1}, {100000, 1}};
    for (const auto& c : cases) {
        std::vector<int> worked(c.count, 0);
        parallel_chunks(c.count, c.per_thread_at_least, [&](std::size_t begin, std::size_t end) {
            ASSERT_LE(begin, end);
            for (std::size_t i = begin; i < end; ++i)
                ++worked[i];
        });
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(worked[i], 1) << c.count << " at " << i;
    }
}

TEST(ParallelChunks, AFailingChunkFailsTheWholeRunAfterTheOthersFinish)
{
    std::vector<int> worked(20000, 0);
    EXPECT_THROW(parallel_chunks(worked.size(), 500,
                                 [&](std::size_t begin, std::size_t end) {
                                     for (std::size_t i = begin; i < end; ++i)
                                         ++worked[i];
                                     // Only the piece that reaches the end throws, and only after
                                     // counting its own indices, so every count must still be 1
                                     // afterwards.
                                     if (end == worked.size())
                                         throw std::runtime_error("the last claim is unreadable");
                                 }),
                 std::runtime_error);
    for (int w : worked)
        ASSERT_EQ(w, 1);
}
