#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"

#include "ui/lanes/TimelineScale.hpp"

#include <algorithm>

namespace cadenzio {

std::array<TimelineTrimMarkersOverlay::Layer, 4> TimelineTrimMarkersOverlay::layers(const DesignTokens& tokens) const {
    const TimelineScale scale{timelineWidth, sourceDurationSeconds};
    const double startX = scale.x(trimStartSeconds);
    const double endX = scale.x(trimEndSeconds);
    // The lane shade is black; outside the trims it darkens much more than it does a lane.
    const RgbaColor shade = tokens.laneShade().withOpacity(shadeOpacity);
    const double half = lineWidth / 2;
    return {{
        {{0, 0, std::max(startX, 0.0), height}, shade},
        {{endX, 0, std::max(timelineWidth - endX, 0.0), height}, shade},
        {{startX - half, 0, lineWidth, height}, tokens.meterGreen().withOpacity(lineOpacity)},
        {{endX - half, 0, lineWidth, height}, tokens.meterYellow().withOpacity(lineOpacity)},
    }};
}

} // namespace cadenzio
