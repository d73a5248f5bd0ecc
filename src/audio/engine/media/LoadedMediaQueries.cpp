/*
 * Walks the media entries of a loaded song once per question and builds the answer afresh, keeping
 * nothing between calls. Where several entries share a track, the last one decides in both maps.
 */
#include "audio/engine/media/LoadedMediaQueries.hpp"

#include "core/foundation/HashCombine.hpp"

namespace cadenzio::LoadedMediaQueries {

std::int64_t loadedMediaSignature(const LoadedSong& song) {
    std::size_t seed = 0;
    for (const LoadedTrackMedia& entry : song.media()) {
        // Counts samples over all channels, so 100 stereo frames count as 200.
        const std::size_t samples = entry.pcm ? entry.pcm->interleavedSamples().size() : 0;
        mixHash(seed, hashValues(entry.trackID, samples, entry.midiEvents.size()));
    }
    return static_cast<std::int64_t>(seed);
}

std::map<Uuid, double> trackMediaEndSeconds(const LoadedSong& song, double playbackRate) {
    std::map<Uuid, double> ends;
    for (const LoadedTrackMedia& entry : song.media()) {
        if (entry.pcm && playbackRate > 0) {
            const auto offset = song.offsetSecondsByTrackID().find(entry.trackID);
            // For example, 441000 frames at a rate of 44100 last 10 s; with an offset of 2 s the
            // track ends at 12.
            ends.insert_or_assign(entry.trackID,
                                  static_cast<double>(entry.pcm->frames()) / playbackRate +
                                      (offset != song.offsetSecondsByTrackID().end() ? offset->second : 0));
        } else if (!entry.midiEvents.empty()) {
            // The time of the last event in the list is taken as it stands, without the track's
            // offset.
            ends.insert_or_assign(entry.trackID, entry.midiEvents.back().timeSeconds);
        }
    }
    // Runs after the media loop so that a video's known duration replaces an end found there; a
    // missing or zero duration leaves that end in place.
    for (const TrackDefinition& track : song.song().tracks)
        if (track.kind == TrackKind::video && track.mediaDurationSeconds && *track.mediaDurationSeconds > 0)
            ends.insert_or_assign(track.id, *track.mediaDurationSeconds + track.mediaOffsetSeconds);
    return ends;
}

std::map<Uuid, MIDIContentSummary> trackMIDIContentSummaries(const LoadedSong& song) {
    std::map<Uuid, MIDIContentSummary> summaries;
    for (const LoadedTrackMedia& entry : song.media())
        if (!entry.midiEvents.empty())
            summaries.insert_or_assign(entry.trackID, MIDIContentSummary::analyze(entry.midiEvents));
    return summaries;
}

} // namespace cadenzio::LoadedMediaQueries
