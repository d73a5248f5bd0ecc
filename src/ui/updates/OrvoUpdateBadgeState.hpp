// What the top bar's update badge shows: nothing until an update waits, then a
// button "Update <version>" with the download symbol, off while music plays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cadenzio {

struct OrvoUpdateBadgeState {
    /// The symbol beside the title.
    static constexpr std::string_view symbol = "arrow.down.circle";

    /// The display version of an update held back by the driver.
    std::optional<std::string> pendingVersion;
    /// Playback is running or paused.
    bool isBusy = false;

    bool isVisible() const { return pendingVersion.has_value(); }
    std::string title() const;
    bool isEnabled() const { return !isBusy; }
    std::string toolTip() const;

    friend bool operator==(const OrvoUpdateBadgeState&, const OrvoUpdateBadgeState&) = default;
};

} // namespace cadenzio
