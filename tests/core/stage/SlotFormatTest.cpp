/*
 * Covers the text shown for a slot's time reserve: a headline with its level, a signed duration, a
 * detail sentence with times, and a bare clock. A SlotStatus carries the slack and two optional
 * dates, and the functions turn it into text in the current interface language. The fixture fixes
 * the zone and system locale for each test and restores English afterwards, because the language
 * is shared between tests.
 */
#include "core/stage/SlotFormat.hpp"
#include "core/localization/Localization.hpp"
#include "support/IcuZoneAndLocale.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using namespace SlotFormat;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 2024-06-11 in Prague: 20:15 and 21:00.
const Date kLatestStart{739822500};
// The two dates are 2700 s apart, and Prague is two hours ahead of UTC in June.
const Date kSlotEnd{739825200};

class SlotFormatTest : public testing::Test {
protected:
    // Runs even after a failed assertion, so a test may end in Czech without affecting the next
    // one.
    void TearDown() override { Loc::setLanguageForTesting(AppLanguage::english); }
    test::IcuZoneAndLocale zone{"Europe/Prague", "en_US"};
};

TEST_F(SlotFormatTest, HeadlineAndLevelShareTheirBounds) {
    // Slack of 60 s or more is comfortable, -60 s or less is over, and what lies between is tight.
    // NaN lands in over, the cautious side. Text and level are checked on the same row, so the
    // bounds of one cannot drift from the other.
    const struct {
        double slack;
        const char* headline;
        SlotStatus::Level level;
    } cases[] = {
        {60, "Spare +1:00", SlotStatus::Level::comfortable},
        {2700, "Spare +45:00", SlotStatus::Level::comfortable},
        {270, "Spare +4:30", SlotStatus::Level::comfortable},
        {59.9, "Tight +0:59", SlotStatus::Level::tight},
        {0, "Tight +0:00", SlotStatus::Level::tight},
        {-20, "Tight \u22120:20", SlotStatus::Level::tight},
        {-59.9, "Tight \u22120:59", SlotStatus::Level::tight},
        {-60, "Over \u22121:00 \u2013 skip something", SlotStatus::Level::over},
        {-70, "Over \u22121:10 \u2013 skip something", SlotStatus::Level::over},
        {kNaN, "Over +0:00 \u2013 skip something", SlotStatus::Level::over},
        {kInfinity, "Spare +0:00", SlotStatus::Level::comfortable},
        {-kInfinity, "Over \u22120:00 \u2013 skip something", SlotStatus::Level::over},
    };
    for (const auto& c : cases) {
        const SlotStatus status{c.slack, std::nullopt, std::nullopt};
        EXPECT_EQ(headline(status), c.headline) << c.slack;
        EXPECT_EQ(status.level(), c.level) << c.slack;
    }
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(headline({-70, std::nullopt, std::nullopt}), "P\u0159es \u22121:10 \u2013 n\u011bco vynechte");
    EXPECT_EQ(headline({270, std::nullopt, std::nullopt}), "Rezerva +4:30");
}

TEST_F(SlotFormatTest, SignedDurationAlwaysCarriesASign) {
    // The sign comes from the value before its fraction is dropped: -0.5 prints a zero clock with
    // a minus, while -0.0 counts as zero and gets a plus. The minus is U+2212, not a hyphen.
    const std::pair<double, const char*> cases[] = {
        {270, "+4:30"},     {-70, "\u22121:10"},  {0, "+0:00"},    {-0.0, "+0:00"},
        {3725, "+1:02:05"}, {-0.5, "\u22120:00"}, {kNaN, "+0:00"}, {-kInfinity, "\u22120:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(signedDuration(seconds), text) << seconds;
}

TEST_F(SlotFormatTest, DetailNamesTheLatestStartAndTheEnd) {
    // With a latest start the long sentence is used and a missing deadline becomes a dash. With a
    // deadline alone the short sentence is used, and with neither there is no text. English times
    // have a narrow no-break space (U+202F) before PM.
    const struct {
        std::optional<Date> latestStart, deadline;
        std::optional<std::string> english, czech;
    } cases[] = {
        {kLatestStart, kSlotEnd, "Latest start 8:15\u202FPM \u00B7 slot ends 9:00\u202FPM",
         "Nejpozd\u011bji za\u010d\u00edt 20:15 \u00B7 slot kon\u010d\u00ed 21:00"},
        {kLatestStart, std::nullopt, "Latest start 8:15\u202FPM \u00B7 slot ends \u2014",
         "Nejpozd\u011bji za\u010d\u00edt 20:15 \u00B7 slot kon\u010d\u00ed \u2014"},
        {std::nullopt, kSlotEnd, "Slot ends at 9:00\u202FPM", "Slot kon\u010d\u00ed v 21:00"},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // SlotStatus takes the deadline before the latest start, the reverse of the table's order.
        // Both have the same type, so a swap would still compile.
        const SlotStatus status{30, c.deadline, c.latestStart};
        // One status is formatted in both languages, which shows that the language is looked up at
        // the call and not stored in the status.
        Loc::setLanguageForTesting(AppLanguage::english);
        EXPECT_EQ(detail(status), c.english);
        Loc::setLanguageForTesting(AppLanguage::czech);
        EXPECT_EQ(detail(status), c.czech);
    }
}

TEST_F(SlotFormatTest, ClockFollowsTheInterfaceLanguageNotTheSystemLocale) {
    // Replaces the fixture's en_US with a locale that uses 24-hour time. The English interface
    // must still print PM.
    const test::IcuZoneAndLocale germanSystem("Europe/Prague", "de_DE");
    EXPECT_EQ(clock(kSlotEnd), "9:00\u202FPM");
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(clock(kSlotEnd), "21:00");
    EXPECT_EQ(clock(Date{kNaN}), "\u2014");
    EXPECT_EQ(clock(Date{kInfinity}), "\u2014");
}

} // namespace
} // namespace cadenzio
