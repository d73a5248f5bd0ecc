#include "core/showfiles/ShowPackagePipeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

using Pipeline = ShowPackagePipeline;
using Buffer = Pipeline::Buffer;
constexpr std::size_t kHandedOver = Pipeline::smallWork;

std::vector<int> upTo(int count) {
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

/// Work whose length varies, so that later steps are often done before earlier ones.
void busy(int step) { std::this_thread::sleep_for(std::chrono::microseconds(step * 37 % 5 * 200)); }

TEST(ShowPackagePipeline, FinishesRunInOrderOnTheCallersThreadWithBoundedReadAhead) {
    Pipeline pipeline(AesGcm::Key{1}, 4);
    const auto caller = std::this_thread::get_id();
    std::vector<int> finished;
    std::atomic<int> finishedCount = 0, mostAhead = 0;
    std::mutex mutex;
    std::set<std::thread::id> workedOn;
    bool finishedOnCaller = true;

    pipeline.run([&] {
        for (int i = 0; i < 120; ++i) {
            Pipeline::Work work;
            // Every fifth step has no work; every third is small enough for the caller.
            if (i % 5 != 4)
                work = [&, i](AesGcm&, Buffer& buffer) {
                    for (int ahead = i - finishedCount, most = mostAhead;
                         ahead > most && !mostAhead.compare_exchange_weak(most, ahead);) {
                    }
                    busy(i);
                    buffer.assign(3, static_cast<std::uint8_t>(i));
                    std::lock_guard lock(mutex);
                    workedOn.insert(std::this_thread::get_id());
                };
            pipeline.add(
                std::move(work),
                [&, i](Buffer& buffer) {
                    finishedOnCaller &= std::this_thread::get_id() == caller;
                    if (i % 5 != 4) {
                        EXPECT_EQ(buffer, Buffer(3, static_cast<std::uint8_t>(i))) << i;
                    }
                    finished.push_back(i);
                    ++finishedCount;
                },
                i % 3 == 0 ? 100 : kHandedOver);
        }
    });

    EXPECT_EQ(finished, upTo(120));
    EXPECT_TRUE(finishedOnCaller);
    // No work starts before the steps more than a pipeline's capacity before it are finished.
    EXPECT_LE(mostAhead, static_cast<int>(Pipeline::capacity) - 1);
    EXPECT_TRUE(workedOn.contains(caller));
    EXPECT_GT(workedOn.size(), 1u);
}

// A failure, whether of a step's work, its finish, or of the caller while it adds steps,
// surfaces where it would have, had the steps run one by one: every step before it is
// finished and none after it. An earlier failure wins over a later one.
TEST(ShowPackagePipeline, AFailureSurfacesAtItsPlaceInTheOrder) {
    const struct {
        const char* name;
        std::optional<int> workFails, finishFails, callerFailsBefore;
        std::string error;
        int finished;
    } cases[] = {
        {"work", 7, {}, {}, "work 7", 7},
        {"small work", 6, {}, {}, "work 6", 6},
        {"finish", {}, 7, {}, "finish 7", 7},
        {"caller", {}, {}, 7, "caller before 7", 7},
        {"caller after a failed work", 7, {}, 12, "work 7", 7},
        {"work after a failed finish", 9, 5, {}, "finish 5", 5},
    };
    for (const auto& c : cases) {
        std::vector<int> finished;
        std::string error;
        try {
            Pipeline pipeline(AesGcm::Key{2}, 3);
            pipeline.run([&] {
                for (int i = 0; i < 40; ++i) {
                    if (i == c.callerFailsBefore) throw std::runtime_error("caller before " + std::to_string(i));
                    pipeline.add(
                        [&, i](AesGcm&, Buffer&) {
                            busy(i);
                            if (i == c.workFails) throw std::runtime_error("work " + std::to_string(i));
                        },
                        [&, i](Buffer&) {
                            if (i == c.finishFails) throw std::runtime_error("finish " + std::to_string(i));
                            finished.push_back(i);
                        },
                        i % 3 == 0 ? 100 : kHandedOver);
                }
            });
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(finished, upTo(c.finished)) << c.name;
    }
}

} // namespace
} // namespace cadenzio
