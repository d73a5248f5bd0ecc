/*
 * Turns readings of the system clock into dates by way of whole microseconds, so any finer part is
 * dropped.
 */
#include "core/foundation/Date.hpp"

namespace cadenzio {

Date Date::fromTimePoint(std::chrono::system_clock::time_point point) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(point.time_since_epoch()).count();
    return fromUnixSeconds(static_cast<double>(micros) / 1e6);
}

Date Date::now() { return fromTimePoint(std::chrono::system_clock::now()); }

} // namespace cadenzio
