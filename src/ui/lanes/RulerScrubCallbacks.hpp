// The callbacks a ruler scrub view reports its queued reports to. An absent
// callback is simply not called.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "ui/lanes/RulerScrubReport.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"

#include <functional>
#include <optional>

namespace cadenzio {

struct RulerScrubCallbacks {
    std::function<void(const TimelineScrubEvent&)> onScrub;
    /// The new trim start while dragging, and once more at release.
    std::function<void(double)> onTrimStartDrag;
    /// The new trim end, likewise.
    std::function<void(double)> onTrimEndDrag;
    /// A trim handle was grabbed (mouse down).
    std::function<void()> onTrimDragBegan;
    /// A trim drag ended (mouse up).
    std::function<void()> onTrimDragEnded;
    /// A marker's id and its new time while dragging, and once more at release.
    std::function<void(const Uuid&, double)> onMarkerDrag;
    std::function<void()> onMarkerDragEnded;
    /// A double-click on the ruler: the marker under the pointer (absent when none) and the time there.
    std::function<void(const std::optional<Uuid>&, double)> onMarkerDoubleClick;
    /// A right-click on a marker.
    std::function<void(const Uuid&)> onMarkerDelete;

    /// Calls the callback the report is meant for.
    void deliver(const RulerScrubReport& report) const;
};

} // namespace cadenzio
