/*
 * Checks how the transport header's inputs become clock texts, song seconds and the enabled state
 * of the previous button. A test builds plain inputs with at(), sets the fields it is about,
 * passes them to ZeloTransportClocks::of() and reads the result. The formatters and the clock
 * mode's raw values are called directly. A result is computed afresh on each call, so a test can
 * change its inputs step by step.
 */
#include "ui/lanes/ZeloTransportClocks.hpp"

#include "ui/lanes/LaneFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace cadenzio {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

/// A header at `seconds` into a song of `duration` s whose play region starts at 0, at 48 kHz.
ZeloTransportHeaderInputs at(double seconds, double duration = 200) {
    ZeloTransportHeaderInputs inputs;
    inputs.snapshot.sampleRate = 48000;
    inputs.snapshot.samplePosition = static_cast<std::int64_t>(std::llround(seconds * 48000));
    inputs.songDuration = duration;
    return inputs;
}

// formatTime cuts to hundredths and orvoTime to tenths, while formatPlaylistDuration rounds to
// whole seconds and adds an hour field from 3600 s on. The two clock formats let the minutes run
// past 59: 7384.6 s is 123 minutes and 4.6 s.
TEST(ZeloTransportClocksTest, TheThreeFormatsCutAndRoundAsEachIsMeantTo) {
    using Clocks = ZeloTransportClocks;
    struct Case {
        double seconds;
        std::string formatTime, orvoTime, playlistDuration;
    };
    // Rounding comes before the split into fields: 3599.5 becomes 3600 and reads 1:00:00, not
    // 59:60. A negative time keeps its sign in formatTime alone.
    for (const Case& c : std::initializer_list<Case>{
             {0, "0:00.00", "00:00.0", "0:00"},
             {59.5, "0:59.50", "00:59.5", "1:00"},
             {59.99, "0:59.99", "00:59.9", "1:00"},
             {65.5, "1:05.50", "01:05.5", "1:06"},
             {65.55, "1:05.54", "01:05.5", "1:06"}, // the hundredths of the binary fraction .5499…, cut
             {3599.4, "59:59.40", "59:59.4", "59:59"},
             {3599.5, "59:59.50", "59:59.5", "1:00:00"},
             {3725.25, "62:05.25", "62:05.2", "1:02:05"},
             {7384.6, "123:04.60", "123:04.6", "2:03:05"},
             {-3, "0:-3.00", "00:00.0", "0:00"},
             {nan, "0:00.00", "00:00.0", "0:00"},
         }) {
        EXPECT_EQ(Clocks::formatTime(c.seconds), c.formatTime) << c.seconds;
        EXPECT_EQ(Clocks::orvoTime(c.seconds), c.orvoTime) << c.seconds;
        EXPECT_EQ(Clocks::formatPlaylistDuration(c.seconds), c.playlistDuration) << c.seconds;
    }
    EXPECT_EQ(Clocks::formatTime(infinity), "0:00.00");
    EXPECT_EQ(Clocks::orvoTime(infinity), "00:00.0");
}

// The position is held between 0 and the duration before it is shown: 250 s of 200 counts down to
// zero, and -4 s still leaves the full 3:20.00. Setting playlistRemaining switches both labels to
// the orvoTime format and drops the words around the total; its value, 100, does not appear in
// them.
TEST(ZeloTransportClocksTest, TheSongClockStaysWithinTheSongInBothDirections) {
    struct Case {
        const char* name;
        double seconds, duration;
        ZeloTransportClockMode mode;
        std::optional<double> remaining;
        std::string primary, secondary;
    };
    const auto up = ZeloTransportClockMode::countUp;
    const auto down = ZeloTransportClockMode::countDown;
    for (const Case& c : std::initializer_list<Case>{
             {"counting up", 65.5, 200, up, std::nullopt, "1:05.50", "/ 3:20.00"},
             {"counting down", 65.5, 200, down, std::nullopt, "2:14.50", "total 3:20.00"},
             {"before the play region, up", -4, 200, up, std::nullopt, "0:00.00", "/ 3:20.00"},
             {"before the play region, down", -4, 200, down, std::nullopt, "3:20.00", "total 3:20.00"},
             {"past the end, up", 250, 200, up, std::nullopt, "3:20.00", "/ 3:20.00"},
             {"past the end, down", 250, 200, down, std::nullopt, "0:00.00", "total 3:20.00"},
             {"no duration", 30, 0, down, std::nullopt, "0:00.00", "total 0:00.00"},
             {"no duration with the playlist clock", 30, 0, up, 100.0, "00:00.0", "00:00.0"},
             {"playlist clock, up", 65.55, 200, up, 100.0, "01:05.5", "03:20.0"},
             {"playlist clock, down", 65.5, 200, down, 100.0, "02:14.5", "03:20.0"},
         }) {
        SCOPED_TRACE(c.name);
        ZeloTransportHeaderInputs inputs = at(c.seconds, c.duration);
        inputs.clockMode = c.mode;
        inputs.playlistRemaining = c.remaining;
        const ZeloTransportClocks clocks = ZeloTransportClocks::of(inputs);
        EXPECT_EQ(clocks.primaryTimeLabel, c.primary);
        EXPECT_EQ(clocks.secondaryTimeLabel, c.secondary);
        EXPECT_FALSE(clocks.isCountingIn);
    }
}

