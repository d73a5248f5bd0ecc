// Everything a caller hands a ruler scrub view on each update: the ruler's
// numbers, the callbacks for its queued reports, the markers in the caller's
// order and, optionally, the fade handles (none: no fade handles).
#pragma once

#include "ui/lanes/RulerFades.hpp"
#include "ui/lanes/RulerMarker.hpp"
#include "ui/lanes/RulerScrubCallbacks.hpp"
#include "ui/lanes/RulerScrubGeometry.hpp"

#include <optional>
#include <vector>

namespace cadenzio {

struct TimelineRulerScrubRouter {
    RulerScrubGeometry geometry;
    RulerScrubCallbacks callbacks;
    std::vector<RulerMarker> markers;
    std::optional<RulerFades> fades;
};

} // namespace cadenzio
