/*
 * Records the identity of each file a song's decode would read, keyed by media path, for later
 * comparison.
 */
#include "audio/engine/song/SongMediaFiles.hpp"

#include "core/io/SafeRelativePath.hpp"

namespace cadenzio::SongMediaFiles {

Standing of(const Song& song, const std::optional<std::filesystem::path>& mediaBase) {
    Standing files;
    if (!mediaBase) return files;
    for (const TrackDefinition& track : song.tracks) {
        if (!track.hasMedia() || (track.kind == TrackKind::midi && track.midiEvents)) continue;
        const std::optional<std::filesystem::path> file = SafeRelativePath::join(*mediaBase, *track.mediaRelativePath);
        // For tracks that share a path, emplace keeps the first entry. A path that join rejects is
        // recorded as none.
        files.emplace(*track.mediaRelativePath, file ? FileIdentity::of(*file) : std::nullopt);
    }
    return files;
}

} // namespace cadenzio::SongMediaFiles
