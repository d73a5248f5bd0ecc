/*
 * Turns the previews a drag has gathered into calls on the host's callbacks, and keeps the rename
 * and drop target in step with selection, song and hover. Both commits empty the stored preview
 * before they call out, so a callback that reads this state finds none left.
 */
#include "ui/showtimeline/MarovendaTimelineState.hpp"

#include <utility>

namespace cadenzio {

void MarovendaTimelineState::commitTrimPreview(
    const std::function<void(std::optional<double>, std::optional<double>)>& onTrimCommit,
    std::function<void()> onTrimInteractionEnded) {
    const std::optional<double> start = std::exchange(previewTrimStartSeconds_, std::nullopt);
    const std::optional<double> end = std::exchange(previewTrimEndSeconds_, std::nullopt);
    // A side that was not dragged goes out as nullopt: dragging only the end to 42 s reports
    // (nullopt, 42).
    if ((start || end) && onTrimCommit) onTrimCommit(start, end);
    if (onTrimInteractionEnded) post_(0, std::move(onTrimInteractionEnded));
}

std::optional<double> MarovendaTimelineState::previewMarkerTime(const Uuid& markerID) const {
    const auto found = previewMarkerTimes_.find(markerID);
    if (found == previewMarkerTimes_.end()) return std::nullopt;
    return found->second;
}

void MarovendaTimelineState::commitMarkerPreview(const std::function<void(const Uuid&, double)>& onMoveMarker) {
    // The loop runs over a local map, so a callback may set new previews without disturbing it.
    // The order of the markers is unspecified.
    const std::unordered_map<Uuid, double> taken = std::exchange(previewMarkerTimes_, {});
    if (!onMoveMarker) return;
    for (const auto& [markerID, seconds] : taken) onMoveMarker(markerID, seconds);
}

void MarovendaTimelineState::selectTrack(const Uuid& trackID, const std::function<void(const Uuid&)>& onSelectTrack) {
    editingTrackNameID_.reset();
    if (onSelectTrack) onSelectTrack(trackID);
}

void MarovendaTimelineState::showSong(const Uuid& songID) {
    // The first song shown, or the same one again, leaves a rename alone.
    if (shownSongID_ && *shownSongID_ != songID) editingTrackNameID_.reset();
    shownSongID_ = songID;
}

void MarovendaTimelineState::setDropTargeted(const Uuid& trackID, bool targeted) {
    if (targeted)
        dropTargetTrackID_ = trackID;
    else
        dropTargetTrackID_.reset();
}

} // namespace cadenzio
