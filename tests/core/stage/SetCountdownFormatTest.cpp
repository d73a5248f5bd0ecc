/*
 * Pins down the functions that turn seconds and dates into what a stage countdown shows: elapsed
 * clock, warning zone, blink phase, count-in banner and time of day. Each test walks a table of
 * inputs and expected results, with out-of-range or non-finite values beside ordinary ones.
 * Interface language and ICU zone and locale are shared settings, so the tests that depend on them
 * set them first, and the one that switches language switches it back.
 */
#include "core/stage/SetCountdownFormat.hpp"
#include "core/localization/Localization.hpp"
#include "support/IcuZoneAndLocale.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using namespace SetCountdownFormat;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SetCountdownFormat, DurationClockFloorsAndSwitchesToHoursAtAnHour) {
    // Fractions are dropped, so 3661.5 counts as 3661 s, which is 1 h 1 min 1 s. Hours have no
    // upper wrap: 1e15 s is 277777777777 h with 2800 s left, giving 46:40. 1e19 no longer fits a
    // signed 64-bit count and falls back to zero.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},
        {59.9, "0:59"},
        {60, "1:00"},
        {605, "10:05"},
        {3599.99, "59:59"},
        {3600, "1:00:00"},
        {3661.5, "1:01:01"},
        {25 * 3600 + 61, "25:01:01"},
        {-0.4, "0:00"},
        {-75, "0:00"},
        {1e15, "277777777777:46:40"},
        // Values outside what a clock can count show the text of a clock at its end.
        {kNaN, "0:00"},
        {kInfinity, "0:00"},
        {-kInfinity, "0:00"},
        {1e19, "0:00"},
        {-1e300, "0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(durationClock(seconds), text) << seconds;
}

TEST(SetCountdownFormat, WarningZoneIsAboveZeroUpToTheThreshold) {
    // The threshold itself belongs to the zone and zero does not. A threshold of zero or below
    // switches the warning off, and NaN on either side gives false.
    const struct {
        double remaining, threshold;
        bool warning;
    } cases[] = {
        {30, 30, true},    {30.5, 30, false},      {0.01, 30, true},     {0, 30, false},
        {-5, 30, false},   {10, 0, false},         {10, -5, false},      {kNaN, 30, false},
        {10, kNaN, false}, {kInfinity, 30, false}, {5, kInfinity, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isWarning(c.remaining, c.threshold), c.warning) << c.remaining;
}

TEST(SetCountdownFormat, BlinkPhaseTurnsEveryFourTenthsOfASecond) {
    // The phase is on when floor(seconds / 0.4) is even: 0.79 gives 1, so off, and -0.8 gives -2,
    // so on. Flooring rather than truncating keeps the rhythm regular below zero. Huge and
    // non-finite times count as on.
    const std::pair<double, bool> cases[] = {
        {0, true},     {0.39, true}, {0.4, false},  {0.79, false},  {0.8, true},  {-0.4, false},
        {-0.5, false}, {-0.8, true}, {1e300, true}, {-1e300, true}, {kNaN, true}, {kInfinity, true},
    };
    for (const auto& [seconds, on] : cases) EXPECT_EQ(isBlinkPhaseOn(Date{seconds}), on) << seconds;
    // This time lies three quarters into a phase, so adding 0.4 lands well inside the next one and
    // floating-point rounding cannot decide the result.
    const Date now{739827665.1};
    EXPECT_NE(isBlinkPhaseOn(now), isBlinkPhaseOn(now.adding(0.4)));
}

TEST(SetCountdownFormat, CountInBannerRoundsUpWhileMoreThanAMillisecondIsLeft) {
    // The number is the ceiling of the seconds left, so 4.0 shows 4 but 4.01 shows 5. At exactly
    // 0.001 the banner is already gone.
    const std::pair<double, std::optional<std::string>> cases[] = {
        {0.001, std::nullopt}, {0.0011, "COUNT-IN 1"},    {0.4, "COUNT-IN 1"}, {3.2, "COUNT-IN 4"},
        {4.0, "COUNT-IN 4"},   {4.01, "COUNT-IN 5"},      {0, std::nullopt},   {-2, std::nullopt},
        {kNaN, std::nullopt},  {kInfinity, std::nullopt},
    };
    for (const auto& [seconds, banner] : cases) EXPECT_EQ(countInBanner(seconds), banner) << seconds;

    // A failed EXPECT does not leave the test, so the switch back to English below still runs.
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(countInBanner(2.5), "N\u00C1PO\u010CET 3");
    Loc::setLanguageForTesting(AppLanguage::english);
}

TEST(SetCountdownFormat, WallClockUsesTheSystemLocaleWithoutDayPeriod) {
    // The value counts seconds from the start of 2001 in UTC: 8562 days and 70865 s.
    const Date evening{739827665}; // 2024-06-11 19:41:05 UTC, 21:41:05 in Prague
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "09:41:05"},
        {"cs_CZ", "21:41:05"},
        {"de_DE", "21:41:05"},
        {"ko_KR", "09:41:05"},
    };
    for (const auto& [locale, text] : cases) {
        // Built anew for each row, so the zone and locale are in force before wallClock runs.
        const test::IcuZoneAndLocale setting("Europe/Prague", locale);
        EXPECT_EQ(wallClock(evening), text) << locale;
    }
    const test::IcuZoneAndLocale setting("America/New_York", "en_GB");
    EXPECT_EQ(wallClock(evening), "15:41:05");
    // A date without a usable calendar time gives an em dash instead of digits.
    EXPECT_EQ(wallClock(Date{kNaN}), "\u2014");
    EXPECT_EQ(wallClock(Date{1e300}), "\u2014");
}

} // namespace
} // namespace cadenzio
