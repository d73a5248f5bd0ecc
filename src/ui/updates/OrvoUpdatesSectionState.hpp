// What the settings' "Updates" block shows for the update driver's state: the
// heading, a "Check for Updates…" button beside the version, and a caption that
// says why the button is off or how updates work. Plus the block's measures.
#pragma once

#include "core/product/AppVersion.hpp"

#include <string>

namespace cadenzio {

struct OrvoUpdatesSectionState {
    static constexpr int spacing = 8;
    static constexpr int rowSpacing = 12;

    /// The driver holds an update controller (the build is configured and it started).
    bool hasController = false;
    bool canCheckForUpdates = false;
    /// Playback is running or paused.
    bool isBusy = false;
    std::string version = AppVersion::orvoMarketing;

    std::string heading() const;
    std::string buttonTitle() const;
    std::string versionText() const;
    std::string caption() const;
    /// Only with a controller that can check now, while nothing plays.
    bool buttonEnabled() const { return hasController && canCheckForUpdates && !isBusy; }

    friend bool operator==(const OrvoUpdatesSectionState&, const OrvoUpdatesSectionState&) = default;
};

} // namespace cadenzio
