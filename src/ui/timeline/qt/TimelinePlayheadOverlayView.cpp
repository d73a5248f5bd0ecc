/*
 * Shows the playhead over the timeline and turns left-button drags into horizontal translations
 * for the tracker, which holds the overlay's values and says where the line can be grabbed. After
 * each new overlay or drag step the mouse area is worked out again and the view repainted.
 */
#include "ui/timeline/qt/TimelinePlayheadOverlayView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/timeline/qt/TimelinePlayheadPainter.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace cadenzio {

TimelinePlayheadOverlayView::TimelinePlayheadOverlayView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    updateInteraction();
}

void TimelinePlayheadOverlayView::setOverlay(const TimelinePlayheadOverlay& overlay) {
    tracker_.setOverlay(overlay);
    setToolTip(QString::fromStdString(L("Playhead")));
    resize(wholePoints(std::ceil(overlay.timelineWidth)), wholePoints(std::ceil(overlay.height)));
    updateInteraction();
    update();
}

void TimelinePlayheadOverlayView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    update();
}

// Without a strip the view lets the mouse through and drops the cursor and mask left from an
// earlier state.
void TimelinePlayheadOverlayView::updateInteraction() {
    const std::optional<ViewRect> strip = tracker_.dragStrip();
    setAttribute(Qt::WA_TransparentForMouseEvents, !strip);
    if (!strip) {
        unsetCursor();
        clearMask();
        return;
    }
    setCursor(Qt::SizeHorCursor);
    // Only the strip takes the mouse, and the line lies inside it, so the mask
    // clips nothing that is drawn.
    const QRegion taken = QRegion(toQRectF(*strip).toAlignedRect()).intersected(rect());
    // Qt treats an empty mask as none, which would take the mouse everywhere, so a strip outside
    // the widget switches mouse input off instead.
    if (taken.isEmpty())
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    else
        setMask(taken);
}

void TimelinePlayheadOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTimelinePlayhead(painter, tracker_, tokens_);
}

void TimelinePlayheadOverlayView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || tracker_.overlay().usesExternalInteraction) {
        event->ignore();
        return;
    }
    event->accept();
    // Kept in screen coordinates, so that moving or scrolling the view during the drag does not
    // distort the translation.
    dragStartGlobalX_ = event->globalPosition().x();
    // The drag begins with the press itself, before any movement.
    tracker_.dragChanged(0);
    updateInteraction();
    update();
}

void TimelinePlayheadOverlayView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragStartGlobalX_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    event->accept();
    tracker_.dragChanged(event->globalPosition().x() - *dragStartGlobalX_);
    updateInteraction();
    update();
}

void TimelinePlayheadOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragStartGlobalX_ || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    const double translation = event->globalPosition().x() - *dragStartGlobalX_;
    // Cleared before the tracker ends the drag, so the view already counts as idle during that
    // call; the translation has to be computed first.
    dragStartGlobalX_.reset();
    tracker_.dragEnded(translation);
    updateInteraction();
    update();
}

} // namespace cadenzio
