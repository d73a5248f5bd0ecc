// A date as the pre-show check panel shows it: the medium date and short time
// formats of Czech ("5. 3. 2024 15:07") or English ("Mar 5, 2024, 3:07 PM"), by
// the interface language, in the user's time zone.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/localization/AppLanguage.hpp"

#include <string>
#include <string_view>

namespace cadenzio::PreflightDateText {

/// The date in the language's formats; `timeZoneID` names another zone than the
/// user's (such as "Europe/Prague"). Empty when ICU cannot format the date.
std::string format(Date date, AppLanguage language, std::string_view timeZoneID = {});

} // namespace cadenzio::PreflightDateText
