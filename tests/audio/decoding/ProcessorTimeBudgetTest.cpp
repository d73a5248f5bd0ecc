// A budget of processor time counts the time its own thread runs, and nothing
// that other threads do, so that work beside it on a busy machine does not use
// it up.
#include "audio/decoding/ffmpeg/ProcessorTimeBudget.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

namespace cadenzio::media {
namespace {

using namespace std::chrono_literals;

std::chrono::nanoseconds threadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

/// Runs the calling thread until the budget is found spent.
void runUntilSpent(ProcessorTimeBudget& budget) {
    while (!budget.spent()) {
    }
}

TEST(ProcessorTimeBudget, CountsOnlyTheTimeItsOwnThreadRuns) {
    const auto started = threadTime();
    ProcessorTimeBudget budget(20ms);
    // Another thread runs five times the allowance while this one waits for it.
    std::thread([] {
        const auto until = threadTime() + 100ms;
        while (threadTime() < until) {
        }
    }).join();
    EXPECT_FALSE(budget.spent());
    runUntilSpent(budget);
    EXPECT_GE(threadTime() - started, 20ms);
}

TEST(ProcessorTimeBudget, AGrantLetsTheThreadRunThatMuchLonger) {
    const auto started = threadTime();
    ProcessorTimeBudget budget(10ms);
    runUntilSpent(budget);
    budget.grant(30ms);
    EXPECT_FALSE(budget.spent());
    runUntilSpent(budget);
    EXPECT_GE(threadTime() - started, 40ms);
}

} // namespace
} // namespace cadenzio::media
