/*
 * Keeps the latest overlay and tokens and hands both to the marker painter on each paint. A setter
 * schedules a repaint only when its value differs from the one held.
 */
#include "ui/lanes/qt/TimelineTrimMarkersOverlayView.hpp"

#include "ui/lanes/qt/TimelineTrimMarkersPainter.hpp"

#include <QPainter>

namespace cadenzio {

TimelineTrimMarkersOverlayView::TimelineTrimMarkersOverlayView(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TimelineTrimMarkersOverlayView::setOverlay(const TimelineTrimMarkersOverlay& overlay) {
    if (overlay == overlay_) return;
    overlay_ = overlay;
    update();
}

void TimelineTrimMarkersOverlayView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    update();
}

void TimelineTrimMarkersOverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTimelineTrimMarkers(painter, overlay_, tokens_);
}

} // namespace cadenzio
