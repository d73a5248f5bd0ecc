// The lane of a timecode track, which carries no audio: a band (LTC) or a dashed
// centre line (MTC) along the song, with a tick wherever the timecode (song time
// plus the track's start offset) is a whole multiple of a ruler step that keeps
// the ticks at least 92 pt apart, and the SMPTE label of the tick's timecode
// beside it where there is room. Time maps linearly onto the width: 0 s at the
// left edge, the duration at the right. Everything is drawn in one colour;
// a dimmed lane is drawn faded as a whole. Computes what to draw, without Qt.
#pragma once

#include "core/model/TimecodeFrameRate.hpp"
#include "core/model/TrackKind.hpp"
#include "ui/drawing/DrawFont.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct TimecodeTimelineLane {
    static constexpr double minimumTickSpacing = 92;
    static constexpr double bandTop = 0.3;
    static constexpr double bandHeight = 0.4;
    static constexpr double bandCornerRadius = 3;
    static constexpr double bandOpacity = 0.14;
    static constexpr double lineOpacity = 0.35;
    static constexpr double lineDash = 4;
    static constexpr double lineGap = 3;
    static constexpr double tickTop = 0.22;
    static constexpr double tickBottom = 0.78;
    static constexpr double tickOpacity = 0.75;
    /// The label's left edge after its tick, and its bottom above the lane's.
    static constexpr double labelInset = 3;
    /// Labels end at least this far before the right edge …
    static constexpr double labelRightMargin = 2;
    /// … and start at least this far after the previous label.
    static constexpr double labelGap = 6;
    static constexpr double dimmedOpacity = 0.38;
    static constexpr DrawFont labelFont{9, DrawFont::Weight::medium, DrawFont::Design::monospaced};

    ViewSize size;
    double durationSeconds = 0;
    TimecodeFrameRate frameRate = TimecodeFrameRate::fps25;
    /// LTC draws the band; any other kind the dashed line.
    TrackKind kind = TrackKind::timecodeLTC;
    /// The timecode at song time 0, in seconds.
    double startOffsetSeconds = 0;
    bool dimmed = false;
    RgbaColor accent;

    struct Label {
        std::string text;
        /// The left end of the text's baseline.
        ViewPoint origin;
        friend bool operator==(const Label&, const Label&) = default;
    };

    /// What the lane draws, in its own coordinates; empty without a duration, or
    /// when the lane is 1 pt wide or 2 pt high or less.
    struct Drawing {
        /// The LTC band, filled with its colour.
        std::optional<ViewRect> band;
        /// The MTC line, from the left to the right edge at this height.
        std::optional<double> lineY;
        RgbaColor bodyColor;
        /// The ticks' x, ascending; each runs from `tickTopY` to `tickBottomY`.
        std::vector<double> tickXs;
        double tickTopY = 0;
        double tickBottomY = 0;
        RgbaColor tickColor;
        std::vector<Label> labels;
        RgbaColor labelColor;
        /// The ruler step in seconds; 0 when nothing is drawn.
        double step = 0;

        bool isEmpty() const { return !band && !lineY && tickXs.empty(); }
    };

    Drawing drawing(TextMetrics& metrics) const;
};

} // namespace cadenzio
