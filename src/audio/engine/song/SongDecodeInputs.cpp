/*
 * Decides whether decoded media can be reused by comparing what went into two decodes, without
 * decoding or touching the disk. One comparison covers the song definitions, the other the file
 * states recorded in the two contexts.
 */
#include "audio/engine/song/SongDecodeInputs.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace cadenzio::SongDecodeInputs {
namespace {

bool hasClickTrack(const Song& song) {
    return std::any_of(song.tracks.begin(), song.tracks.end(),
                       [](const TrackDefinition& track) { return track.kind == TrackKind::click; });
}

/// The markers that change the click, in order, are the same.
bool sameClickChanges(const std::vector<SongMarker>& a, const std::vector<SongMarker>& b) {
    auto x = a.begin();
    auto y = b.begin();
    const auto nextChange = [](auto at, auto end) {
        return std::find_if(at, end, [](const SongMarker& marker) { return marker.isClickChange(); });
    };
    // Both lists are walked in step, skipping markers that do not change the click. One click
    // change against two therefore differs, while extra plain markers do not matter.
    for (;;) {
        x = nextChange(x, a.end());
        y = nextChange(y, b.end());
        if (x == a.end() || y == b.end()) return x == a.end() && y == b.end();
        if (!(*x == *y)) return false;
        ++x;
        ++y;
    }
}

bool tracksDecodeAlike(const TrackDefinition& x, const TrackDefinition& y) {
    if (x.id != y.id || x.kind != y.kind || x.mediaRelativePath != y.mediaRelativePath || x.click != y.click ||
        x.midiEvents != y.midiEvents)
        return false;
    // MIDI events are decoded with the track's offset added; audio is offset when it is mixed.
    if (x.kind == TrackKind::midi && x.mediaOffsetSeconds != y.mediaOffsetSeconds) return false;
    // A track without a file may get a placeholder tone, whose pitch its name gives.
    if (!x.mediaRelativePath && x.name != y.name) return false;
    return true;
}

} // namespace

bool songsDecodeAlike(const Song& a, const Song& b) {
    // Tracks are compared by position, so the same tracks in another order count as different.
    if (a.id != b.id || a.tracks.size() != b.tracks.size()) return false;
    for (std::size_t i = 0; i < a.tracks.size(); ++i)
        if (!tracksDecodeAlike(a.tracks[i], b.tracks[i])) return false;
    // Asking only one song for a click track is enough, as the kinds were found equal pair by pair
    // above.
    if (hasClickTrack(a) && (a.countInBars != b.countInBars || !sameClickChanges(a.markers, b.markers))) return false;
    return true;
}

MediaFilesNow mediaFilesNow(const SongDecodeContext& decoded, const SongDecodeContext& wanted) {
    // Equal sizes, together with finding each wanted path below, mean that both sides hold the
    // same paths.
    if (decoded.mediaFiles.size() != wanted.mediaFiles.size()) return MediaFilesNow::stale;
    const auto issue = [](const SongDecodeContext& context, const std::string& path) {
        const auto found = context.missingMediaIssues.find(path);
        return found == context.missingMediaIssues.end() ? std::nullopt : std::optional(found->second);
    };
    MediaFilesNow result = MediaFilesNow::same;
    for (const auto& [path, now] : wanted.mediaFiles) {
        const auto then = decoded.mediaFiles.find(path);
        if (then == decoded.mediaFiles.end()) return MediaFilesNow::stale;
        if (then->second && !now) continue;
        if (then->second && now && *then->second != *now) {
            // The loop goes on because a later path may still be stale, which outranks changed.
            result = MediaFilesNow::changed;
            continue;
        }
        // Only a file that was missing then and is there now still differs here.
        if (then->second != now) return MediaFilesNow::stale;
        if (!now && issue(decoded, path) != issue(wanted, path)) return MediaFilesNow::stale;
    }
    return result;
}

} // namespace cadenzio::SongDecodeInputs
