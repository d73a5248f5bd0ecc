// The show edition's timeline of one song: a ruler row (add-track and import
// buttons beside a ruler with time labels, bar numbers, marker flags and trim
// tabs) above a vertically scrolling list of track rows, each a 360 pt header
// beside a lane that shows the track's media over the whole song; the trim
// shading and the playhead lie over all of it. There is no zoom: the song's
// timeline always spans the lanes' width. The view keeps only transient state
// (the previews of drags, the name being edited, the lane a dragged file hovers
// over) and reports every action of the operator through the host's callbacks;
// the host applies it and hands the view new values.
#pragma once

#include "ui/controls/ControlModifiers.hpp"
#include "ui/controls/MainQueuePost.hpp"
#include "ui/showtimeline/ClickAlignDrag.hpp"
#include "ui/showtimeline/ClipOffsetDrag.hpp"
#include "ui/showtimeline/MarovendaTimelineState.hpp"
#include "ui/showtimeline/MarovendaTimelineTimes.hpp"
#include "ui/showtimeline/qt/MarovendaTimeline.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/DropItemProvider.hpp"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace cadenzio {

class MarovendaRulerRow;
class MarovendaTimelineOverlayView;
class MarovendaTrackRow;
class TrackTimelineScrollView;

class MarovendaTimelineView final : public QWidget {
    Q_OBJECT
public:
    explicit MarovendaTimelineView(QWidget* parent = nullptr);
    ~MarovendaTimelineView() override;

    /// Takes the host's latest values and callbacks. Values that differ from the
    /// last ones only in the playhead are taken as a playhead move.
    void setTimeline(MarovendaTimeline timeline);
    /// Moves the playhead alone: what the host calls while the song plays. Only
    /// what follows the playhead is redrawn.
    void setPlayheadSeconds(double seconds);
    void setTokens(const DesignTokens& tokens);

    const MarovendaTimeline& timeline() const { return timeline_; }
    const DesignTokens& tokens() const { return tokens_; }
    /// The shared times, with the trim previews of a running drag.
    const MarovendaTimelineTimes& times() const { return times_; }
    /// The lanes' width: what the header column and the rows' scroller leave.
    double laneWidth() const;
    /// The scale the lanes draw their media on while a clip is shown moved.
    const std::optional<double>& clipPreviewDurationSeconds() const { return clipPreviewDuration_; }

    const MarovendaTimelineState& state() const { return state_; }
    const ClickAlignDrag& clickAlign() const { return clickAlign_; }
    const ClipOffsetDrag& clipDrag() const { return clipDrag_; }

    MarovendaRulerRow* rulerRow() const { return rulerRow_; }
    TrackTimelineScrollView* trackList() const { return trackList_; }
    MarovendaTimelineOverlayView* overlay() const { return overlay_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    MarovendaTrackRow* row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    MarovendaTrackRow* row(const Uuid& trackID) const;
    /// The placeholder row of a song without tracks; null while the song has tracks.
    QWidget* emptyWorkspace() const { return emptyWorkspace_; }

    /// A host callback for reports that arrive on a later turn: the host's latest
    /// one while the view lives, the one it has now once the view is gone.
    template <class... Args>
    std::function<void(Args...)> hostCallback(std::function<void(Args...)> MarovendaTimeline::*member) {
        return [view = QPointer<MarovendaTimelineView>(this), member, now = timeline_.*member](Args... args) {
            const std::function<void(Args...)>& callback = view ? view->timeline().*member : now;
            if (callback) callback(args...);
        };
    }

    // What the ruler, the headers and the lanes report.
    /// Ends a rename in progress and reports the selection.
    void selectTrack(const Uuid& trackID);
    void setEditingTrackName(const Uuid& trackID, bool editing);
    void previewTrimStart(double seconds);
    void previewTrimEnd(double seconds);
    void commitTrimPreview();
    void previewMarker(const Uuid& markerID, double seconds);
    void commitMarkerPreview();
    void setDropTargeted(const Uuid& trackID, bool targeted);
    bool dropOnLane(const std::vector<DropItemProvider>& providers, const Uuid& trackID);
    void clickAlignChanged(const TrackDefinition& track, double startX, double translation, ControlModifiers modifiers);
    void clickAlignEnded(const TrackDefinition& track);
    void clipDragChanged(const TrackDefinition& track, double translation, bool optionHeld);
    void clipDragEnded(const TrackDefinition& track);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool onlyPlayheadDiffers(const MarovendaTimeline& next) const;
    /// The width the rows' scroller takes while the rows do not fit.
    int scrollerWidth() const;
    void refreshTimes();
    /// Rebuilds the rows when the song's tracks (or their kinds) changed; whether it did.
    bool rebuildRowsIfNeeded();
    void refreshAll();
    /// After a change of the view's own state: everything that shows it.
    void refreshPreviews();
    void refreshOverlay();
    /// The track's lane, with the track as the view has it now.
    void refreshLane(const Uuid& trackID);
    void layOut();
    QWidget* makeRows();

    MarovendaTimeline timeline_;
    DesignTokens tokens_;
    MarovendaTimelineState state_;
    ClickAlignDrag clickAlign_;
    ClipOffsetDrag clipDrag_;
    MarovendaTimelineTimes times_;
    std::optional<double> clipPreviewDuration_;
    MarovendaRulerRow* rulerRow_;
    TrackTimelineScrollView* trackList_;
    MarovendaTimelineOverlayView* overlay_;
    std::vector<MarovendaTrackRow*> rows_;
    QWidget* emptyWorkspace_ = nullptr;
    /// The tracks the rows were built for, with their kinds; none before the first build.
    std::optional<std::vector<std::pair<Uuid, TrackKind>>> builtFor_;
    /// The display state of each track as the rows last showed it.
    std::vector<TrackAutomationDisplayState> shownAutomation_;
};

} // namespace cadenzio
