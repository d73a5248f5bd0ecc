/*
 * Fills the tracker's line rectangle with the playhead colour, if it has any height.
 */
#include "ui/timeline/qt/TimelinePlayheadPainter.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

void paintTimelinePlayhead(QPainter& painter, const PlayheadOverlayTracker& playhead, const DesignTokens& tokens) {
    const ViewRect line = playhead.lineRect();
    // Written as a negated test so that a NaN height is turned away too.
    if (!(line.height > 0)) return;
    painter.fillRect(toQRectF(line), toQColor(tokens.playhead()));
}

} // namespace cadenzio
