// The playhead of a song timeline as a widget laid over its lanes: a thin line
// at the playing position and, unless another view does the mouse work, a
// 16 pt strip around it that the operator drags to scrub (PlayheadOverlayTracker
// does the work). Every other click reaches the views beneath. The scrub events
// are sent at once, from inside the mouse event.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/PlayheadOverlayTracker.hpp"
#include "ui/timeline/TimelinePlayheadOverlay.hpp"

#include <QWidget>

namespace cadenzio {

class TimelinePlayheadOverlayView final : public QWidget {
    Q_OBJECT

public:
    explicit TimelinePlayheadOverlayView(QWidget* parent = nullptr);

    /// Takes the host's latest values and callback and sizes the view to the timeline.
    void setOverlay(const TimelinePlayheadOverlay& overlay);
    void setTokens(const DesignTokens& tokens);

    const PlayheadOverlayTracker& tracker() const { return tracker_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateInteraction();

    PlayheadOverlayTracker tracker_;
    DesignTokens tokens_;
    /// The pointer's x on screen at the press that started the drag.
    std::optional<double> dragStartGlobalX_;
};

} // namespace cadenzio
