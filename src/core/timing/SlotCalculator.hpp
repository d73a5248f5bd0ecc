// The status of a playlist's time slot from the remaining playlist time and the
// current time: a slot of a length from its start, or one that ends at a time of
// day, worked out in the user's calendar and time zone.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/model/PlaylistSlot.hpp"
#include "core/timing/LocalCalendar.hpp"
#include "core/timing/SlotStatus.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio::SlotCalculator {

/// An end time may lie this far behind `now` and still count as today's.
inline constexpr double sameDayGraceSeconds = 6 * 3600;

/// The status with `playlistRemainingSeconds` left to play (negative or not a
/// number as 0); `slotStartedAt` is absent while the set has not started.
SlotStatus status(const PlaylistSlot& slot, double playlistRemainingSeconds, std::optional<Date> slotStartedAt,
                  Date now, const LocalCalendar& calendar);

/// When a slot ending at hour:minute ends: today's end time, or tomorrow's when
/// today's lies more than six hours back (a slot running past midnight). `now`
/// when the calendar cannot form the time.
Date deadlineDate(std::int64_t hour, std::int64_t minute, Date now, const LocalCalendar& calendar);

} // namespace cadenzio::SlotCalculator
