/*
 * Keeps a lane's points in time order and converts lanes to and from JSON. The constructor and
 * setPoints both end in sortIfNeeded, so readers can search the points without checking their
 * order. Decoding clamps the values first and then goes through the constructor, so points stored
 * out of order are accepted and sorted.
 */
#include "core/automation/AutomationLane.hpp"

#include "core/automation/AutomationParameterScale.hpp"
#include "core/json/JsonCoding.hpp"

#include <algorithm>

namespace cadenzio {

AutomationLane::AutomationLane(Uuid id, AutomatableParameter parameter, AutomationInterpolation interpolation,
                               std::vector<AutomationPoint> points)
    : id(id), parameter(parameter), interpolation(interpolation), points_(std::move(points)) {
    sortIfNeeded();
}

void AutomationLane::setPoints(std::vector<AutomationPoint> points) {
    points_ = std::move(points);
    sortIfNeeded();
}

bool AutomationLane::isSortedByTime(std::span<const AutomationPoint> points) {
    // Equal times count as in order: 1, 3, 3 passes, while 1, 3, 2 fails at the last point.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].timeSeconds < points[i - 1].timeSeconds) return false;
    return true;
}

void AutomationLane::sortIfNeeded() {
    // Points already in order, the cheap case, cost one pass and no sort.
    if (isSortedByTime(points_)) return;
    std::stable_sort(points_.begin(), points_.end(),
                     [](const AutomationPoint& a, const AutomationPoint& b) { return a.timeSeconds < b.timeSeconds; });
}

JsonValue JsonCodec<AutomationLane>::encode(const AutomationLane& lane) {
    return JsonObjectWriter()
        .put("id", lane.id)
        .put("parameter", lane.parameter)
        .put("interpolation", lane.interpolation)
        .put("points", lane.points())
        .take();
}

AutomationLane JsonCodec<AutomationLane>::decode(const JsonReader& reader) {
    auto id = reader.required<Uuid>("id");
    // Read before the points are clamped, because the range of a value depends on the parameter.
    auto parameter = reader.required<AutomatableParameter>("parameter");
    auto interpolation = reader.required<AutomationInterpolation>("interpolation");
    auto points = reader.required<std::vector<AutomationPoint>>("points");
    // Before the first point and after the last the value is taken as stored:
    // it is kept within the parameter's range here.
    for (AutomationPoint& point : points)
        point.value = AutomationParameterScale::clampStoredValue(point.value, parameter);
    return AutomationLane(id, parameter, interpolation, std::move(points));
}

} // namespace cadenzio
