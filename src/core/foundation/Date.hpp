// A point in time, kept as seconds since 2001-01-01 00:00:00 UTC, which is also
// how dates are written in JSON.
#pragma once

#include <chrono>
#include <compare>

namespace cadenzio {

struct Date {
    /// Seconds between 1970-01-01 and 2001-01-01 (UTC).
    static constexpr double kReferenceToUnix = 978307200.0;

    double secondsSinceReferenceDate = 0;

    static Date now();
    static Date fromUnixSeconds(double seconds) { return Date{seconds - kReferenceToUnix}; }
    static Date fromTimePoint(std::chrono::system_clock::time_point point);

    double unixSeconds() const { return secondsSinceReferenceDate + kReferenceToUnix; }
    Date adding(double seconds) const { return Date{secondsSinceReferenceDate + seconds}; }
    double secondsSince(const Date& other) const { return secondsSinceReferenceDate - other.secondsSinceReferenceDate; }

    friend bool operator==(const Date&, const Date&) = default;
    friend auto operator<=>(const Date&, const Date&) = default;
};

} // namespace cadenzio
