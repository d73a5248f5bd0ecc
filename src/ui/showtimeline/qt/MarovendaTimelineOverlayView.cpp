/*
 * Paints the trim markers, the playhead and the border above the timeline, and works out how
 * little of itself to repaint. New overlays arrive through setOverlays, which compares them with
 * the stored ones before replacing them; paintEvent then draws from the stored values alone. The
 * painting and the strip calculation shift by the same lane offset, so the two must change
 * together.
 */
#include "ui/showtimeline/qt/MarovendaTimelineOverlayView.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/lanes/qt/TimelineTrimMarkersPainter.hpp"
#include "ui/showtimeline/MarovendaTimelineLayout.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/timeline/qt/TimelinePlayheadPainter.hpp"

#include <QPainter>
#include <QPainterPath>

namespace cadenzio {

namespace Layout = MarovendaTimelineLayout;

MarovendaTimelineOverlayView::MarovendaTimelineOverlayView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

QRect MarovendaTimelineOverlayView::playheadStrip() const {
    if (!shown_) return {};
    const QRectF line = toQRectF(playhead_.lineRect()).translated(laneLeft_, 0);
    // Rounding outward and then adding a pixel on each side covers the soft edges: a line from
    // 99.5 to 100.5 gives 99 to 101, then 98 to 102.
    return line.toAlignedRect().adjusted(-1, 0, 1, 0);
}

void MarovendaTimelineOverlayView::setOverlays(std::optional<TimelineTrimMarkersOverlay> trim,
                                               TimelinePlayheadOverlay playhead, double laneLeft) {
    // Must be read before the members below are overwritten, or the place the line left would not
    // be repainted.
    const QRect before = playheadStrip();
    const bool sameFrame = trim == trim_ && laneLeft == laneLeft_ && shown_ == (playhead.timelineWidth > 0) &&
                           playhead.timelineWidth == playhead_.overlay().timelineWidth &&
                           playhead.height == playhead_.overlay().height &&
                           playhead.durationSeconds == playhead_.overlay().durationSeconds;
    trim_ = std::move(trim);
    laneLeft_ = laneLeft;
    shown_ = playhead.timelineWidth > 0;
    playhead_.setOverlay(std::move(playhead));
    if (!sameFrame) {
        update();
        return;
    }
    // Only the line moved: the strips it left and reached.
    const QRect after = playheadStrip();
    if (before == after) return;
    update(before);
    update(after);
}

void MarovendaTimelineOverlayView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    update();
}

void MarovendaTimelineOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shown_) {
        painter.save();
        painter.translate(laneLeft_, 0);
        if (trim_) paintTimelineTrimMarkers(painter, *trim_, tokens_);
        paintTimelinePlayhead(painter, playhead_, tokens_);
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // The line lies inside the view's rounded edge, where the view's cut leaves it whole.
    const double inset = Layout::borderWidth / 2;
    QPainterPath border;
    border.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), Layout::cornerRadius - inset,
                          Layout::cornerRadius - inset);
    painter.strokePath(border, QPen(toQColor(Layout::borderColor(tokens_)), Layout::borderWidth));
}

} // namespace cadenzio
