// The transport drawing of the help: a schematic transport bar with the previous,
// play, stop and next buttons, the song's name and time at the leading end, and a
// small level meter and the playlist total at the trailing end. Badges 1 to 5
// mark play, stop, the song time, the meter and the total. Fixed sample content.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>

namespace cadenzio {

struct TransportFigure {
    static constexpr double padding = 12;
    static constexpr double spacing = 12;
    static constexpr double buttonSpacing = 8;
    static constexpr double meterHeight = 30;

    struct Button {
        const char* symbol;
        double diameter;
        bool accent;
    };
    /// Previous, play, stop and next, from leading to trailing.
    static constexpr std::array<Button, 4> buttons{Button{"backward.end.fill", 26, false},
                                                   Button{"play.fill", 40, true}, Button{"stop.fill", 26, false},
                                                   Button{"forward.end.fill", 26, false}};

    struct Layout {
        DrawRect bar;
        std::array<DrawRect, 4> buttons;
        DrawRect songName;
        DrawRect songTime;
        /// The 30 pt high frame the meter's bars stand in.
        DrawRect meter;
        std::array<DrawRect, 4> bars;
        DrawRect total;
        DrawRect totalText;
        std::array<DrawRect, 5> badges;
    };

    static Layout layout(double width, const FigureTextMeasure& measure);
    static FigureDrawing draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure);
};

} // namespace cadenzio
