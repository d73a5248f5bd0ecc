// The transparent mouse layer laid over one timeline lane: turns presses, drags
// and releases of the main button into playhead scrubs, trim drags and edits of
// the track's volume and pan points (LanePointerTracker does the work; this
// widget forwards Qt's events to it). It draws nothing. It takes presses only
// near the trim handles and the playhead, or anywhere while an automation lane
// is shown; elsewhere its mask lets them through to the views beneath it.
//
// The scrub and trim callbacks reach the caller on a later turn of the main
// loop, in order, from the update before their mouse event, even when the view
// has been replaced or destroyed by then; the automation callbacks run at once.
#pragma once

#include "ui/timeline/LanePointerTracker.hpp"
#include "ui/timeline/TimelineLaneMouseRouter.hpp"

#include <QWidget>

namespace cadenzio {

class TimelineLaneMouseView final : public QWidget {
    Q_OBJECT

public:
    explicit TimelineLaneMouseView(QWidget* parent = nullptr);

    /// Takes the caller's latest values and callbacks; a lane size with a width
    /// and a height frames the view at the parent's top-left corner.
    void setRouter(const TimelineLaneMouseRouter& router);

    const LanePointerTracker& tracker() const { return tracker_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void press(QMouseEvent* event, int clickCount);
    /// Hands the tracker the view's size, read afresh for every event (a hidden
    /// view is resized without a resize event).
    void syncBounds();
    void updateBoundsAndMask();

    LanePointerTracker tracker_;
    /// The lane size the view was last framed to, kept exact for the tracker
    /// while the view's whole-pixel size is that size rounded.
    std::optional<ViewSize> framedSize_;
};

} // namespace cadenzio
