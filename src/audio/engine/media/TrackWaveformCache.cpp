/*
 * Computes the tracks' envelopes and keeps them under a signature of their inputs. `peaks` drives
 * the work: it sends each media entry to audioEntry or midiEntry, which hash the inputs and let
 * entryFor return the cached entry or compute a new one. An audio computation yields peaks and RMS
 * together, which is why `rms` can merely read what the last `peaks` call left behind.
 */
#include "audio/engine/media/TrackWaveformCache.hpp"

#include "audio/midi/MIDIPreview.hpp"
#include "audio/waveform/WaveformPreview.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/foundation/HashCombine.hpp"
#include "core/model/ClampRules.hpp"

namespace cadenzio {
namespace {

// Seconds in whole milliseconds, the resolution of the signatures.
std::int64_t milliseconds(double seconds) { return saturatedInt64(seconds * 1000); }

} // namespace

// `compute` runs only on a miss, and its result replaces the track's former entry, so a track has
// one entry at most. The reference returned points into the map and holds until that entry is
// erased; callers copy from it at once.
template <class Compute>
const WaveformCacheEntry& TrackWaveformCache::entryFor(const Uuid& trackID, std::int64_t signature, Compute compute) {
    auto cached = entries_.find(trackID);
    // The entry computed must carry this same signature, or it would be computed again on every
    // call.
    if (cached != entries_.end() && cached->second.signature == signature) return cached->second;
    ++computedEnvelopes_;
    return entries_.insert_or_assign(trackID, compute()).first->second;
}

const WaveformCacheEntry& TrackWaveformCache::midiEntry(const LoadedTrackMedia& entry, const LoadedSong& song,
                                                        double timelineSourceSeconds) {
    // Must not be empty, since the first and last events are read below; `peaks` checks this
    // before calling.
    const std::vector<ScheduledMIDIEvent>& events = entry.midiEvents;
    // The longest of the three wins, so no late event falls off the end: with a 180 s timeline, a
    // last event at 200 s and a song of 190 s, the envelope spans 200 s.
    const double duration =
        greaterOf(greaterOf(timelineSourceSeconds, events.back().timeSeconds), song.song().durationSeconds);
    const auto signature =
        static_cast<std::int64_t>(hashValues(events.size(), milliseconds(events.front().timeSeconds),
                                             milliseconds(events.back().timeSeconds), milliseconds(duration)));
    return entryFor(entry.trackID, signature, [&] {
        return WaveformCacheEntry{signature, MIDIPreview::activityPeaks(events, duration, midiPoints), {}};
    });
}

const WaveformCacheEntry& TrackWaveformCache::audioEntry(const LoadedTrackMedia& entry, const LoadedSong& song,
                                                         double timelineSourceSeconds) {
    const PCMBuffer& buffer = *entry.pcm;
    const auto offsetFound = song.offsetSecondsByTrackID().find(entry.trackID);
    const double offset = offsetFound != song.offsetSecondsByTrackID().end() ? offsetFound->second : 0;
    // At least a millisecond, so that the clip is never placed on a timeline of zero or negative
    // length.
    const double timeline = greaterOf(0.001, timelineSourceSeconds);
    const auto signature = static_cast<std::int64_t>(hashValues(
        buffer.interleavedSamples().size(), buffer.channelCount(), milliseconds(offset), milliseconds(timeline)));
    // The clip is first reduced to columns over its own length, then those columns are placed on
    // the timeline by its length and offset.
    return entryFor(entry.trackID, signature, [&] {
        const WaveformEnvelope clip =
            WaveformPreview::makeEnvelope(buffer.interleavedSamples(), buffer.channelCount(), audioColumns);
        // A sample rate below 1 counts as 1, which avoids dividing by zero. 96000 frames at 48000
        // give 2 s.
        const double clipSeconds = static_cast<double>(buffer.frames()) / greaterOf(1, buffer.sampleRate());
        return WaveformCacheEntry{
            signature, WaveformPreview::placedOnTimeline(clip.peaks, clipSeconds, offset, timeline, audioColumns),
            WaveformPreview::placedRMSOnTimeline(clip.rms, clipSeconds, offset, timeline, audioColumns)};
    });
}

std::map<Uuid, std::vector<float>> TrackWaveformCache::peaks(const LoadedSong& song, double timelineSourceSeconds) {
    std::map<Uuid, std::vector<float>> result;
    for (const LoadedTrackMedia& entry : song.media()) {
        if (entry.pcm)
            result.insert_or_assign(entry.trackID, audioEntry(entry, song, timelineSourceSeconds).peaks);
        else if (!entry.midiEvents.empty())
            result.insert_or_assign(entry.trackID, midiEntry(entry, song, timelineSourceSeconds).peaks);
    }
    // The result now names every track that has an envelope, so whatever else is cached belongs to
    // a track that is gone or has lost its media.
    std::erase_if(entries_, [&](const auto& cached) { return !result.contains(cached.first); });
    return result;
}

std::map<Uuid, std::vector<float>> TrackWaveformCache::rms(const LoadedSong& song) const {
    std::map<Uuid, std::vector<float>> result;
    for (const LoadedTrackMedia& entry : song.media()) {
        if (!entry.pcm) continue;
        const auto cached = entries_.find(entry.trackID);
        // A track not yet cached, or one cached from MIDI, has no RMS envelope and is left out
        // rather than reported as empty.
        if (cached != entries_.end() && !cached->second.rms.empty())
            result.insert_or_assign(entry.trackID, cached->second.rms);
    }
    return result;
}

} // namespace cadenzio
