// Times of day as texts for the user, formatted by ICU in the system's time zone.
#pragma once

#include "core/foundation/Date.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace cadenzio::TimeOfDayText {

/// The locale's short time ("9:41 PM" for "en", "21:41" for "cs"); none when the
/// date is not finite or lies outside what the calendar can show.
std::optional<std::string> shortTime(Date date, std::string_view localeID);

/// The locale's medium time, with seconds ("2:05:09 PM" for "en", "14:05:09" for
/// "cs"), in the system's time zone or the named one (such as "Europe/Prague");
/// none as for `shortTime`.
std::optional<std::string> mediumTime(Date date, std::string_view localeID,
                                      std::optional<std::string_view> timeZoneID = std::nullopt);

/// Hour, minute and second, each two digits, in the order and with the separators
/// of the system's locale, without an AM/PM marker (a 12-hour locale counts the
/// hour 01…12); none as for `shortTime`.
std::optional<std::string> clockWithSeconds(Date date);

} // namespace cadenzio::TimeOfDayText
