#include "audio/engine/threading/BackgroundQueue.hpp"

#include "audio/support/SharedPlaybackLog.hpp"
#include "support/WaitFor.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

namespace cadenzio {
namespace {

TEST(BackgroundQueueTest, ATaskThatThrowsIsLoggedAndTheQueueRunsOn) {
    // Uncaught on a worker thread, either exception would end the process.
    BackgroundQueue queue(BackgroundQueue::Priority::utility, 1);
    std::atomic<int> finished{0};
    queue.post([] { throw std::runtime_error("decode 5c1e went wrong"); });
    queue.post([] { throw std::bad_alloc(); });
    queue.post([] { throw 7; });
    queue.post([&finished] { ++finished; });
    ASSERT_TRUE(testing::waitFor([&finished] { return finished == 1; }));
    EXPECT_EQ(testing::sharedLogLines("TASK_FAILED decode 5c1e"),
              std::vector<std::string>{"TASK_FAILED decode 5c1e went wrong"});
}

} // namespace
} // namespace cadenzio
