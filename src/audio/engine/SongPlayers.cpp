/*
 * Builds the MIDI schedulers and MTC generators of a song, keyed by track id, and passes seeks,
 * silence, start, stop and sync on to them. Schedulers are made only in the constructor; a later
 * edit changes no more than their destination. Generators follow the edited song instead:
 * configureMTC serves both the constructor and reconfigure, adding and dropping them as MTC tracks
 * come and go.
 */
#include "audio/engine/SongPlayers.hpp"

#include "audio/midi/MIDIOutput.hpp"
#include "core/model/FirstWithID.hpp"

#include <algorithm>
#include <set>

namespace cadenzio {
namespace {

// The view borrows the track's own text, so it must be used while the track is alive and
// unchanged.
std::optional<std::string_view> destinationText(const TrackDefinition& track) {
    if (!track.midiDestinationID) return std::nullopt;
    return std::string_view(*track.midiDestinationID);
}

/// The MIDI track that plays the entry's messages; null when it has none or is no MIDI track.
const TrackDefinition* scheduledTrack(const LoadedSong& song, const LoadedTrackMedia& entry) {
    if (entry.midiEvents.empty()) return nullptr;
    const TrackDefinition* track = firstWithID(song.song().tracks, entry.trackID);
    return track && track->kind == TrackKind::midi ? track : nullptr;
}

} // namespace

bool SongPlayers::sendsMIDI(const LoadedSong& song) {
    const auto& tracks = song.song().tracks;
    // Asks the same question of each entry as the constructor does, so the answer is true exactly
    // when the constructor would build a scheduler or a generator.
    return std::any_of(song.media().begin(), song.media().end(),
                       [&](const LoadedTrackMedia& entry) { return scheduledTrack(song, entry) != nullptr; }) ||
           std::any_of(tracks.begin(), tracks.end(),
                       [](const TrackDefinition& track) { return track.kind == TrackKind::timecodeMTC; });
}

SongPlayers::SongPlayers(const LoadedSong& song, MIDIOutput* output, const DestinationLookup& lookup)
    : output_(output) {
    for (const auto& entry : song.media()) {
        const TrackDefinition* track = scheduledTrack(song, entry);
        if (!track) continue;
        auto scheduler = std::make_unique<MIDIScheduler>(output);
        scheduler->loadEvents(entry.midiEvents);
        scheduler->setDestinationID(destinationText(*track));
        // A second entry for the same track replaces the scheduler of the first, so the last one
        // in media order plays.
        midiSchedulersByTrackID_[entry.trackID] = std::move(scheduler);
    }
    configureMTC(song.song(), lookup);
}

void SongPlayers::reconfigure(const Song& song, const DestinationLookup& lookup, MIDIOutput* output) {
    // An output already held is kept, whatever is passed. This comes before configureMTC, which
    // hands output_ to the generators it makes.
    if (!output_) output_ = output;
    syncMIDIDestinations(song);
    configureMTC(song, lookup);
}

void SongPlayers::syncMIDIDestinations(const Song& song) {
    for (const auto& track : song.tracks) {
        if (track.kind != TrackKind::midi) continue;
        // A MIDI track without messages at construction has no scheduler and is passed over.
        if (MIDIScheduler* found = scheduler(track.id)) found->setDestinationID(destinationText(track));
    }
}

void SongPlayers::configureMTC(const Song& song, const DestinationLookup& lookup) {
    std::set<Uuid> mtcTracks;
    for (const auto& track : song.tracks)
        if (track.kind == TrackKind::timecodeMTC) mtcTracks.insert(track.id);
    // Also drops the generator of a track that is still in the song but is no longer an MTC track.
    std::erase_if(mtcGeneratorsByTrackID_, [&](const auto& entry) { return !mtcTracks.contains(entry.first); });
    for (const auto& track : song.tracks) {
        if (track.kind != TrackKind::timecodeMTC) continue;
        // For a new track this inserts a null pointer, filled on the next line; resetMTCSync
        // relies on the map holding no null. A generator that is already there is reused.
        auto& generator = mtcGeneratorsByTrackID_[track.id];
        if (!generator) generator = std::make_unique<MTCGenerator>(output_);
        generator->configure(track.timecodeFrameRate.value_or(TimecodeFrameRate::fps25),
                             track.timecodeStartOffsetSeconds);
        // The lookup may be an empty function, which must not be called; the endpoint is then 0,
        // as for a track without a destination.
        generator->setDestinationEndpoint(track.midiDestinationID && lookup ? lookup(*track.midiDestinationID) : 0);
    }
}

MIDIScheduler* SongPlayers::scheduler(const Uuid& trackID) const {
    const auto found = midiSchedulersByTrackID_.find(trackID);
    return found == midiSchedulersByTrackID_.end() ? nullptr : found->second.get();
}

MTCGenerator* SongPlayers::mtcGenerator(const Uuid& trackID) const {
    const auto found = mtcGeneratorsByTrackID_.find(trackID);
    return found == mtcGeneratorsByTrackID_.end() ? nullptr : found->second.get();
}

void SongPlayers::seekMIDI(double seconds) {
    for (auto& [trackID, scheduler] : midiSchedulersByTrackID_) scheduler->seek(seconds, true);
}

void SongPlayers::silenceMIDI(bool panic) {
    for (auto& [trackID, scheduler] : midiSchedulersByTrackID_) scheduler->silence(panic);
}

void SongPlayers::setMTCPlaying(const Song& song, bool playing, std::int64_t samplePosition, double sampleRate) {
    // Goes by the given song's tracks rather than the map, so a generator whose track is not an
    // MTC track there is left as it is.
    for (const auto& track : song.tracks) {
        if (track.kind != TrackKind::timecodeMTC) continue;
        if (MTCGenerator* generator = mtcGenerator(track.id))
            generator->setPlaying(playing, samplePosition, sampleRate);
    }
}

void SongPlayers::resetMTCSync(std::int64_t samplePosition, double sampleRate) {
    // Written as a negation so that a rate that is not a number is turned away too.
    if (!(sampleRate > 0)) return;
    for (auto& [trackID, generator] : mtcGeneratorsByTrackID_)
        generator->resetTransportSync(samplePosition, sampleRate);
}

} // namespace cadenzio
