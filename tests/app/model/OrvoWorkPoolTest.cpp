// The model's background work: jobs run side by side on the pool's threads,
// never on the caller's, and what they return is applied through the main queue.
#include "app/model/OrvoWorkPool.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <set>
#include <thread>

namespace cadenzio {
namespace {

TEST(OrvoWorkPool, JobsRunSideBySideAndTheirResultsAreAppliedOnTheMainQueue) {
    ManualMainQueue mainQueue;
    constexpr std::size_t threads = 4;
    OrvoWorkPool pool(mainQueue, BackgroundQueue::Priority::utility, threads);
    EXPECT_EQ(pool.threadCount(), threads);
    // Each job waits until all four run at once: one worker alone would never get past it.
    std::latch together(threads);
    std::mutex lock;
    std::set<std::thread::id> workers;
    std::vector<int> applied;
    for (int i = 0; i < static_cast<int>(threads); ++i) {
        pool.post([&, i]() -> std::function<void()> {
            together.arrive_and_wait();
            {
                std::lock_guard guard(lock);
                workers.insert(std::this_thread::get_id());
            }
            return [&, i] { applied.push_back(i); };
        });
    }
    pool.post([]() -> std::function<void()> { return {}; }); // nothing to apply
    ASSERT_TRUE(mainQueue.runUntil([&] { return applied.size() == threads; }, std::chrono::seconds(20)));
    EXPECT_EQ(workers.size(), threads);
    EXPECT_FALSE(workers.contains(std::this_thread::get_id()));
}

TEST(OrvoWorkPool, OneThreadPerCoreUnlessToldOtherwise) {
    ManualMainQueue mainQueue;
    const OrvoWorkPool pool(mainQueue, BackgroundQueue::Priority::userInitiated);
    EXPECT_EQ(pool.threadCount(), std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace
} // namespace cadenzio
