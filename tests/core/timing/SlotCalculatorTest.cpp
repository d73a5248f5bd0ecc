/*
 * Checks how much slack a playlist slot leaves once the remaining playing time is taken off, and
 * how the slot's deadline is found. In the slot tests moments are written in UTC and read through
 * a fixed Europe/Prague calendar, so the results don't depend on the zone of the machine. Slots
 * given as a length and slots given as a time of day go through the same status call, whose slack
 * then decides the level.
 */
#include "core/timing/SlotCalculator.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace cadenzio {
namespace {

using Level = SlotStatus::Level;

/// A moment given in UTC.
Date utc(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return Date::fromTimePoint(date + hours{hour} + minutes{minute} + seconds{second});
}

// Built on the first call and kept for the whole run, so the reference stays valid. The
// dereference relies on the zone being found in the time zone data.
const LocalCalendar& prague() {
    static const LocalCalendar calendar = *LocalCalendar::inTimeZone("Europe/Prague");
    return calendar;
}

TEST(SlotCalculator, SlotOfALengthFromItsStart) {
    const Date now = utc(2026, 6, 1, 19, 0);
    // 45 min - 40 min = 300 s of slack. Until the slot starts, a length alone gives no deadline
    // and no latest start.
    const auto notStarted = SlotCalculator::status(PlaylistSlot::duration(45), 40 * 60, std::nullopt, now, prague());
    EXPECT_EQ(notStarted, (SlotStatus{300, std::nullopt, std::nullopt}));
    EXPECT_EQ(notStarted.level(), Level::comfortable);

    // A length of zero or less counts as one minute, hence 60 s.
    for (std::int64_t minutes : {0, -5})
        EXPECT_EQ(SlotCalculator::status(PlaylistSlot::duration(minutes), 0, std::nullopt, now, prague()).slackSeconds,
                  60);

    const Date started = now.adding(-10 * 60);
    const auto running = SlotCalculator::status(PlaylistSlot::duration(45), 40 * 60, started, now, prague());
    // The deadline is 35 min away, and 35 min - 40 min = -300 s.
    EXPECT_EQ(running, (SlotStatus{-300, started.adding(45 * 60), std::nullopt}));
    EXPECT_EQ(running.level(), Level::over);

    // Remaining time that is negative or not a number counts as none.
    for (double remaining : {-100.0, std::nan("")})
        EXPECT_EQ(
            SlotCalculator::status(PlaylistSlot::duration(1), remaining, std::nullopt, now, prague()).slackSeconds, 60);
}

TEST(SlotCalculator, SlotEndingAtATimeOfDay) {
    // Summer time in Prague: local = UTC + 2.
    const auto status =
        SlotCalculator::status(PlaylistSlot::endsAt(22, 30), 80 * 60, std::nullopt, utc(2026, 6, 1, 19, 0), prague());
    // It is 21:00 in Prague: 90 min to the deadline less 80 min of playing is 600 s, and 80 min
    // before 20:30 UTC is 19:10.
    EXPECT_EQ(status, (SlotStatus{600, utc(2026, 6, 1, 20, 30), utc(2026, 6, 1, 19, 10)}));
    EXPECT_EQ(status.level(), Level::comfortable);
    const auto started = SlotCalculator::status(PlaylistSlot::endsAt(22, 30), 80 * 60, utc(2026, 6, 1, 18, 0),
                                                utc(2026, 6, 1, 19, 0), prague());
    // Once the playlist has started there is no latest start to give.
    EXPECT_FALSE(started.latestStart);

    const auto late =
        SlotCalculator::status(PlaylistSlot::endsAt(19, 0), 300, std::nullopt, utc(2026, 6, 1, 18, 0), prague());
    EXPECT_EQ(late.deadline, utc(2026, 6, 1, 17, 0)); // ended an hour ago: still today's, and over
    EXPECT_EQ(late.slackSeconds, -3600 - 300);
    EXPECT_EQ(late.level(), Level::over);
}

TEST(SlotCalculator, DeadlinesAcrossMidnightAndDaylightSavingChanges) {
    // A time of day up to six hours past still belongs to today; anything older moves to the next
    // day. The result follows the local clock, so a clock change alters the distance: 00:30 to
    // 04:00 on the short night is 2.5 hours.
    const struct {
        const char* what;
        Date now;
        std::int64_t hour, minute;
        Date deadline;
    } cases[] = {
        {"01:00 seen at 23:00 is tomorrow's", utc(2026, 6, 1, 21, 0), 1, 0, utc(2026, 6, 1, 23, 0)},
        {"23:30 seen at 02:00 is today's", utc(2026, 6, 2, 0, 0), 23, 30, utc(2026, 6, 2, 21, 30)},
        {"exactly six hours back stays today's", utc(2026, 6, 1, 20, 0), 16, 0, utc(2026, 6, 1, 14, 0)},
        {"a second more moves it on a day", utc(2026, 6, 1, 20, 0, 1), 16, 0, utc(2026, 6, 2, 14, 0)},
        // Clocks go forward at 02:00 on 29 March 2026: that night lasts an hour less.
        {"04:00 seen at 00:30 on the short night", utc(2026, 3, 28, 23, 30), 4, 0, utc(2026, 3, 29, 2, 0)},
        {"tomorrow's 03:30 seen the evening before", utc(2026, 3, 28, 21, 0), 3, 30, utc(2026, 3, 29, 1, 30)},
        {"a skipped 02:30 is read as 03:30 summer time", utc(2026, 3, 29, 0, 0), 2, 30, utc(2026, 3, 29, 1, 30)},
        // Clocks go back at 03:00 on 25 October 2026: that night lasts an hour more.
        {"04:00 seen at 23:00 on the long night", utc(2026, 10, 24, 21, 0), 4, 0, utc(2026, 10, 25, 3, 0)},
        {"a repeated 02:30 is its first occurrence", utc(2026, 10, 24, 23, 0), 2, 30, utc(2026, 10, 25, 0, 30)},
        {"a corrupt hour gives now", utc(2026, 6, 1, 19, 0), 1'000'000'000'000, 0, utc(2026, 6, 1, 19, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlotCalculator::deadlineDate(c.hour, c.minute, c.now, prague()), c.deadline) << c.what;

    const auto slack =
        SlotCalculator::status(PlaylistSlot::endsAt(4, 0), 3600, std::nullopt, utc(2026, 3, 28, 23, 30), prague());
    EXPECT_EQ(slack.slackSeconds, 2.5 * 3600 - 3600);
    EXPECT_EQ(slack.latestStart, utc(2026, 3, 29, 1, 0));
}

TEST(SlotCalculator, LevelFromTheSlack) {
    // Both limits belong to the outer level: 60 is already comfortable and -60 already over. NaN
    // counts as over, so an unknown slack does not pass as fitting.
    const struct {
        double slack;
        Level level;
    } cases[] = {{60, Level::comfortable}, {59.9, Level::tight}, {0, Level::tight},
                 {-59.9, Level::tight},    {-60, Level::over},   {std::nan(""), Level::over}};
    for (const auto& c : cases)
        EXPECT_EQ((SlotStatus{c.slack, std::nullopt, std::nullopt}).level(), c.level) << c.slack;
}

TEST(LocalCalendar, NamedAndCurrentTimeZones) {
    EXPECT_EQ(prague().timeZoneID(), "Europe/Prague");
    EXPECT_FALSE(LocalCalendar::inTimeZone("Europe/Atlantis"));
    EXPECT_FALSE(LocalCalendar::inTimeZone(""));
    const LocalCalendar current = LocalCalendar::current();
    // The machine's zone can be anything, so only the presence of a result is checked. A NaN date
    // gives none.
    EXPECT_TRUE(current.atTimeOfDay(utc(2026, 6, 1, 12, 0), 12, 0));
    EXPECT_FALSE(prague().atTimeOfDay(Date{std::nan("")}, 12, 0));
    EXPECT_EQ(prague().addingDays(utc(2026, 3, 28, 12, 0), 1), utc(2026, 3, 29, 11, 0)); // a 23-hour day
}

} // namespace
} // namespace cadenzio
