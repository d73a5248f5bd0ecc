// What the show timeline draws over everything else: the trim shading and the
// playhead line across the ruler and all rows of the lane area, and the view's
// rounded border. It takes no mouse input. A moved playhead repaints only the
// strips where the line was and where it is now.
#pragma once

#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/PlayheadOverlayTracker.hpp"
#include "ui/timeline/TimelinePlayheadOverlay.hpp"

#include <QWidget>

#include <optional>

namespace cadenzio {

class MarovendaTimelineOverlayView final : public QWidget {
    Q_OBJECT
public:
    explicit MarovendaTimelineOverlayView(QWidget* parent = nullptr);

    /// The overlays of the lane area, whose left edge stands `laneLeft` points from the view's.
    void setOverlays(std::optional<TimelineTrimMarkersOverlay> trim, TimelinePlayheadOverlay playhead, double laneLeft);
    void setTokens(const DesignTokens& tokens);

    const std::optional<TimelineTrimMarkersOverlay>& trim() const { return trim_; }
    const PlayheadOverlayTracker& playhead() const { return playhead_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Where the playhead line is drawn, in the view's coordinates, with a pixel to spare.
    QRect playheadStrip() const;

    std::optional<TimelineTrimMarkersOverlay> trim_;
    PlayheadOverlayTracker playhead_;
    double laneLeft_ = 0;
    bool shown_ = false;
    DesignTokens tokens_;
};

} // namespace cadenzio
