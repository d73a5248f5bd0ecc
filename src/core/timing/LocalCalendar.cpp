/*
 * Answers calendar questions in one time zone through ICU. Both date operations take the same
 * path: a fresh calendar is made at the given moment, its fields are set or moved, and the result
 * is read back as a Date, with an ICU error status turned into an empty optional. The zone is
 * shared and const, so copies of a LocalCalendar use the same one.
 */
#include "core/timing/LocalCalendar.hpp"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <limits>

namespace cadenzio {

struct LocalCalendar::Zone {
    std::unique_ptr<icu::TimeZone> timeZone;

    /// A calendar standing at `date`, or null when ICU cannot make one.
    std::unique_ptr<icu::Calendar> calendarAt(Date date) const {
        const double milliseconds = date.unixSeconds() * 1000;
        if (!std::isfinite(milliseconds)) return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        // The calendar adopts and later deletes the zone it is given, so it gets a clone and the
        // shared one stays intact.
        auto calendar = std::make_unique<icu::GregorianCalendar>(timeZone->clone(), status);
        if (U_FAILURE(status)) return nullptr;
        calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        // Both options act when ICU turns fields back into a moment.
        calendar->setSkippedWallTimeOption(UCAL_WALLTIME_LAST);
        calendar->setTime(milliseconds, status);
        if (U_FAILURE(status)) return nullptr;
        return calendar;
    }
};

namespace {

std::optional<int32_t> calendarField(std::int64_t value) {
    // A bare cast would turn 2^32 into 0, a valid hour.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<Date> timeOf(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date::fromUnixSeconds(milliseconds / 1000);
}

} // namespace

LocalCalendar::LocalCalendar(std::shared_ptr<const Zone> zone) : zone_(std::move(zone)) {}

LocalCalendar LocalCalendar::current() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    return LocalCalendar(std::make_shared<const Zone>(Zone{std::move(zone)}));
}

std::optional<LocalCalendar> LocalCalendar::inTimeZone(std::string_view timeZoneID) {
    const auto id =
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneID.data(), static_cast<int32_t>(timeZoneID.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    // ICU answers an unrecognised name with its unknown zone rather than null.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return LocalCalendar(std::make_shared<const Zone>(Zone{std::move(zone)}));
}

std::string LocalCalendar::timeZoneID() const {
    icu::UnicodeString id;
    zone_->timeZone->getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

std::optional<Date> LocalCalendar::atTimeOfDay(Date day, std::int64_t hour, std::int64_t minute) const {
    const auto hourField = calendarField(hour);
    const auto minuteField = calendarField(minute);
    if (!hourField || !minuteField) return std::nullopt;
    auto calendar = zone_->calendarAt(day);
    if (!calendar) return std::nullopt;
    calendar->set(UCAL_HOUR_OF_DAY, *hourField);
    calendar->set(UCAL_MINUTE, *minuteField);
    // The calendar still carries the seconds of `day`: 14:20:35 set to 20:00 would otherwise give
    // 20:00:35.
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    // set() only records fields; the moment is worked out here, so a failure shows up here too.
    return timeOf(*calendar);
}

std::optional<Date> LocalCalendar::addingDays(Date date, int days) const {
    auto calendar = zone_->calendarAt(date);
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Moves the date field, because adding 86400 s per day would shift the wall-clock time across
    // a daylight-saving change.
    calendar->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) return std::nullopt;
    return timeOf(*calendar);
}

} // namespace cadenzio
