// What the playlist's two labelled switches show: a caption, the name of the
// choice the switch stands for when off, the switch, and the choice for on; the
// choice in force is emphasised. The mode switch chooses Single or Full, the loop
// switch Normal or Loop (an infinity sign) and works only in Full mode.
#pragma once

#include <string>

namespace cadenzio {

struct PlaylistToggleChoice {
    std::string text;
    /// Drawn emphasised (stronger weight, primary text colour).
    bool isEmphasised = false;

    friend bool operator==(const PlaylistToggleChoice&, const PlaylistToggleChoice&) = default;
};

struct PlaylistToggleRow {
    std::string caption;
    PlaylistToggleChoice offChoice;
    PlaylistToggleChoice onChoice;
    /// The accessibility label of the "on" choice when it is a symbol; empty otherwise.
    std::string onChoiceAccessibilityLabel;
    std::string tooltip;
    bool isSwitchOn = false;
    bool isSwitchEnabled = true;

    /// "Mode": "Single" or "Full" (on).
    static PlaylistToggleRow mode(bool isFullMode);
    /// "Playlist": "Normal" or the infinity sign (on); the switch alone is disabled outside Full mode.
    static PlaylistToggleRow loop(bool isLooping, bool isEnabled);

    friend bool operator==(const PlaylistToggleRow&, const PlaylistToggleRow&) = default;
};

} // namespace cadenzio
