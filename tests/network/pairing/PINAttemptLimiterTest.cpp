#include "network/pairing/PINAttemptLimiter.hpp"
#include "support/CollidingStringKeys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(PINAttemptLimiter, AHostIsForgottenOnceItsLockoutHasPassed) {
    ManualClock clock;
    PINAttemptLimiter limiter(5, 30, clock.clock());
    for (int i = 0; i < 5; ++i) limiter.recordFailure("10.0.0.2");
    clock.time = clock.time.adding(30);
    // Not asked in between: its next failure is still the first since the lockout.
    limiter.recordFailure("10.0.0.2");
    EXPECT_FALSE(limiter.isLocked("10.0.0.2"));
    for (int i = 0; i < 3; ++i) limiter.recordFailure("10.0.0.2");
    EXPECT_FALSE(limiter.isLocked("10.0.0.2"));
    limiter.recordFailure("10.0.0.2");
    EXPECT_TRUE(limiter.isLocked("10.0.0.2"));
}

TEST(PINAttemptLimiter, WhenFullForgetsTheCountsLongestUntouchedAndKeepsLockouts) {
    ManualClock clock;
    PINAttemptLimiter limiter(5, 30, clock.clock());
    for (int i = 0; i < 4; ++i) limiter.recordFailure("oldest");
    for (int i = 0; i < 4; ++i) limiter.recordFailure("locked");
    for (std::size_t i = 2; i < PINAttemptLimiter::maxHosts; ++i) limiter.recordFailure("host " + std::to_string(i));
    limiter.recordFailure("locked");
    ASSERT_TRUE(limiter.isLocked("locked"));

    // Every place is taken: a new host takes the place of the count untouched longest.
    limiter.recordFailure("newcomer");
    limiter.recordFailure("oldest");
    EXPECT_FALSE(limiter.isLocked("oldest")) << "its earlier failures were forgotten";
    for (int i = 0; i < 4; ++i) limiter.recordFailure("newcomer");
    EXPECT_TRUE(limiter.isLocked("newcomer")) << "its first failure was still counted";
    EXPECT_TRUE(limiter.isLocked("locked"));
}

TEST(PINAttemptLimiter, AFloodOfNewHostsUnlocksNoHostAndShutsOutNoOther) {
    ManualClock clock;
    PINAttemptLimiter limiter(5, 30, clock.clock());
    for (int i = 0; i < 5; ++i) limiter.recordFailure("guesser");
    for (std::size_t i = 0; i < 2 * PINAttemptLimiter::maxHosts; ++i) {
        const std::string host = "flood " + std::to_string(i);
        for (int k = 0; k < 5 && !limiter.isLocked(host); ++k) limiter.recordFailure(host);
    }
    EXPECT_TRUE(limiter.isLocked("guesser"));
    // Every place holds a lockout: a host without a place is not shut out for the
    // failures of others, and its own go uncounted until a lockout ends.
    EXPECT_FALSE(limiter.isLocked("newcomer"));
    for (int i = 0; i < 5; ++i) limiter.recordFailure("newcomer");
    EXPECT_FALSE(limiter.isLocked("newcomer"));
    clock.time = clock.time.adding(30);
    EXPECT_FALSE(limiter.isLocked("guesser"));
    for (int i = 0; i < 4; ++i) limiter.recordFailure("newcomer");
    EXPECT_FALSE(limiter.isLocked("newcomer"));
    limiter.recordFailure("newcomer");
    EXPECT_TRUE(limiter.isLocked("newcomer"));
}

TEST(PINAttemptLimiter, HostsThatHashAlikeAreCounted) {
    // The keys come from peers: these all hash alike in the standard library's
    // string hash. Counted in a hash table, they took quadratic time.
    ManualClock clock;
    PINAttemptLimiter limiter(5, 30, clock.clock());
    const std::vector<std::string> hosts = testing::keysOfOneStringHash(100'000);
    for (const std::string& host : hosts) limiter.recordFailure(host);
    for (const std::string& host : hosts) EXPECT_FALSE(limiter.isLocked(host));
    for (int i = 0; i < 4; ++i) limiter.recordFailure(hosts.back());
    EXPECT_TRUE(limiter.isLocked(hosts.back()));
}

} // namespace
} // namespace cadenzio
