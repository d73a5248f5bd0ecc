/*
 * Turns a slot status into translated text. The level picks the wording of the verdict and the
 * slack fills in its amount, while the deadline and the latest start become clock times. Amounts
 * go through the same duration text as the stage countdowns, so both drop part seconds alike.
 */
#include "core/stage/SlotFormat.hpp"

#include "core/localization/Localization.hpp"
#include "core/stage/SetCountdownFormat.hpp"
#include "core/text/TimeOfDayText.hpp"

#include <cmath>

namespace cadenzio::SlotFormat {
namespace {

constexpr std::string_view kUnknownTime = "\u2014";

} // namespace

std::string headline(const SlotStatus& status) {
    const std::string amount = signedDuration(status.slackSeconds);
    switch (status.level()) {
    case SlotStatus::Level::comfortable: return L("Spare %@", amount);
    case SlotStatus::Level::tight: return L("Tight %@", amount);
    case SlotStatus::Level::over: break;
    }
    return L("Over %@ \u2013 skip something", amount);
}

std::optional<std::string> detail(const SlotStatus& status) {
    if (status.latestStart) {
        const std::string end = status.deadline ? clock(*status.deadline) : std::string(kUnknownTime);
        return L("Latest start %@ \u00B7 slot ends %@", clock(*status.latestStart), end);
    }
    if (status.deadline) return L("Slot ends at %@", clock(*status.deadline));
    return std::nullopt;
}

std::string clock(Date date) {
    // Czech is the one special case; every other interface language gets the English clock style.
    const std::string_view locale = Loc::language() == AppLanguage::czech ? "cs" : "en";
    return TimeOfDayText::shortTime(date, locale).value_or(std::string(kUnknownTime));
}

std::string signedDuration(double seconds) {
    // The sign is chosen before fabs because durationClock turns negative input into "0:00": -70.5
    // gives "−" and 70.5, floored to "1:10", while -0.4 still shows "−0:00".
    return (seconds < 0 ? "\u2212" : "+") + SetCountdownFormat::durationClock(std::fabs(seconds));
}

} // namespace cadenzio::SlotFormat
