/*
 * Derives the chip's outline from its two flags and its tooltip from its title.
 */
#include "ui/timeline/TrackAutomationToggle.hpp"

#include "core/localization/Localization.hpp"

namespace cadenzio {

std::optional<RgbaColor> TrackAutomationToggle::outline(const DesignTokens& tokens) const {
    if (!isOn || !isFocused) return std::nullopt;
    return tokens.textPrimary().fadedTo(outlineOpacity);
}

std::string TrackAutomationToggle::help() const {
    // The match is exact and case-sensitive, so "v" gets the general text.
    if (title == "V") return L("Volume automation");
    if (title == "P") return L("Panorama automation");
    return L("Automation");
}

} // namespace cadenzio
