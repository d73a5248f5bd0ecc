/*
 * Checks two small pieces of transport logic: a clock that turns a sample position and a rate into
 * seconds, and the rule that picks restart or previous song from the elapsed time. The clock tests
 * drive position through setPosition, advance and reset, then read it back as samples or seconds,
 * first on one thread and then on two that share the clock. The navigation test feeds a table of
 * elapsed times through one stateless call.
 */
#include "core/transport/SynchronizedClock.hpp"
#include "core/transport/TransportNavigation.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace cadenzio {
namespace {

TEST(SynchronizedClock, GivesTimeOnlyForAPositiveRate) {
    const struct {
        std::int64_t position;
        double rate;
        double seconds;
    } cases[] = {
        {96000, 48000, 2.0}, {44100, 44100, 1.0}, {-48000, 48000, -1.0},
        {96000, 0, 0},       {96000, -48000, 0},  {96000, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    // A valid row is plain division, 96000 / 48000 = 2.0, and a negative position gives negative
    // time. A zero, negative or NaN rate must give exactly 0 and not infinity, NaN or a reversed
    // time. NaN fails every ordered comparison, so a guard written as "rate <= 0" would let it
    // through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        SynchronizedClock clock(c.rate);
        clock.setPosition(c.position);
        EXPECT_EQ(clock.currentTimeSeconds(), c.seconds);
    }
}

TEST(SynchronizedClock, ResetKeepsTheRateAndARateChangeKeepsThePosition) {
    SynchronizedClock clock(48000);
    EXPECT_EQ(clock.currentSamplePosition(), 0);
    clock.advance(48000);
    clock.advance(48000);
    // The 96000 samples gathered so far would read 2.0 s at the old rate. The position is left
    // unscaled, so the same samples now read 1.0 s.
    clock.setSampleRate(96000);
    EXPECT_EQ(clock.currentSamplePosition(), 96000);
    EXPECT_EQ(clock.currentTimeSeconds(), 1.0);
    clock.reset();
    EXPECT_EQ(clock.currentSamplePosition(), 0);
    // After the reset, 192000 samples give 2.0 s only if the rate is still 96000; a fall back to
    // 48000 would give 4.0.
    clock.advance(192000);
    EXPECT_EQ(clock.currentTimeSeconds(), 2.0);
}

TEST(SynchronizedClock, HoldsAtTheEndsOfItsRangeInsteadOfOverflowing) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    SynchronizedClock clock(192000);
    clock.setPosition(max - 10);
    // Plain addition would pass the maximum by 246, and signed overflow is undefined behaviour in
    // C++, so the clock has to clamp before it adds.
    clock.advance(256);
    EXPECT_EQ(clock.currentSamplePosition(), max);
    clock.setPosition(min + 10);
    clock.advance(-256);
    EXPECT_EQ(clock.currentSamplePosition(), min);
}

// The render thread advances every buffer while the main thread reads for display
// and changes the rate; run under ThreadSanitizer to see the lock at work.
TEST(SynchronizedClock, IsSharedSafelyBetweenTheRenderAndTheMainThread) {
    constexpr int buffers = 200000;
    constexpr std::int64_t frames = 256;
    SynchronizedClock clock(48000);
    std::atomic<bool> rendering = true;

    std::thread render([&] {
        for (int i = 0; i < buffers; ++i) clock.advance(frames);
        rendering = false;
    });
    std::int64_t lastPosition = 0;
    bool readsAreWhole = true;
    bool readsAreMonotonic = true;
    // At least 1000 reads take place even if the render thread finishes first, and reading goes on
    // for as long as it runs.
    for (int reads = 0; rendering || reads < 1000; ++reads) {
        clock.setSampleRate(reads % 2 == 0 ? 48000 : 96000);
        const std::int64_t position = clock.currentSamplePosition();
        // The position moves only in steps of 256, so a remainder would reveal a torn or
        // half-applied update.
        readsAreWhole &= position % frames == 0;
        readsAreMonotonic &= position >= lastPosition;
        lastPosition = position;
        // The position can only have grown since it was read, and 96000 is the higher of the two
        // rates, so this quotient is a lower bound for the time.
        readsAreMonotonic &= clock.currentTimeSeconds() >= static_cast<double>(position) / 96000;
    }
    render.join();
    EXPECT_TRUE(readsAreWhole);
    EXPECT_TRUE(readsAreMonotonic);
    EXPECT_EQ(clock.currentSamplePosition(), buffers * frames);
}

// The threshold is inclusive: exactly 2.0 still goes back, and the next double above it restarts.
// NaN counts as early and goes back if that is possible. Without a previous song the answer is
// restart at each tested time.
TEST(TransportNavigation, GoesBackOnlyWithinTheFirstTwoSeconds) {
    using TransportNavigation::PreviousAction;
    const struct {
        double elapsed;
        bool canGoPrevious;
        PreviousAction action;
    } cases[] = {
        {0, true, PreviousAction::previousSong},
        {2.0, true, PreviousAction::previousSong},
        {2.0001, true, PreviousAction::restartSong},
        {std::nextafter(2.0, 3.0), true, PreviousAction::restartSong},
        {-1, true, PreviousAction::previousSong},
        {std::numeric_limits<double>::quiet_NaN(), true, PreviousAction::previousSong},
        {std::numeric_limits<double>::infinity(), true, PreviousAction::restartSong},
        {0, false, PreviousAction::restartSong},
        {1, false, PreviousAction::restartSong},
        {30, false, PreviousAction::restartSong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " " << c.canGoPrevious);
        EXPECT_EQ(TransportNavigation::previousAction(c.elapsed, c.canGoPrevious), c.action);
    }
    EXPECT_EQ(TransportNavigation::restartThresholdSeconds, 2.0);
}

} // namespace
} // namespace cadenzio
