// One change curve of a track: the parameter it drives, how values between points
// are read, and its points, which are kept sorted by time (earliest first) at all
// times. The sort is stable: points at equal times keep the order they were given in.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "core/automation/AutomationInterpolation.hpp"
#include "core/automation/AutomationPoint.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"

#include <span>
#include <utility>
#include <vector>

namespace cadenzio {

class AutomationLane {
public:
    AutomationLane(Uuid id, AutomatableParameter parameter, AutomationInterpolation interpolation,
                   std::vector<AutomationPoint> points);

    Uuid id;
    AutomatableParameter parameter;
    AutomationInterpolation interpolation;

    /// The points, sorted by time.
    const std::vector<AutomationPoint>& points() const { return points_; }
    /// Stores the points, sorted by time when they are not in order.
    void setPoints(std::vector<AutomationPoint> points);
    /// Lets `change` edit the points in place, then puts them back in time order.
    template <class Change>
    void changePoints(Change&& change) {
        std::forward<Change>(change)(points_);
        sortIfNeeded();
    }

    /// True when no point's time is smaller than its predecessor's.
    static bool isSortedByTime(std::span<const AutomationPoint> points);

    bool operator==(const AutomationLane&) const = default;

private:
    std::vector<AutomationPoint> points_;

    void sortIfNeeded();
};

template <>
struct JsonCodec<AutomationLane> {
    static JsonValue encode(const AutomationLane& lane);
    static AutomationLane decode(const JsonReader& reader);
};

} // namespace cadenzio
