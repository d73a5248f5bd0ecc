// Draws the playhead line of a song timeline into a painter whose origin is the
// timeline's top-left corner.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/PlayheadOverlayTracker.hpp"

class QPainter;

namespace cadenzio {

void paintTimelinePlayhead(QPainter& painter, const PlayheadOverlayTracker& playhead, const DesignTokens& tokens);

} // namespace cadenzio
