// The waveforms of the loaded song's tracks as the timeline draws them: per track
// with audio, peak and RMS envelopes of 2000 columns placed where its clip sits
// on the song's timeline; per MIDI track, an activity envelope of 512 points.
// Envelopes are kept per track and computed again only when what they depend on
// changes (to the millisecond); the cache holds only the tracks of the latest
// song asked for. Not thread-safe: one thread (the main thread) uses it.
#pragma once

#include "audio/engine/media/WaveformCacheEntry.hpp"
#include "audio/engine/song/LoadedSong.hpp"

#include <cstdint>
#include <map>
#include <vector>

namespace cadenzio {

class TrackWaveformCache {
public:
    static constexpr std::int64_t audioColumns = 2000;
    static constexpr int midiPoints = 512;

    /// Track id → peak envelope on a timeline of `timelineSourceSeconds` (the
    /// song's timeline length), for every track with audio or MIDI events. Drops
    /// the cached envelopes of every other track.
    std::map<Uuid, std::vector<float>> peaks(const LoadedSong& song, double timelineSourceSeconds);

    /// Track id → the RMS envelope cached by the last `peaks` call, for the tracks
    /// with audio that have one. Computes nothing: ask for the peaks first.
    std::map<Uuid, std::vector<float>> rms(const LoadedSong& song) const;

    const std::map<Uuid, WaveformCacheEntry>& entries() const { return entries_; }
    /// How many envelopes were computed rather than taken from the cache.
    std::int64_t computedEnvelopes() const { return computedEnvelopes_; }

private:
    const WaveformCacheEntry& midiEntry(const LoadedTrackMedia& entry, const LoadedSong& song,
                                        double timelineSourceSeconds);
    const WaveformCacheEntry& audioEntry(const LoadedTrackMedia& entry, const LoadedSong& song,
                                         double timelineSourceSeconds);
    /// The cached entry of the track when its signature matches, else a new one from `compute`.
    template <class Compute>
    const WaveformCacheEntry& entryFor(const Uuid& trackID, std::int64_t signature, Compute compute);

    std::map<Uuid, WaveformCacheEntry> entries_;
    std::int64_t computedEnvelopes_ = 0;
};

} // namespace cadenzio