// A rate of 0 or nan is taken as 1, so 30 / 1 - 12 = 18; at a rate of 10 the result is 30 / 10 -
// 12 = -9. Unlike the labels, songSeconds is not held at zero.
TEST(ZeloTransportClocksTest, SongTimeCountsFromThePlayRegionAtASampleRateOfAtLeastOne) {
    ZeloTransportHeaderInputs inputs = at(0);
    inputs.snapshot.samplePosition = 30;
    inputs.snapshot.sampleRate = 0;
    inputs.playRegionStartSeconds = 12;
    EXPECT_EQ(ZeloTransportClocks::of(inputs).songSeconds, 18);
    inputs.snapshot.sampleRate = nan;
    EXPECT_EQ(ZeloTransportClocks::of(inputs).songSeconds, 18);
    inputs.snapshot.sampleRate = 10;
    EXPECT_EQ(ZeloTransportClocks::of(inputs).songSeconds, -9);
}

TEST(ZeloTransportClocksTest, ARunningCountInTakesTheSecondLine) {
    ZeloTransportHeaderInputs inputs = at(10);
    // The count-in shows above 0.001 s, not at it.
    inputs.snapshot.countInRemainingSeconds = 0.001;
    EXPECT_EQ(ZeloTransportClocks::of(inputs).secondaryTimeLabel, "/ 3:20.00");
    inputs.snapshot.countInRemainingSeconds = 0.0011;
    const ZeloTransportClocks counting = ZeloTransportClocks::of(inputs);
    EXPECT_TRUE(counting.isCountingIn);
    EXPECT_EQ(counting.secondaryTimeLabel, "Count-in 0.0");
    // The count-in is rounded to tenths where the clocks cut, so 2.46 gives 2.5.
    inputs.snapshot.countInRemainingSeconds = 2.46;
    inputs.playlistRemaining = 100; // the count-in comes first in every form
    EXPECT_EQ(ZeloTransportClocks::of(inputs).secondaryTimeLabel, "Count-in 2.5");

    // The inputs are those of the check before, so the language alone changes the text.
    const test::InterfaceLanguage czech(AppLanguage::czech);
    EXPECT_EQ(ZeloTransportClocks::of(inputs).secondaryTimeLabel, "Nápočet 2.5");
    inputs.playlistRemaining.reset();
    inputs.snapshot.countInRemainingSeconds = 0;
    inputs.clockMode = ZeloTransportClockMode::countDown;
    EXPECT_EQ(ZeloTransportClocks::of(inputs).secondaryTimeLabel, "celkem 3:20.00");
}

TEST(ZeloTransportClocksTest, ThePlaylistClockCountsTowardsTheLargerOfRemainingAndTotal) {
    ZeloTransportHeaderInputs inputs = at(10);
    // With no playlist clock mode set, the big figure is the time left. Counting up then shows
    // 3600 - 1800.25 = 1799.75 s, cut to 29:59.7.
    inputs.playlistRemaining = 1800.25;
    inputs.playlistTotalDuration = 3600;
    auto clock = ZeloTransportClocks::of(inputs).playlistClock;
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->big, "30:00.2");
    EXPECT_EQ(clock->small, "60:00.0");
    inputs.playlistClockMode = ZeloTransportClockMode::countUp;
    EXPECT_EQ(ZeloTransportClocks::of(inputs).playlistClock->big, "29:59.7");

    // The total becomes the larger value, 4000 s, so the elapsed time is 4000 - 4000 = 0 and does
    // not go negative.
    inputs.playlistRemaining = 4000; // more left than the total
    clock = ZeloTransportClocks::of(inputs).playlistClock;
    EXPECT_EQ(clock->big, "00:00.0");
    EXPECT_EQ(clock->small, "66:40.0");
    inputs.playlistRemaining.reset();
    EXPECT_FALSE(ZeloTransportClocks::of(inputs).playlistClock);
}

TEST(ZeloTransportClocksTest, ThePreviousButtonWaitsForTheSongToBeUnderWay) {
    struct Case {
        double seconds, duration;
        bool canGoPrevious, enabled;
    };
    // An earlier song enables the button even at position 0; without one the position must be
    // beyond 0.05 s.
    for (const Case& c : std::initializer_list<Case>{
             {0.05, 200, false, false},
             {0.06, 200, false, true},
             {0, 200, true, true},
             {-1, 200, false, false},
             {5, 0, false, false},
         }) {
        ZeloTransportHeaderInputs inputs = at(c.seconds, c.duration);
        inputs.canGoPreviousSong = c.canGoPrevious;
        EXPECT_EQ(ZeloTransportClocks::of(inputs).previousEnabled, c.enabled) << c.seconds;
    }
}

TEST(ZeloTransportClocksTest, ClockModesHaveTheirRawValues) {
    EXPECT_EQ(rawValue(ZeloTransportClockMode::countUp), "countUp");
    EXPECT_EQ(rawValue(ZeloTransportClockMode::countDown), "countDown");
    EXPECT_EQ(zeloTransportClockMode("countDown"), ZeloTransportClockMode::countDown);
    // The lookup is case-sensitive and answers an unknown text with an empty optional.
    EXPECT_EQ(zeloTransportClockMode("countdown"), std::nullopt);
}

} // namespace
} // namespace cadenzio
