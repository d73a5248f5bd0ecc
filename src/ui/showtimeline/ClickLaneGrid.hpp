// The click grid drawn over a click track's lane, without Qt: a line per bar and
// per beat of the song's click (tempo changes and ramps included) and the chip
// with the tempo and metre in force at the start. Whether bar lines and beat
// lines are drawn is decided once for the whole lane from its closest pair: when
// the grid gets too dense the beat lines go first, then the bar lines.
#pragma once

#include "core/click/ClickTick.hpp"
#include "core/model/ClickSettings.hpp"
#include "core/model/SongMarker.hpp"
#include "ui/geometry/ViewGeometry.hpp"

#include <string>
#include <vector>

namespace cadenzio {

struct ClickLaneGrid {
    static constexpr double minimumBarSpacing = 3;
    static constexpr double minimumBeatSpacing = 4;
    static constexpr double barLineInset = 4;
    static constexpr double barLineWidth = 1.5;
    static constexpr double barLineOpacity = 0.85;
    /// Beat lines leave this share of the height free above and below.
    static constexpr double beatLineInsetShare = 0.35;
    static constexpr double beatLineWidth = 1;
    static constexpr double beatLineOpacity = 0.4;
    static constexpr double chipLeading = 6;
    static constexpr double chipTop = 5;

    struct Line {
        double x = 0;
        /// The first beat of a bar; every other line is a beat.
        bool isBar = false;
        friend bool operator==(const Line&, const Line&) = default;
    };

    /// The lines to draw, left to right.
    std::vector<Line> lines;
    /// "120 BPM · 4/4", or with two decimals for a tempo that is not whole.
    std::string chipText;

    /// The grid of the settings and markers on a lane of this size over D seconds.
    static ClickLaneGrid make(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                              double durationSeconds, ViewSize lane);

    /// The smallest time between consecutive ticks; `fallback` with fewer than two.
    static double minGap(const std::vector<ClickTick>& ticks, double fallback);
    /// The chip's text for the tempo and metre in force at the start.
    static std::string tempoText(const ClickSettings& settings);

    friend bool operator==(const ClickLaneGrid&, const ClickLaneGrid&) = default;
};

} // namespace cadenzio
