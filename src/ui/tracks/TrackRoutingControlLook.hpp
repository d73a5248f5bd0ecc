// What the small menus of a track header (group, MIDI port, frame rate) show: a
// symbol in a 20 × 16 pt frame that opens the menu, and in the labelled look a
// one-line text beside it that is cut at its end when space runs short. Each
// control computes its look from its inputs; one widget shows any of them.
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/tracks/TrackMenuEntry.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct TrackRoutingControlLook {
    static constexpr double symbolFrameWidth = 20;
    static constexpr double symbolFrameHeight = 16;
    static constexpr double symbolSize = 11;
    static constexpr double spacing = 5;
    /// The text beside the symbol: the system font at 10 pt, medium weight.
    static constexpr DrawFont labelFont{10, DrawFont::Weight::medium, DrawFont::Design::standard};

    /// How the control's width follows the space it is offered.
    enum class Width {
        fixed,     ///< always as wide as symbol and text
        shrinking, ///< as wide as symbol and text at most; the text is cut when less is offered
        filling,   ///< takes all the width offered; the text is cut when it does not fit
    };

    DrawSymbol::Kind symbol = DrawSymbol::Kind::stackedLayers;
    RgbaColor symbolColor;
    /// Tooltip of the symbol.
    std::string help;
    /// The text beside the symbol; none in the icon-only look.
    std::optional<std::string> label;
    RgbaColor labelColor;
    /// Tooltip of the text; empty for none.
    std::string labelHelp;
    Width width = Width::fixed;
    std::vector<TrackMenuEntry> menu;

    /// The symbol's square, centred in its frame.
    static constexpr DrawRect symbolRect() {
        return {(symbolFrameWidth - symbolSize) / 2, (symbolFrameHeight - symbolSize) / 2, symbolSize, symbolSize};
    }
};

} // namespace cadenzio
