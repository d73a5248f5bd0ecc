/*
 * Exercises a prioritised task queue with real threads: tasks that throw, background work that
 * yields to busier queues, and destruction while work is still held back. Tasks report through
 * atomics and a mutex-guarded list, and the test thread polls these with waitFor. A flag named
 * released keeps one queue busy until the test thread sets it, which fixes the order in which the
 * other queues may run.
 */
#include "audio/engine/threading/BackgroundQueue.hpp"

#include "audio/support/SharedPlaybackLog.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

TEST(BackgroundQueueTest, ATaskThatThrowsIsLoggedAndTheQueueRunsOn) {
    // Uncaught on a worker thread, either exception would end the process.
    BackgroundQueue queue(BackgroundQueue::Priority::utility, 1);
    std::atomic<int> finished{0};
    queue.post([] { throw std::runtime_error("decode 5c1e went wrong"); });
    queue.post([] { throw std::bad_alloc(); });
    // An int is not a std::exception, so a handler for that type alone would miss it.
    queue.post([] { throw 7; });
    // With a single worker, this count reaches 1 only if that thread outlives the throws.
    queue.post([&finished] { ++finished; });
    ASSERT_TRUE(testing::waitFor([&finished] { return finished == 1; }));
    EXPECT_EQ(testing::sharedLogLines("TASK_FAILED decode 5c1e"),
              std::vector<std::string>{"TASK_FAILED decode 5c1e went wrong"});
}

TEST(BackgroundQueueTest, BackgroundWorkRunsAtTheLowestPriorityAndBehindEveryOtherQueue) {
    using Priority = BackgroundQueue::Priority;
    // The shared state is declared before the block holding the queues, so it outlives the tasks
    // that refer to it.
    std::mutex lock;
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        std::lock_guard guard(lock);
        order.emplace_back(what);
    };
    std::atomic<bool> released{false};
    std::atomic<int> policy{-1};
    std::atomic<int> nice{0};
    {
        BackgroundQueue chosen(Priority::userInitiated, 1);
        BackgroundQueue preload(Priority::utility, 1);
        BackgroundQueue analysis(Priority::background, 2);
        chosen.post([&] {
            while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            note("chosen song");
        });
        analysis.post([&] {
            // Both calls take 0 for the caller, so they must run inside the task to read the
            // worker's own scheduling.
            policy = ::sched_getscheduler(0);
            nice = ::getpriority(PRIO_PROCESS, 0);
            note("analysis");
        });
        preload.post([&] {
            // Posted after the analysis and slowed by 100 ms, so an analysis that failed to wait
            // would be noted first.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            note("preload");
        });
        // A fatal assertion here would leave the test with released still false and the chosen
        // task looping.
        EXPECT_TRUE(testing::waitFor([&] {
            std::lock_guard guard(lock);
            return !order.empty();
        }));
        // Time in which an analysis that waited for the preload alone would start.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        {
            std::lock_guard guard(lock);
            EXPECT_EQ(order, (std::vector<std::string>{"preload"})) << "the analysis waits while a decode runs";
        }
        released = true;
        ASSERT_TRUE(testing::waitFor([&] {
            std::lock_guard guard(lock);
            return order.size() == 3;
        }));
        EXPECT_EQ(order.back(), "analysis");

        // With the queues above it idle, background work starts at once.
        analysis.post([&] { note("analysis"); });
        ASSERT_TRUE(testing::waitFor([&] {
            std::lock_guard guard(lock);
            return order.size() == 4;
        }));
    }
    // Either form of lowest priority passes; the starting values -1 and 0 match neither, so a task
    // that never ran fails.
    EXPECT_TRUE(policy == SCHED_IDLE || nice == 19) << "policy " << policy << ", nice " << nice;
}

TEST(BackgroundQueueTest, ABackgroundQueueWaitingBehindOtherWorkStopsWhenDestroyed) {
    std::atomic<bool> released{false};
    std::atomic<bool> ran{false};
    BackgroundQueue chosen(BackgroundQueue::Priority::userInitiated, 1);
    chosen.post([&] {
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    {
        BackgroundQueue analysis(BackgroundQueue::Priority::background, 1);
        analysis.post([&] { ran = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Set once the analysis queue is gone but before chosen is destroyed, whose task loops until
    // it sees the flag.
    released = true;
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace cadenzio
