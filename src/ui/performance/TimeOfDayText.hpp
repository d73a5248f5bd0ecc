// A moment written as a time of day in the standard style of the interface
// language ("14:05:09" in Czech, "2:05:09 PM" in English), by ICU.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/localization/AppLanguage.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

/// In the user's time zone, or in the named one (such as "Europe/Prague").
std::string timeOfDayText(Date date, AppLanguage language, std::optional<std::string_view> timeZoneID = std::nullopt);

} // namespace cadenzio
