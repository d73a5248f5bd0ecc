// How a lane row's header and the layers over the row look for the row's
// inputs: the header's background, the number button's content, the colour bar,
// the name column's dimming, the skip button, the coloured runs of the caption
// line, the dimming of the waveform area, the selection fill and the tooltips,
// plus the header's measures in points. The symbols are drawn by the view.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/lanes/OrvoLaneRowInputs.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

/// The symbols of a lane row's buttons.
enum class LaneSymbol { play, speakerWave, checkmarkCircle, circle, eye, eyeSlash };

struct OrvoLaneHeaderLook {
    static constexpr double rowHeight = 64;
    static constexpr double width = 300;
    static constexpr double leadingMargin = 8;
    static constexpr double trailingMargin = 10;
    static constexpr double spacing = 8;
    static constexpr double numberButtonSide = 26;
    static constexpr double numberButtonCornerRadius = 6;
    static constexpr double colourBarWidth = 3;
    /// The colour bar keeps this far from the header's top and bottom edges.
    static constexpr double colourBarInset = 10;
    static constexpr double nameLineSpacing = 3;
    static constexpr double skipButtonSide = 22;
    static constexpr double faderWidth = 88;
    static constexpr double separatorHeight = 1;
    static constexpr double sourceBorderWidth = 2;
    static constexpr double insertionMarkerHeight = 4;
    static constexpr double dimmedNameOpacity = 0.45;
    static constexpr double dimmedPreviewOpacity = 0.35;

    struct NumberButton {
        RgbaColor fill;
        /// A symbol, or else the entry's number.
        std::optional<LaneSymbol> symbol;
        std::string number;
        RgbaColor color;
        DrawFont font;
        std::string tooltip;
    };

    struct SkipButton {
        /// Hidden and disabled on the current entry.
        bool visible = true;
        RgbaColor fill;
        std::optional<RgbaColor> ring;
        LaneSymbol symbol = LaneSymbol::eye;
        RgbaColor symbolColor;
        DrawFont symbolFont;
        std::string tooltip;
    };

    /// A piece of the caption line in its own colour.
    struct TextRun {
        std::string text;
        RgbaColor color;
        friend bool operator==(const TextRun&, const TextRun&) = default;
    };

    RgbaColor background;
    NumberButton numberButton;
    RgbaColor colourBar;
    double nameOpacity = 1;
    SkipButton skipButton;
    std::vector<TextRun> caption;
    double previewOpacity = 1;
    /// The selection layer's fill while the list selects; none when it stays clear.
    std::optional<RgbaColor> selectionFill;
    /// The whole title, then the hint for renaming.
    std::string nameTooltip;
    std::string tagLineTooltip;

    static DrawFont titleFont() { return {14, DrawFont::Weight::bold}; }
    static DrawFont tagLineFont() { return {11}; }
    static DrawFont captionFont() { return {10, DrawFont::Weight::regular, DrawFont::Design::monospaced}; }

    /// A skipped song that is not current is drawn dimmed.
    static bool isDimmed(const OrvoLaneRowInputs& row) { return row.lane.isSkipped && !row.isCurrent; }
    static double previewOpacityOf(const OrvoLaneRowInputs& row) { return isDimmed(row) ? dimmedPreviewOpacity : 1; }

    static OrvoLaneHeaderLook of(const OrvoLaneRowInputs& row, const DesignTokens& tokens);
};

} // namespace cadenzio
