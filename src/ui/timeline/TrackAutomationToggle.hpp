// The small square chip in a track header that shows whether one automation
// lane of the track ("V" volume, "P" pan) is displayed and whether it has the
// edit focus, and reports a click. Off: a grey chip with a secondary letter; on:
// the chip in the lane's colour with the letter cut out in the background colour;
// on with focus: the same with an outline. The caller changes the two flags.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

struct TrackAutomationToggle {
    static constexpr double width = 20;
    static constexpr double height = 22;
    static constexpr double cornerRadius = 4;
    static constexpr double outlineWidth = 1.5;
    static constexpr double outlineOpacity = 0.85;
    static constexpr DrawFont font{10, DrawFont::Weight::bold, DrawFont::Design::rounded};

    /// One letter by convention: "V" for volume, "P" for pan.
    std::string title;
    /// The chip's colour when on.
    RgbaColor accent;
    /// The lane is displayed.
    bool isOn = false;
    /// The lane has the edit focus (shown only while on).
    bool isFocused = false;
    std::function<void()> action;

    RgbaColor fill(const DesignTokens& tokens) const { return isOn ? accent : tokens.surfaceElevated(); }
    RgbaColor textColor(const DesignTokens& tokens) const {
        return isOn ? tokens.background() : tokens.textSecondary();
    }
    /// The outline's colour; none unless on and focused.
    std::optional<RgbaColor> outline(const DesignTokens& tokens) const;
    /// The tooltip: volume for "V", panorama for "P", else automation.
    std::string help() const;
};

} // namespace cadenzio
