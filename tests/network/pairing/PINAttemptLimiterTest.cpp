#include "network/pairing/PINAttemptLimiter.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

struct ManualClock {
    Date time{1000};
    PINAttemptLimiter::Clock clock() {
        return [this] { return time; };
    }
};

TEST(PINAttemptLimiter, FifthFailureShutsTheHostOutForThirtySeconds) {
    ManualClock clock;
    PINAttemptLimiter limiter(5, 30, clock.clock());
    for (int i = 0; i < 4; ++i) limiter.recordFailure("10.0.0.2");
    EXPECT_FALSE(limiter.isLocked("10.0.0.2"));
    clock.time = clock.time.adding(3600); // old failures never expire by themselves
    limiter.recordFailure("10.0.0.2");
    EXPECT_TRUE(limiter.isLocked("10.0.0.2"));
    EXPECT_FALSE(limiter.isLocked("10.0.0.3"));

    clock.time = clock.time.adding(29.999);
    EXPECT_TRUE(limiter.isLocked("10.0.0.2"));
    clock.time = clock.time.adding(0.001);
    EXPECT_FALSE(limiter.isLocked("10.0.0.2")) << "the end itself is no longer locked";
    // The count was cleared with the lockout: four failures leave it open again.
    for (int i = 0; i < 4; ++i) limiter.recordFailure("10.0.0.2");
    EXPECT_FALSE(limiter.isLocked("10.0.0.2"));
}

TEST(PINAttemptLimiter, SuccessClearsTheCount) {
    ManualClock clock;
    PINAttemptLimiter limiter(5, 30, clock.clock());
    for (int i = 0; i < 4; ++i) limiter.recordFailure("host");
    limiter.recordSuccess("host");
    for (int i = 0; i < 4; ++i) limiter.recordFailure("host");
    EXPECT_FALSE(limiter.isLocked("host"));
    limiter.recordFailure("host");
    limiter.recordSuccess("host");
    EXPECT_FALSE(limiter.isLocked("host"));
}

TEST(PINAttemptLimiter, LimitsOfOneOrLessLockAtEveryFailure) {
    for (std::int64_t max : {1, 0, -3}) {
        ManualClock clock;
        PINAttemptLimiter limiter(max, 30, clock.clock());
        EXPECT_FALSE(limiter.isLocked("h"));
        limiter.recordFailure("h");
        EXPECT_TRUE(limiter.isLocked("h")) << max;
    }
}

} // namespace
} // namespace cadenzio
