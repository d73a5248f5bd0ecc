// How the current song becomes sound in one buffer: the copy of song and groups
// each cycle takes, the track mixer, the song's fades, the operator's fade-out,
// the output trim, MIDI and timecode; and the ramps around starts and jumps.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/mix/GainStages.hpp"
#include "audio/engine/mix/TrackMixer.hpp"
#include "audio/engine/song/PlayRegionSamples.hpp"
#include "audio/midi/MIDIScheduler.hpp"
#include "audio/timecode/MTCGenerator.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/ShowDocument.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

// A cycle fixes the document it works from, takes a snapshot of song, groups and end from it, and
// mixes from that snapshot, so an edit published midway is first heard in the next cycle. Mixing
// reads the clock but leaves it where it is; the caller advances it afterwards. The ramp and
// fade-out counters are shared between the commands that arm them and the buffers that use them
// up.
const std::vector<TrackGroup> kNoGroups;

/// The output channel of an LTC track: its group's first channel when the group
/// is one of the show's, else the track's own routing.
int ltcChannel(const TrackDefinition& track, const std::vector<TrackGroup>& groups) {
    if (track.groupID)
        if (const TrackGroup* group = firstWithID(groups, *track.groupID)) return group->outputChannel(0);
    return track.routing.outputChannelStart;
}

} // namespace

// The song and groups pointers reach into the document and the loaded song whose shared pointers
// the snapshot also holds, so use them only while the snapshot lives. Without a current song the
// snapshot stays empty, and callers test its loaded member before mixing.
PlaybackEngine::MixSnapshot PlaybackEngine::mixProgramSnapshot() const {
    MixSnapshot mix;
    if (!currentSong_) return mix;
    mix.document = cycleDocument_;
    mix.loaded = currentSong_.loaded;
    mix.song = &definitionOf(*mix.loaded);
    mix.groups = mix.document ? &mix.document->groups : &kNoGroups;
    mix.endSample = PlayRegionSamples::end(*mix.song, mix.loaded->media(), playbackSampleRate());
    return mix;
}

// The document's definition wins over the one the song was loaded with, which is how a changed
// volume or mute is heard over media already decoded. The loaded definition serves once the
// document no longer has the song.
const Song& PlaybackEngine::definitionOf(const LoadedSong& loaded) const {
    if (cycleDocument_)
        if (const Song* song = cycleDocument_->song(loaded.song().id)) return *song;
    return loaded.song();
}

void PlaybackEngine::refreshCycleDocument() const {
    std::lock_guard guard(mixStateLock_);
    cycleDocument_ = document_;
}

// The caller has to keep the returned lock for as long as it reads engine state; dropping it
// unlocks at once. The refresh lets the query see the latest document even when no cycle has run
// since it was published.
std::unique_lock<std::mutex> PlaybackEngine::lockForQuery() const {
    std::unique_lock lock(renderLock_);
    refreshCycleDocument();
    return lock;
}

void PlaybackEngine::mixCurrentProgram(float* output, std::int64_t frameCount, std::int64_t channelCount,
                                       const MixSnapshot& mix, bool advanceTimecode, bool timelineScrubAudition) {
    // Whatever these frames held is wiped, so this call comes before anything that adds to them,
    // and a caller with a count-in passes only the frames behind it.
    std::fill_n(output, frameCount * channelCount, 0.0f);
    const double rate = snapshotSampleRate();
    const std::int64_t position = clock_.currentSamplePosition();
    const Song& song = *mix.song;
    const std::vector<TrackGroup>& groups = *mix.groups;
    const std::int64_t groupCount = busGroupCount(groups);
    TrackMixer::mixSong(song, groups, mix.loaded->pcmByTrackID(), rate, position, frameCount, channelCount,
                        groupBusScratch_.data(), groupCount, output, clickEnabled());
    // Group peaks come from the group buses, so the song's fades, the fade-out and the trim, which
    // act on the output alone, do not show in them.
    if (groupCount > 0) updateGroupPeaks(groupBusScratch_.data(), groupCount, frameCount);
    if (song.fadeInSeconds > 0 || song.fadeOutSeconds > 0)
        applySongFade(output, frameCount, channelCount, song, mix.endSample, position);
    if (!timelineScrubAudition) applyFadeOutGain(output, frameCount, channelCount);
    const float trim = outputTrimGain();
    if (trim != 1) GainStages::scale(output, frameCount * channelCount, trim);
    // A scrub audition ends here, so it sends no MIDI and makes no timecode. LTC is rendered
    // below, after the fades and the trim, and so keeps its track's volume while the music fades.
    if (timelineScrubAudition || !(rate > 0) || !currentSong_.players) return;

    SongPlayers& players = *currentSong_.players;
    // Consecutive buffers give adjoining windows: 512 frames from sample 48,000 at 48 kHz cover
    // 1.0 s to about 1.0107 s.
    const double windowStart = static_cast<double>(position) / rate;
    const double windowEnd = windowStart + static_cast<double>(frameCount) / rate;
    const bool playing = transportState() == TransportState::playing;
    for (const auto& track : song.tracks) {
        // A mute also holds back a track's MIDI and timecode, as the kinds are told apart only
        // after it.
        if (track.mix.isMuted) continue;
        if (track.kind == TrackKind::midi) {
            if (MIDIScheduler* scheduler = players.scheduler(track.id))
                scheduler->process(windowStart, windowEnd, audioEngine_.currentBufferHostTime(), playing);
        } else if (track.kind == TrackKind::timecodeLTC && frameCount >= 1) {
            const int channel = ltcChannel(track, groups);
            if (channel >= 0 && channel < channelCount)
                ltcGenerator_.render(output, frameCount, position,
                                     track.timecodeFrameRate.value_or(TimecodeFrameRate::fps25),
                                     track.timecodeStartOffsetSeconds, channel, static_cast<int>(channelCount), rate,
                                     static_cast<float>(track.mix.volume));
        } else if (track.kind == TrackKind::timecodeMTC && advanceTimecode) {
            if (MTCGenerator* generator = players.mtcGenerator(track.id))
                generator->process(position, frameCount, rate);
        }
    }
}

