// The show timeline's own transient state, without any widget: the trim and
// marker previews of a drag on the ruler or a lane, the track whose name is
// being edited in place and the lane a dragged file hovers over. Drags are
// previews: they are shown from here while the pointer moves and reported once,
// when the drag ends; the host's new values then replace them. The state lasts as
// long as the view; new inputs do not reset it, except that another song ends a
// rename.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "ui/controls/MainQueuePost.hpp"

#include <functional>
#include <optional>
#include <unordered_map>

namespace cadenzio {

class MarovendaTimelineState {
public:
    /// Posts the end of a trim interaction to a later turn of the main loop.
    explicit MarovendaTimelineState(MainQueuePost post) : post_(std::move(post)) {}

    const std::optional<double>& previewTrimStartSeconds() const { return previewTrimStartSeconds_; }
    const std::optional<double>& previewTrimEndSeconds() const { return previewTrimEndSeconds_; }
    void setPreviewTrimStartSeconds(double seconds) { previewTrimStartSeconds_ = seconds; }
    void setPreviewTrimEndSeconds(double seconds) { previewTrimEndSeconds_ = seconds; }

    /// Clears both trim previews; when either was set, reports them (none for a
    /// side not dragged) through `onTrimCommit`. Posts `onTrimInteractionEnded`
    /// in any case.
    void commitTrimPreview(const std::function<void(std::optional<double>, std::optional<double>)>& onTrimCommit,
                           std::function<void()> onTrimInteractionEnded);

    const std::unordered_map<Uuid, double>& previewMarkerTimes() const { return previewMarkerTimes_; }
    /// The marker's previewed time, if it is being dragged.
    std::optional<double> previewMarkerTime(const Uuid& markerID) const;
    void setPreviewMarkerTime(const Uuid& markerID, double seconds) { previewMarkerTimes_[markerID] = seconds; }
    /// Empties the marker previews and reports each of them through `onMoveMarker`.
    void commitMarkerPreview(const std::function<void(const Uuid&, double)>& onMoveMarker);

    const std::optional<Uuid>& editingTrackNameID() const { return editingTrackNameID_; }
    void setEditingTrackNameID(std::optional<Uuid> trackID) { editingTrackNameID_ = trackID; }
    /// Ends a rename in progress, then reports the selection.
    void selectTrack(const Uuid& trackID, const std::function<void(const Uuid&)>& onSelectTrack);
    /// The song shown now: a song other than the last one shown ends a rename.
    void showSong(const Uuid& songID);

    const std::optional<Uuid>& dropTargetTrackID() const { return dropTargetTrackID_; }
    /// A dragged file entered (true) or left (false) the track's lane; leaving
    /// any lane clears the target, whichever lane it names.
    void setDropTargeted(const Uuid& trackID, bool targeted);

private:
    MainQueuePost post_;
    std::optional<double> previewTrimStartSeconds_;
    std::optional<double> previewTrimEndSeconds_;
    std::unordered_map<Uuid, double> previewMarkerTimes_;
    std::optional<Uuid> editingTrackNameID_;
    std::optional<Uuid> dropTargetTrackID_;
    std::optional<Uuid> shownSongID_;
};

} // namespace cadenzio
