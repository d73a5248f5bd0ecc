/*
 * Converts a click track's ticks into line positions across a lane, plus the tempo text for its
 * chip. Subdivisions are dropped first, then beats and bars are each drawn or left out as a whole,
 * depending on their tightest spacing.
 */
#include "ui/showtimeline/ClickLaneGrid.hpp"

#include "core/click/ClickGrid.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

double ClickLaneGrid::minGap(const std::vector<ClickTick>& ticks, double fallback) {
    // A gap needs two ticks. make passes the duration as fallback, so a lone beat counts as spaced
    // by the full lane width.
    if (ticks.size() < 2) return fallback;
    double gap = ticks[1].seconds - ticks[0].seconds;
    for (std::size_t i = 2; i < ticks.size(); ++i) gap = std::min(gap, ticks[i].seconds - ticks[i - 1].seconds);
    return gap;
}

std::string ClickLaneGrid::tempoText(const ClickSettings& settings) {
    const bool whole = std::floor(settings.bpm) == settings.bpm;
    return format(whole ? "%.0f BPM \u00b7 %@" : "%.2f BPM \u00b7 %@", {settings.bpm, settings.timeSignatureText()});
}

ClickLaneGrid ClickLaneGrid::make(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                                  double durationSeconds, ViewSize lane) {
    const double duration = std::max(durationSeconds, 0.001);
    std::vector<ClickTick> beats;
    for (const ClickTick& tick : ClickGrid::ticks(settings, markers, duration))
        if (tick.kind != ClickTick::Kind::subdivision) beats.push_back(tick);
    std::vector<ClickTick> bars;
    for (const ClickTick& beat : beats)
        if (beat.kind == ClickTick::Kind::accent) bars.push_back(beat);
    // The narrowest gap decides for the whole lane, so one fast segment can hide the beats
    // everywhere. Beats 0.5 s apart in 60 s on 600 points are 5 points apart.
    const double beatSpacing = lane.width * minGap(beats, duration) / duration;
    const double barSpacing = lane.width * minGap(bars, duration) / duration;
    const bool drawsBars = barSpacing >= minimumBarSpacing;
    const bool drawsBeats = beatSpacing >= minimumBeatSpacing;

    ClickLaneGrid grid;
    grid.chipText = tempoText(ClickGrid::initialSettings(settings, markers));
    for (const ClickTick& beat : beats) {
        const bool isBar = beat.kind == ClickTick::Kind::accent;
        if (isBar ? drawsBars : drawsBeats) grid.lines.push_back({lane.width * beat.seconds / duration, isBar});
    }
    return grid;
}

} // namespace cadenzio
