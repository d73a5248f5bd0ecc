/*
 * Works out slack, deadline and latest start for the two kinds of slot. An end time first gets its
 * day from deadlineDate, while a duration counts from the start of the set.
 */
#include "core/timing/SlotCalculator.hpp"

#include "core/model/ClampRules.hpp"

#include <algorithm>
#include <variant>

namespace cadenzio::SlotCalculator {

Date deadlineDate(std::int64_t hour, std::int64_t minute, Date now, const LocalCalendar& calendar) {
    const Date today = calendar.atTimeOfDay(now, hour, minute).value_or(now);
    // At 22:00 an end of 01:00 lies 21 hours back and moves to tomorrow; at 03:00 it lies 2 hours
    // back and stays, so the slack is negative.
    if (now.secondsSince(today) > sameDayGraceSeconds) return calendar.addingDays(today, 1).value_or(today);
    return today;
}

SlotStatus status(const PlaylistSlot& slot, double playlistRemainingSeconds, std::optional<Date> slotStartedAt,
                  Date now, const LocalCalendar& calendar) {
    const double remaining = nonNegative(playlistRemainingSeconds);
    if (const auto* endsAt = std::get_if<PlaylistSlot::EndsAt>(&slot.value)) {
        const Date deadline = deadlineDate(endsAt->hour, endsAt->minute, now, calendar);
        SlotStatus result{deadline.secondsSince(now) - remaining, deadline, std::nullopt};
        if (!slotStartedAt) result.latestStart = deadline.adding(-remaining);
        return result;
    }
    const auto& duration = std::get<PlaylistSlot::Duration>(slot.value);
    // A length below one minute counts as one minute.
    const double length = static_cast<double>(std::max<std::int64_t>(duration.minutes, 1)) * 60;
    // Without a start there is no deadline: 45 minutes with 40 left to play give 300 s of slack.
    if (!slotStartedAt) return SlotStatus{length - remaining, std::nullopt, std::nullopt};
    const Date deadline = slotStartedAt->adding(length);
    return SlotStatus{deadline.secondsSince(now) - remaining, deadline, std::nullopt};
}

} // namespace cadenzio::SlotCalculator
