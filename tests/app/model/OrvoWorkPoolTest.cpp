// The model's background work: jobs run side by side on the pool's threads,
// never on the caller's, and what they return is applied through the main queue.
// The pool's end waits for its running jobs a moment at most.
#include "app/model/OrvoWorkPool.hpp"
#include "audio/engine/threading/ManualMainQueue.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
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

TEST(OrvoWorkPool, AJobHeldInALibraryCallDoesNotHoldTheEndOfThePool) {
    // A quit joined a worker that sat in FFmpeg's tag parsing for minutes, and
    // the next start was refused meanwhile. The pool's end leaves such a job
    // running; what it returns when it ends reaches nobody.
    ManualMainQueue mainQueue;
    auto pool = std::make_unique<OrvoWorkPool>(mainQueue, BackgroundQueue::Priority::background, 1);
    std::latch started(1);
    std::atomic<bool> released{false};
    const auto result = std::make_shared<int>(0);
    std::atomic<bool> applied{false};
    pool->post([&, result]() -> std::function<void()> {
        started.count_down();
        // A call that looks at no stop.
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return [&applied, result] { applied = true; };
    });
    pool->post([&]() -> std::function<void()> { return [&applied] { applied = true; }; });
    started.wait();

    std::atomic<bool> ended{false};
    std::thread ending([&] {
        pool.reset();
        ended = true;
    });
    EXPECT_TRUE(testing::waitFor([&] { return ended.load(); }, std::chrono::seconds(30)))
        << "the pool's end waits for a job that does not end";
    released = true;
    ending.join();
    // The job has ended, and its step was let go of, once the result is held here alone.
    ASSERT_TRUE(testing::waitFor([&] { return result.use_count() == 1; }));
    EXPECT_EQ(mainQueue.runPending(), 0u) << "nothing reaches the main queue past the pool's end";
    EXPECT_FALSE(applied);
}

TEST(OrvoWorkPool, StoppingThePoolAsksItsJobsToStopAndDropsWhatTheyReturn) {
    ManualMainQueue mainQueue;
    OrvoWorkPool pool(mainQueue, BackgroundQueue::Priority::utility, 1);
    const std::stop_token stop = pool.stopToken();
    std::latch started(1);
    const auto result = std::make_shared<int>(0);
    pool.post([&, result]() -> std::function<void()> {
        started.count_down();
        while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return [result] {};
    });
    started.wait();
    pool.stop();
    ASSERT_TRUE(testing::waitFor([&] { return result.use_count() == 1; })) << "the job sees the stop and ends";
    pool.post([]() -> std::function<void()> { return [] {}; });
    EXPECT_EQ(mainQueue.runPending(), 0u);
}

TEST(OrvoWorkPool, OneThreadPerCoreUnlessToldOtherwise) {
    ManualMainQueue mainQueue;
    const OrvoWorkPool pool(mainQueue, BackgroundQueue::Priority::userInitiated);
    EXPECT_EQ(pool.threadCount(), std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace
} // namespace cadenzio
