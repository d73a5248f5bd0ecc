#include "ui/timeline/AutomationLaneCurvePath.hpp"

#include "core/foundation/Clamping.hpp"
#include "ui/timeline/AutomationLaneGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::AutomationLaneCurvePath {

namespace {

/// The x of a time on the line before it is cut to the lane: not held within the
/// lane, so that a ramp towards a point beyond an edge keeps its slope. Far
/// times are held where the line stays finite; a time that is not a number is 0.
double unheldX(double seconds, ViewSize size, double durationSeconds) {
    const double ratio = seconds / durationSeconds;
    return size.width * (std::isnan(ratio) ? 0 : clampedTo(ratio, -1e6, 1e6));
}

ViewPoint pointAtX(ViewPoint a, ViewPoint b, double x) {
    if (x <= a.x) return {x, a.y};
    if (x >= b.x) return {x, b.y};
    return {x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

/// The part of a line whose corners run left to right that lies within 0 ... width.
std::vector<ViewPoint> cutToWidth(const std::vector<ViewPoint>& line, double width) {
    std::vector<ViewPoint> cut;
    cut.reserve(line.size());
    const auto append = [&](ViewPoint point) {
        if (cut.empty() || !(cut.back() == point)) cut.push_back(point);
    };
    for (std::size_t i = 1; i < line.size(); ++i) {
        const ViewPoint a = line[i - 1], b = line[i];
        if (b.x < 0 || a.x > width) continue;
        if (a.x == b.x) { // an upright jump inside the lane
            append(a);
            append(b);
            continue;
        }
        append(pointAtX(a, b, std::max(a.x, 0.0)));
        append(pointAtX(a, b, std::min(b.x, width)));
    }
    return cut;
}

} // namespace

std::vector<ViewPoint> path(const AutomationLane& lane, AutomatableParameter parameter, double defaultValue,
                            ViewSize size, double durationSeconds) {
    if (!(durationSeconds > 0 && size.width > 0)) return {};
    const AutomationLaneGeometry geometry{size, durationSeconds};
    const auto y = [&](double value) { return geometry.y(value, parameter); };
    const auto x = [&](double seconds) { return unheldX(seconds, size, durationSeconds); };

    // The lane keeps its points in time order, equal times in the order given.
    const std::vector<AutomationPoint>& points = lane.points();
    if (points.empty()) return {{0, y(defaultValue)}, {size.width, y(defaultValue)}};

    // The whole line first, held flat before the first point and after the last,
    // then the part over the lane: points beyond an edge bend the line only where
    // it really bends, as playback reads it.
    const bool stepped = lane.interpolation == AutomationInterpolation::step;
    std::vector<ViewPoint> line;
    line.reserve(2 * points.size() + 2);
    double previousTime = points.front().timeSeconds;
    double previousValue = points.front().value;
    line.push_back({std::min(0.0, x(previousTime)), y(previousValue)});
    for (const AutomationPoint& point : points) {
        if (stepped && previousTime < point.timeSeconds) line.push_back({x(point.timeSeconds), y(previousValue)});
        line.push_back({x(point.timeSeconds), y(point.value)});
        previousTime = point.timeSeconds;
        previousValue = point.value;
    }
    line.push_back({std::max(size.width, x(previousTime)), y(previousValue)});
    return cutToWidth(line, size.width);
}

} // namespace cadenzio::AutomationLaneCurvePath
