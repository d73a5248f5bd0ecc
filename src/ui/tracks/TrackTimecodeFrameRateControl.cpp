/*
 * Builds the frame-rate menu and the look of its control from the current rate. A pick only calls
 * onChange; the check mark moves once the caller sets frameRate and the menu is built again.
 */
#include "ui/tracks/TrackTimecodeFrameRateControl.hpp"

#include <string>

namespace cadenzio {

std::vector<TrackMenuEntry> TrackTimecodeFrameRateControl::menu() const {
    std::vector<TrackMenuEntry> entries;
    for (const TimecodeFrameRate rate : TimecodeFrameRate::allCases()) {
        // Each action holds its own copies of the callback and the rate, so it outlives this
        // control value.
        entries.push_back(TrackMenuEntry::item(
            std::string(rate.pickerLabel()),
            [onChange = onChange, rate] {
                if (onChange) onChange(rate);
            },
            rate == frameRate));
    }
    return entries;
}

TrackRoutingControlLook TrackTimecodeFrameRateControl::look(const DesignTokens& tokens) const {
    TrackRoutingControlLook look;
    look.symbol = DrawSymbol::Kind::timer;
    look.symbolColor = tokens.textSecondary();
    look.help = std::string(frameRate.pickerLabel());
    look.menu = menu();
    look.width = TrackRoutingControlLook::Width::fixed;
    if (presentation == TrackRoutingControlPresentation::labeled) {
        // The text repeats the tooltip, so labelHelp stays empty.
        look.label = look.help;
        look.labelColor = tokens.textSecondary();
    }
    return look;
}

} // namespace cadenzio
