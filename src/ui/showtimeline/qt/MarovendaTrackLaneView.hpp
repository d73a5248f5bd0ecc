// The lane of one track of the show timeline: the shade, the track's main layer
// (waveform or MIDI activity, timecode strip, film strip or its placeholder, the
// hint of an empty lane, or the click grid with its alignment drag), hidden
// outside the displayed trim, and over it the issue badge, the media caption, the
// offset badge and the outline of a drop target. With imported media in the song
// the lane's mouse layer (scrub, trims, automation points) and the automation
// curves lie on top. A drag of the lane moves its clip, or aligns a click grid; a
// click selects the track; a file dropped on it is handed to the host.
#pragma once

#include "core/model/TrackDefinition.hpp"
#include "ui/showtimeline/ClickLaneGrid.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace cadenzio {

class MarovendaTimelineView;
class MediaDropTarget;
class TimelineLaneMouseView;
class TrackAutomationLaneEditorView;
class WaveformMediaCaptionOverlayView;

class MarovendaTrackLaneView final : public QWidget {
    Q_OBJECT
public:
    MarovendaTrackLaneView(MarovendaTimelineView& view, const TrackDefinition& track, QWidget* parent);

    /// Takes the track's latest values and the view's.
    void setTrack(const TrackDefinition& track);
    /// Redraws what follows the playhead (the timecode's played part) and moves the mouse layer's playhead.
    void playheadMoved(double from);

    const TrackDefinition& track() const { return track_; }
    MarovendaTrackLane::MainLayer mainLayer() const { return layer_; }
    /// The grid drawn on a click lane, the drag's preview while it runs.
    const std::optional<ClickLaneGrid>& clickGrid() const { return clickGrid_; }
    TimelineLaneMouseView* mouseRouter() const { return router_; }
    TrackAutomationLaneEditorView* automationEditor() const { return editor_; }
    WaveformMediaCaptionOverlayView* caption() const { return caption_; }
    MediaDropTarget* dropTarget() const { return drop_; }
    /// The help shown with the pointer at rest there, or empty.
    QString toolTipAt(QPointF point) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Gesture { none, pending, clipDrag, clickAlign };

    void refreshChildren();
    void refreshSpinner();
    bool showsAlignLayer() const;
    double timecodeProgress() const;
    void paintMedia(QPainter& painter, const QRect& dirty);
    void paintTimecode(QPainter& painter);
    void paintVideo(QPainter& painter);
    void paintClick(QPainter& painter, const QRect& dirty);
    void paintBadges(QPainter& painter);
    /// The rendered timecode strips (dimmed, undimmed) for the lane's size, made when needed.
    const std::pair<QImage, QImage>& timecodeImages();
    /// The rendered film strips (dimmed, undimmed) of a strip `stripWidth` wide, made when needed.
    const std::pair<QImage, QImage>& filmstripImages(double stripWidth);

    MarovendaTimelineView& view_;
    TrackDefinition track_;
    MarovendaTrackLane::MainLayer layer_ = MarovendaTrackLane::MainLayer::none;
    std::optional<ClickLaneGrid> clickGrid_;
    TimelineLaneMouseView* router_;
    TrackAutomationLaneEditorView* editor_;
    WaveformMediaCaptionOverlayView* caption_;
    MediaDropTarget* drop_;

    Gesture gesture_ = Gesture::none;
    QPointF pressedAt_;

    /// The timecode strips and what they were drawn for.
    std::pair<QImage, QImage> timecodeImages_;
    std::vector<double> timecodeKey_;
    std::pair<QImage, QImage> filmstripImages_;
    std::vector<std::int64_t> filmstripKey_;

    /// Turns the placeholder's indicator while it shows.
    QTimer spinner_;
    double spinnerPhase_ = 0;
};

} // namespace cadenzio
