/*
 * Keeps up to three entries per track: the delta its clip is shown moved by, a fine flag that
 * lives as long as the drag, and a mark while it settles. changed writes the first two at every
 * step; ended clears the flag and either drops the delta or sends the new offset and starts
 * settling; finishSettling drops the delta last. The drawing helpers only read this state, and
 * offsetX and mediaScale take the result of previewDurationSeconds so that clips and scale agree.
 */
#include "ui/showtimeline/ClipOffsetDrag.hpp"

#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"
#include "ui/showtimeline/MarovendaTrackHeader.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

bool ClipOffsetDrag::canDrag(const TrackDefinition& track, const TrackAutomationDisplayState& display) {
    switch (track.kind) {
    case TrackKind::audioMono:
    case TrackKind::audioStereo:
    case TrackKind::midi:
    case TrackKind::video: break;
    default: return false;
    }
    return MarovendaTrackHeader::hasImportedMedia(track) && !display.showVolume && !display.showPan;
}

void ClipOffsetDrag::changed(const TrackDefinition& track, double translation, double width, double durationSeconds,
                             bool optionHeld) {
    if (!(width > 0)) return;
    // try_emplace leaves an existing entry alone, so pressing or releasing Option midway cannot
    // make the clip jump.
    const auto fine = fine_.try_emplace(track.id, optionHeld).first->second;
    const double factor = fine ? fineFactor : 1;
    // On a lane 800 points wide showing 200 s, 40 points to the right are 10 s, or 1 s when fine.
    double moved = factor * (translation / width * durationSeconds);
    // A clip grabbed again while it settles stops settling, so a finishSettling that falls due
    // during this drag returns early and leaves the delta in place.
    settling_.erase(track.id);
    // Never before the song's start; a drag past the end of the timeline is allowed.
    moved = std::max(moved, -track.mediaOffsetSeconds);
    deltas_[track.id] = moved;
}

void ClipOffsetDrag::ended(const TrackDefinition& track,
                           const std::function<void(const Uuid&, double)>& onSetTrackOffset) {
    const double moved = delta(track.id).value_or(0);
    fine_.erase(track.id);
    if (!(std::abs(moved) > smallestOffsetSeconds)) {
        deltas_.erase(track.id);
        return;
    }
    // Marked before the callback runs, so a host that calls finishSettling from inside it already
    // finds the entry.
    settling_.insert(track.id);
    if (onSetTrackOffset) onSetTrackOffset(track.id, std::max(track.mediaOffsetSeconds + moved, 0.0));
    // The posted call holds this, so the object must still exist when it runs.
    post_(settlingSeconds, [this, id = track.id] { finishSettling(id); });
}

void ClipOffsetDrag::finishSettling(const Uuid& trackID) {
    // The host and the posted call may both get here; the second finds no entry, so the change is
    // reported once.
    if (!settling_.erase(trackID)) return;
    deltas_.erase(trackID);
    changedSomething();
}

void ClipOffsetDrag::changedSomething() const {
    if (onChange_) onChange_();
}

std::optional<double> ClipOffsetDrag::delta(const Uuid& trackID) const {
    const auto found = deltas_.find(trackID);
    if (found == deltas_.end()) return std::nullopt;
    return found->second;
}

std::optional<bool> ClipOffsetDrag::isFine(const Uuid& trackID) const {
    const auto found = fine_.find(trackID);
    if (found == fine_.end()) return std::nullopt;
    return found->second;
}

std::optional<double>
ClipOffsetDrag::previewDurationSeconds(double songDurationSeconds,
                                       const std::unordered_map<Uuid, double>& mediaEndSeconds) const {
    if (deltas_.empty()) return std::nullopt;
    // With one clip settling while another is dragged, the dragged one counts.
    auto entry = deltas_.begin();
    // Only a running drag has a fine_ entry, which tells it apart from a settling clip.
    for (auto candidate = deltas_.begin(); candidate != deltas_.end(); ++candidate)
        if (fine_.contains(candidate->first)) entry = candidate;
    const auto& [movedTrack, moved] = *entry;
    // For a song of 180 s and a moved clip ending at 170 s, a delta of 20 s gives 190 s, while a
    // delta of 5 s leaves 180 s.
    double end = std::max(songDurationSeconds, 0.0);
    for (const auto& [trackID, mediaEnd] : mediaEndSeconds)
        end = std::max(end, trackID == movedTrack ? mediaEnd + moved : mediaEnd);
    if (!(end > 0)) return std::nullopt;
    return end;
}

double ClipOffsetDrag::offsetX(const Uuid& trackID, double width, std::optional<double> previewDurationSeconds,
                               double durationSeconds) const {
    const std::optional<double> moved = delta(trackID);
    if (!moved) return 0;
    const double scale = previewDurationSeconds.value_or(durationSeconds);
    return scale > 0 ? width * *moved / scale : 0;
}

double ClipOffsetDrag::mediaScale(double durationSeconds, std::optional<double> previewDurationSeconds) {
    return previewDurationSeconds ? durationSeconds / *previewDurationSeconds : 1;
}

double ClipOffsetDrag::settlingDelta(const Uuid& trackID) const {
    return isSettling(trackID) ? delta(trackID).value_or(0) : 0;
}

std::optional<double> ClipOffsetDrag::badgeSeconds(const TrackDefinition& track) const {
    double shown = track.mediaOffsetSeconds;
    // While settling, the stored offset may already contain the delta, and adding it would count
    // the move twice.
    if (!isSettling(track.id)) shown += delta(track.id).value_or(0);
    if (!(shown > smallestOffsetSeconds)) return std::nullopt;
    return shown;
}

std::string ClipOffsetDrag::badgeText(double seconds) { return format("+%.3f s", {seconds}); }

std::string ClipOffsetDrag::badgeHelp() { return L("The file starts later. Drag to move."); }

bool ClipOffsetDrag::offersReset(const TrackDefinition& track, const TrackAutomationDisplayState& display) {
    return track.mediaOffsetSeconds > smallestOffsetSeconds && canDrag(track, display);
}

std::string ClipOffsetDrag::emptyMediaHint(TrackKind kind) {
    switch (kind) {
    case TrackKind::audioMono:
    case TrackKind::audioStereo: return L("Drop an audio file (WAV, AIFF\u2026)");
    case TrackKind::midi: return L("Drop a MIDI file or click to write the events");
    case TrackKind::video: return L("Drop a video file (MOV, MP4\u2026)");
    default: return L("Empty track");
    }
}

} // namespace cadenzio
