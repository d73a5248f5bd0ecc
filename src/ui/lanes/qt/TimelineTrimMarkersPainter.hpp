// Draws the trim markers of a lane (shades outside the trims, the trim lines)
// into a painter whose origin is the lane's top-left corner.
#pragma once

#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"
#include "ui/theme/DesignTokens.hpp"

class QPainter;

namespace cadenzio {

void paintTimelineTrimMarkers(QPainter& painter, const TimelineTrimMarkersOverlay& overlay, const DesignTokens& tokens);

} // namespace cadenzio