void PlaybackEngine::applySongFade(float* output, std::int64_t frameCount, std::int64_t channelCount, const Song& song,
                                   std::optional<std::int64_t> end, std::int64_t startSample) const {
    const double rate = playbackSampleRate();
    // A fade-out is placed by counting back from the end, so without a known end neither of the
    // song's fades is applied.
    if (!(rate > 0) || frameCount <= 0 || !end) return;
    GainStages::applySongFade(output, frameCount, channelCount, PlayRegionSamples::start(song, rate), *end,
                              song.fadeInSeconds, song.fadeOutSeconds, rate, startSample);
}

void PlaybackEngine::applyFadeOutGain(float* output, std::int64_t frameCount, std::int64_t channelCount) const {
    GainStages::applyFadeOutGain(output, frameCount, channelCount, fadeOutTotal_, fadeOutRemaining_);
}

// At most one of the two ramps acts on a buffer. The jump's has the first claim, and clearing the
// other keeps it from dipping the level again once the jump's ramp is over.
void PlaybackEngine::applyStartRamps(float* output, std::int64_t frameCount, std::int64_t channelCount) {
    if (jumpFadeInRemaining_ > 0 && jumpFadeInTotal_ > 0) {
        // The jump's own ramp covers the start; the start-of-play ramp is not stacked on it.
        playFadeInRemaining_ = 0;
        GainStages::applyFadeInRamp(output, frameCount, channelCount, jumpFadeInRemaining_, jumpFadeInTotal_);
        return;
    }
    if (playFadeInRemaining_ > 0 && playFadeInTotalFrames_ > 0)
        GainStages::applyFadeInRamp(output, frameCount, channelCount, playFadeInRemaining_, playFadeInTotalFrames_);
}

void PlaybackEngine::finishFadeOut(FadeOutEnd then) {
    // A total of 0 means that no fade-out is under way. It is cleared before the switch, so that a
    // cancelFadeOut from then on returns at once and arms no ramp.
    fadeOutTotal_ = 0;
    fadeOutRemaining_ = 0;
    editSnapshot([](TransportSnapshot& stored) { stored.isFadingOut = false; });
    clearCrossfade();
    silenceMIDISchedulers(false);
    setMTCTransportPlaying(false);
    switch (then) {
    case FadeOutEnd::songStart:
        setTransportState(TransportState::stopped);
        alignClockToPlayRegionStart();
        break;
    case FadeOutEnd::nextSong:
        setTransportState(TransportState::stopped);
        // The transport is already stopped and the load asks for no continuation. At the end of
        // the playlist there is no next song, and the playhead returns to the start of the current
        // one.
        if (const auto next = nextTargetIndex())
            loadPlaylistIndex(*next, LoadContinuation::none);
        else
            alignClockToPlayRegionStart();
        break;
    case FadeOutEnd::playlistStart:
        setTransportState(TransportState::stopped);
        if (const auto first = firstPlayableIndex())
            loadPlaylistIndex(*first, LoadContinuation::none);
        else
            alignClockToPlayRegionStart();
        break;
    case FadeOutEnd::stayHere:
        // Only a playing transport becomes paused; one that is already stopped stays so, and the
        // playhead is not moved here.
        if (transportState() == TransportState::playing) setTransportState(TransportState::paused);
        break;
    }
    clearPeakLevels();
}

void PlaybackEngine::cancelFadeOut(bool rampBackUp) {
    if (fadeOutTotal_ < 1) return;
    fadeOutTotal_ = 0;
    fadeOutRemaining_ = 0;
    editSnapshot([](TransportSnapshot& stored) { stored.isFadingOut = false; });
    if (!rampBackUp) return;
    // The music would leap from its faded level to full, so the jump's ramp is borrowed to bring
    // it back: 0.08 s, or 3,840 frames at 48 kHz, and never under 96 frames.
    jumpFadeInTotal_ = saturatedInt64(std::floor(std::max(0.08 * snapshotSampleRate(), 96.0)));
    jumpFadeInRemaining_ = jumpFadeInTotal_;
}

void PlaybackEngine::armPlayFadeIn() {
    // 4 ms gives 192 frames at 48 kHz and 176 at 44.1 kHz; the floor of 64 frames takes over below
    // 16 kHz.
    playFadeInTotalFrames_ = saturatedInt64(std::floor(std::max(0.004 * snapshotSampleRate(), 64.0)));
    playFadeInRemaining_ = playFadeInTotalFrames_;
}

} // namespace cadenzio
