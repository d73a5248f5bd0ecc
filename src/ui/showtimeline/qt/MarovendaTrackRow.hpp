// One track row of the show timeline: the track's 360 × 64 pt header beside its
// 64 pt lane, a 1 pt separator below, and the row tinted while the track is
// selected.
#pragma once

#include "core/model/TrackDefinition.hpp"

#include <QWidget>

namespace cadenzio {

class MarovendaTimelineView;
class MarovendaTrackHeaderView;
class MarovendaTrackLaneView;

class MarovendaTrackRow final : public QWidget {
    Q_OBJECT
public:
    MarovendaTrackRow(MarovendaTimelineView& view, const TrackDefinition& track);

    /// Takes the track's latest values and the view's.
    void setTrack(const TrackDefinition& track);
    /// Hands the moved playhead to what follows it.
    void playheadMoved(double from);
    const Uuid& trackID() const { return trackID_; }

    MarovendaTrackHeaderView* header() const { return header_; }
    MarovendaTrackLaneView* lane() const { return lane_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MarovendaTimelineView& view_;
    Uuid trackID_;
    MarovendaTrackHeaderView* header_;
    MarovendaTrackLaneView* lane_;
    bool selected_ = false;
};

} // namespace cadenzio
