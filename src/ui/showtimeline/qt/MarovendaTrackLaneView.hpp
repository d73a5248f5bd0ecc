// The lane of one track of the show timeline: the shade, the track's main layer
// (waveform or MIDI activity, timecode strip, film strip or its placeholder, the
// hint of an empty lane, or the click grid with its alignment drag), hidden
// outside the displayed trim, and over it the issue badge, the media caption, the
// offset badge and the outline of a drop target. With imported media in the song
// the automation curves lie on top, and the lane's mouse layer (LanePointerTracker:
// scrub, trims, automation points) takes the presses it claims; every other press
// is the lane's own. A drag of the lane moves its clip, or aligns a click grid; a
// click selects the track; a file dropped on it is handed to the host.
#pragma once

#include "core/model/TrackDefinition.hpp"
#include "ui/showtimeline/ClickLaneGrid.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"
#include "ui/timeline/LanePointerTracker.hpp"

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
    /// The mouse layer: present while the song has imported media.
    const LanePointerTracker* mouseRouter() const { return routerActive_ ? &tracker_ : nullptr; }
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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum class Gesture { none, pending, clipDrag, clickAlign, router };

    void refreshChildren();
    void refreshSpinner();
    /// How far the placeholder's indicator has turned, 0 to 1, by the view clock.
    double spinnerPhase() const;
    bool showsAlignLayer() const;
    double timecodeProgress() const;
    void press(QMouseEvent* event, int clickCount);
    void paintMainLayer(QPainter& painter);
    void paintMedia(QPainter& painter);
    void paintTimecode(QPainter& painter);
    void paintVideo(QPainter& painter);
    void paintClick(QPainter& painter);
    void paintBadges(QPainter& painter);
    /// The offset badge, kept left of where the displayed trim ends.
    MarovendaTrackLane::LaneLabel offsetBadge(double offsetSeconds) const;
    /// The lane's media drawn whole, made when what it shows changed; the masks
    /// cut it when it is laid down.
    const QImage& mediaImage(const std::vector<float>& peaks, const std::vector<float>& rms, bool isMIDI,
                             RgbaColor color, double scale, double shift);
    /// A click lane's reference waveform, audition loop band and grid lines, made
    /// when what they show changed.
    const QImage& clickImage(const std::vector<float>& peaks, const std::vector<float>& rms, RgbaColor color,
                             const std::optional<QRectF>& band);
    /// The rendered timecode strips (dimmed, undimmed) for the lane's size, made when needed.
    const std::pair<QImage, QImage>& timecodeImages();
    /// The rendered film strips (dimmed, undimmed) of a strip `stripWidth` wide, made when needed.
    const std::pair<QImage, QImage>& filmstripImages(double stripWidth);

    MarovendaTimelineView& view_;
    TrackDefinition track_;
    MarovendaTrackLane::MainLayer layer_ = MarovendaTrackLane::MainLayer::none;
    std::optional<ClickLaneGrid> clickGrid_;
    LanePointerTracker tracker_;
    bool routerActive_ = false;
    TrackAutomationLaneEditorView* editor_;
    WaveformMediaCaptionOverlayView* caption_;
    MediaDropTarget* drop_;

    Gesture gesture_ = Gesture::none;
    QPointF pressedAt_;

    /// What the media image or the click image was drawn for.
    struct LayerKey {
        std::vector<float> peaks;
        std::vector<float> rms;
        bool isMIDI = false;
        QSize size;
        RgbaColor color;
        double scale = 1;
        double shift = 0;
        std::optional<QRectF> band;
        std::vector<ClickLaneGrid::Line> gridLines;
        RgbaColor teal;
        friend bool operator==(const LayerKey&, const LayerKey&) = default;
    };
    std::optional<LayerKey> layerKey_;
    QImage layerImage_;
    /// The timecode strips and what they were drawn for.
    std::pair<QImage, QImage> timecodeImages_;
    std::vector<double> timecodeKey_;
    std::pair<QImage, QImage> filmstripImages_;
    std::vector<std::int64_t> filmstripKey_;

    /// Repaints the placeholder's indicator while it shows.
    QTimer spinner_;
    /// When the indicator began to turn, on the view clock.
    double spinnerStartedAt_ = 0;
    /// Where the placeholder with the indicator lies.
    QRect spinnerRect_;
};

} // namespace cadenzio
