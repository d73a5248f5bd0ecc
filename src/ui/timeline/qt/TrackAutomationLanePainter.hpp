// Draws a track's automation layers (pan centre guide, curves, point dots) into
// a painter whose origin is the lane's top-left corner.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/TrackAutomationLaneEditor.hpp"

class QPainter;

namespace cadenzio {

void paintTrackAutomationLane(QPainter& painter, const TrackAutomationLaneEditor& editor, const DesignTokens& tokens);

} // namespace cadenzio
