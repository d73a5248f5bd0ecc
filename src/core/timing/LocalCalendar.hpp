// The Gregorian calendar in one time zone (the user's, or a named one such as
// "Europe/Prague"): forms the moment of a time of day and moves a moment by
// calendar days, both following the zone's daylight-saving changes.
#pragma once

#include "core/foundation/Date.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

class LocalCalendar {
public:
    /// The calendar of the user's time zone.
    static LocalCalendar current();
    /// The calendar of a named time zone; none for a name the time-zone database does not know.
    static std::optional<LocalCalendar> inTimeZone(std::string_view timeZoneID);

    std::string timeZoneID() const;

    /// hour:minute:00 on the calendar day of `day`. Hours and minutes beyond
    /// their range carry into the next units; a wall time that a daylight-saving
    /// change skips is read with the offset before the change (02:30 becomes
    /// 03:30), and one that occurs twice is its first occurrence. None when the
    /// moment cannot be formed.
    std::optional<Date> atTimeOfDay(Date day, std::int64_t hour, std::int64_t minute) const;

    /// The same wall-clock time `days` calendar days later (23 or 25 hours across
    /// a daylight-saving change); none when it cannot be formed.
    std::optional<Date> addingDays(Date date, int days) const;

private:
    struct Zone;
    explicit LocalCalendar(std::shared_ptr<const Zone> zone);
    std::shared_ptr<const Zone> zone_;
};

} // namespace cadenzio
