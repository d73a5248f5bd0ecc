/*
 * Supplies the texts of the settings' update block from the state's flags and version, looked up
 * by L at each call.
 */
#include "ui/updates/OrvoUpdatesSectionState.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

std::string OrvoUpdatesSectionState::heading() const { return L("Updates"); }

std::string OrvoUpdatesSectionState::buttonTitle() const { return L("Check for Updates…"); }

std::string OrvoUpdatesSectionState::versionText() const { return L("Version %@", version); }

std::string OrvoUpdatesSectionState::caption() const {
    // Checked first: without a controller, stopping playback would not turn the button on.
    if (!hasController) return L("Updates are off in this build.");
    if (isBusy) return L("Updates are checked only when playback is stopped.");
    return L("Cadenzio Orvo looks for a new version at start and once a day. Nothing is installed while music plays.");
}

} // namespace cadenzio
