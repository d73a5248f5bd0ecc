// The timeline drawing of the help: a time ruler over three track lanes with
// waveforms, shading outside the played span, the green start line, the yellow
// end line, the playhead and, on the "Bass" lane, a volume curve with its points.
// Badges 1 to 5 mark the ruler, the three lines and the curve. It is 132 pt high
// at any width; the lane header column is 54 pt wide.
#pragma once

#include "ui/help/FigureDrawing.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <array>
#include <vector>

namespace cadenzio {

struct TimelineFigure {
    static constexpr double headerWidth = 54;
    static constexpr double rulerHeight = 24;
    static constexpr double laneHeight = 36;
    static constexpr double height = rulerHeight + 3 * laneHeight;
    static constexpr double cornerRadius = 8;
    static constexpr int strokeCount = 71;

    struct Lane {
        const char* name;
        double seed;
        bool curve;
    };
    static constexpr std::array<Lane, 3> lanes{Lane{"Drums", 1.0, false}, Lane{"Bass", 2.3, true},
                                               Lane{"Keys", 3.7, false}};

    struct Layout {
        DrawRect ruler;
        std::array<DrawRect, 9> ticks;
        /// One rectangle per lane: the waveform area right of the header column.
        std::array<DrawRect, 3> laneAreas;
        std::array<DrawRect, 3> colourBars;
        DrawRect headShade;
        DrawRect tailShade;
        DrawRect startLine;
        DrawRect endLine;
        DrawRect playhead;
        /// The volume curve's vertices; the last four carry its points.
        std::vector<DrawPoint> curve;
        std::array<DrawRect, 5> badges;
    };

    static Layout layout(double width);
    static FigureDrawing draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure);

    /// Half the height of waveform stroke i of a lane (between 35 % and 90 % of
    /// the lane's height in full).
    static double strokeHalfHeight(double seed, int index, double areaHeight);
};

} // namespace cadenzio
