/*
 * Turns the badge's two facts, a pending version and running playback, into its title and tooltip,
 * looked up by L at each call.
 */
#include "ui/updates/OrvoUpdateBadgeState.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

std::string OrvoUpdateBadgeState::title() const { return pendingVersion ? L("Update %@", *pendingVersion) : ""; }

std::string OrvoUpdateBadgeState::toolTip() const {
    if (isBusy) return L("Updates are checked only when playback is stopped.");
    return L("A new version of Cadenzio Orvo is ready – click to see what’s new and install it");
}

} // namespace cadenzio
