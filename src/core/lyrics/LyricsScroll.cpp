/*
 * Maps a playback time to a line position by collecting the finite anchors as points, sorting them
 * by time, adding the ends of the song where needed, and interpolating between the two points
 * around the time.
 */
#include "core/lyrics/LyricsScroll.hpp"

#include "core/foundation/Clamping.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::LyricsScroll {
namespace {

struct TimePoint {
    double line;
    double time;
};

} // namespace

double position(const std::vector<LyricsLine>& lines, double elapsed, double duration) {
    if (lines.size() < 2) return 0;
    const auto last = static_cast<double>(lines.size() - 1);
    if (std::isnan(elapsed)) elapsed = 0;

    std::vector<TimePoint> points;
    for (const LyricsLine& line : lines)
        if (line.anchorSeconds && std::isfinite(*line.anchorSeconds))
            points.push_back({static_cast<double>(line.id), *line.anchorSeconds});
    // Anchors may run backwards in the text. Those with equal times keep their line order, so the
    // search below meets the earlier line first.
    std::stable_sort(points.begin(), points.end(),
                     [](const TimePoint& a, const TimePoint& b) { return a.time < b.time; });

    if (points.empty()) return duration > 0 ? clampedTo(elapsed / duration * last, 0, last) : 0;

    if (points.front().time > 0) points.insert(points.begin(), {0, 0});
    if (duration > points.back().time) points.push_back({last, duration});
    if (elapsed <= points.front().time) return points.front().line;

    const auto after =
        std::find_if(points.begin(), points.end(), [&](const TimePoint& p) { return p.time >= elapsed; });
    if (after == points.end()) return points.back().line;
    // The elapsed time is above the first point's here, so the match is never the first point and
    // stepping back one is valid.
    const TimePoint& from = *(after - 1);
    const TimePoint& to = *after;
    const double span = to.time - from.time;
    if (!(span > 0) || elapsed == to.time) return to.line;
    // The fraction first, so that huge times cannot overflow the product.
    return from.line + (elapsed - from.time) / span * (to.line - from.line);
}

} // namespace cadenzio::LyricsScroll
