// One render cycle: the commands and a due jump first, then by the transport
// state silence, the scrub audition, or the count-in, the current song with the
// audition loop and the outgoing song of a crossfade, the ramps, the meters, the
// clock, the end of the song and the fade-out countdown; last, the output bound
// on what the device gets. The offline service runs the same steps on the main
// thread while no device runs.
#include "audio/decoding/PCMSamples.hpp"
#include "audio/device/HostClock.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "audio/engine/mix/GainStages.hpp"
#include "audio/engine/mix/OutputBound.hpp"
#include "audio/engine/mix/TrackMixer.hpp"
#include "audio/engine/song/PlayRegionSamples.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/model/ShowDocument.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

// A cycle holds the render lock from its first command to the last mixed frame, then bounds the
// samples and delivers its events with the lock released. The snapshot of song and groups is
// passed down through the steps, while the clock, the count-in and the fade counters are engine
// state that the steps change in turn. Positions are read before mixing and advanced after it, so
// the order of steps matters. With no device running, serviceTransport moves the same state on,
// mixing into a scratch buffer for the meters.
bool allAudioTracksMuted(const Song& song) {
    bool any = false;
    for (const auto& track : song.tracks) {
        if (track.kind != TrackKind::audioMono && track.kind != TrackKind::audioStereo) continue;
        any = true;
        if (!track.mix.isMuted) return false;
    }
    return any;
}

// Entries without decoded samples are left out of the count, which goes to the diagnostics only.
std::int64_t decodedAudioEntries(const LoadedSong& loaded) {
    std::int64_t count = 0;
    for (const auto& entry : loaded.media())
        if (entry.pcm) ++count;
    return count;
}

} // namespace

void PlaybackEngine::render(float* output, std::size_t frameCount, std::size_t channelCount) {
    const std::uint64_t start = HostClock::now();
    phaseMarks_ = {};
    {
        std::lock_guard guard(renderLock_);
        // Code shared with the main thread records its events through this pointer. It is switched
        // and put back under the render lock, so each side's events land in its own list.
        currentEvents_ = &renderEvents_;
        renderBody(output, static_cast<std::int64_t>(frameCount), static_cast<std::int64_t>(channelCount));
        currentEvents_ = &mainEvents_;
    }
    // The bound follows the ramps and the cut tail, so it covers everything the cycle wrote.
    OutputBound::apply(output, static_cast<std::int64_t>(frameCount * channelCount));
    // Delivery waits until the render lock is released, so that nothing run from here finds it
    // held by this very thread.
    renderEvents_.deliver(onActiveSongDidChange_, onNextSongPreloadDidClear_);
    const std::uint64_t end = HostClock::now();
    const RenderTiming timing = RenderTiming::measured(start, end, phaseMarks_, static_cast<std::int64_t>(frameCount));
    if (timing.totalMs > slowestRender_.totalMs) slowestRender_ = timing;
}

void PlaybackEngine::renderBody(float* output, std::int64_t frameCount, std::int64_t channelCount) {
    // The document is fixed before the commands run, so that they and the mix that follows work
    // from the same one.
    refreshCycleDocument();
    processCommands(true);
    publishCountIn();
    // A jump waits until the fade-out before it has counted down to 0. It is copied and cleared
    // before it is performed, so performJump finds no jump pending and the next cycle does not
    // repeat it.
    if (pendingJump_ && jumpFadeOutRemaining_ == 0) {
        const PendingJump jump = *pendingJump_;
        pendingJump_.reset();
        jumpFadeOutTotal_ = 0;
        performJump(jump);
    }
    phaseMarks_.commandsEnd = HostClock::now();
    renderTransport(output, frameCount, channelCount);
    // This runs whichever way renderTransport returned, so a cut's tail is still handled when the
    // transport is paused or a song is awaited.
    renderCutTail(output, frameCount, channelCount);
}

// Besides answering, this call acts once the choice is gone: it may advance the playlist or arm
// the start ramp. It therefore belongs ahead of the snapshot in a cycle, as the current song can
// change in it.
bool PlaybackEngine::waitsForChoice() {
    if (!heldForChoice_) return false;
    if (choicePending_ || pendingJump_) return true;
    // The choice went without a jump: the song goes on, or ends as it would have.
    heldForChoice_ = false;
    if (transportState() != TransportState::playing || !currentSong_) return false;
    // With an end at sample 480,000, a song held there goes on to the playlist's next step, while
    // one held at 470,000 fades back in and plays its remaining 10,000 samples.
    const std::optional<std::int64_t> end = playbackEndSample(*currentSong_.loaded);
    if (end && clock_.currentSamplePosition() >= *end)
        advancePlaylistAtEnd();
    else
        armPlayFadeIn();
    return false;
}

void PlaybackEngine::renderTransport(float* output, std::int64_t frameCount, std::int64_t channelCount) {
    const bool waits = waitsForChoice();
    const MixSnapshot mix = mixProgramSnapshot();
    if (!mix.loaded || awaitingLoad_ || waits) {
        decayPeakLevels();
        return;
    }
    phaseMarks_.lockEnd = HostClock::now();
    // Growing the buffers here would allocate on the render thread, so the needed size is only
    // requested and this cycle plays no song. The main thread serves such requests in
    // serviceTransport.
    if (!hasScratchFor(frameCount, channelCount, busGroupCount(*mix.groups))) {
        renderRequests_.requestScratch({frameCount, channelCount});
        decayPeakLevels();
        return;
    }

    bool scrubbing = false;
    {
        std::lock_guard guard(scrubLock_);
        scrubbing = timelineScrubbingActive_;
    }
    const TransportState state = transportState();
    // While the song plays, a scrub changes nothing here: the song is rendered as usual, and short
    // auditions are heard only when stopped or paused.
    if (scrubbing && state != TransportState::playing) {
        renderTimelineScrubAudition(output, frameCount, channelCount, mix);
        return;
    }
    switch (state) {
    case TransportState::stopped: decayPeakLevels(); return;
    case TransportState::paused:
        std::fill_n(output, frameCount * channelCount, 0.0f);
        clearPeakLevels();
        return;
    case TransportState::playing: renderPlaying(output, frameCount, channelCount, mix); return;
    }
}

void PlaybackEngine::renderPlaying(float* output, std::int64_t frameCount, std::int64_t channelCount,
                                   const MixSnapshot& mix) {
    const std::int64_t n = frameCount;
    const std::int64_t ch = channelCount;
    const std::int64_t startPosition = clock_.currentSamplePosition();

    const std::int64_t countIn = renderCountIn(output, n, ch, mix);
    // The count-in takes the front of the buffer and the song the rest: with 200 count-in frames
    // left in a buffer of 512, the song starts at frame 200 and gets 312.
    const std::int64_t rest = n - countIn;
    bool wrapped = false;
    std::int64_t afterWrap = 0;
    if (rest >= 1) {
        float* songFrames = output + countIn * ch;
        std::optional<std::pair<std::int64_t, std::int64_t>> loop;
        {
            std::lock_guard guard(auditionLoopLock_);
            loop = auditionLoop_;
        }
        if (loop && loop->first < loop->second) {
            const auto [loopStart, loopEnd] = *loop;
            std::int64_t position = clock_.currentSamplePosition();
            const std::int64_t halfSecond = saturatedInt64(std::floor(0.5 * snapshotSampleRate()));
            // Up to half a second ahead of the loop is allowed as a run-in. For a loop starting at
            // 96,000 at 48 kHz, position 72,000 plays on into it, while 71,999 is moved to the
            // loop's start.
            if (position >= loopEnd || position < loopStart - halfSecond) {
                relocateTo(loopStart);
                position = loopStart;
            }
            // The buffer is split where the loop ends: at position 143,800 with the end at 144,000
            // and 512 frames to fill, 200 are mixed, the clock jumps to the loop's start and 312
            // more follow. When the loop ends exactly with the buffer, the second part is empty.
            if (rest >= loopEnd - position) {
                const std::int64_t beforeEnd = std::max<std::int64_t>(loopEnd - position, 0);
                if (beforeEnd > 0) mixCurrentProgram(songFrames, beforeEnd, ch, mix, true, false);
                // This has to stand between the two mixes, as mixCurrentProgram takes its position
                // from the clock, and MIDI and MTC must follow the jump back.
                relocateTo(loopStart);
                afterWrap = rest - beforeEnd;
                if (afterWrap >= 1) mixCurrentProgram(songFrames + beforeEnd * ch, afterWrap, ch, mix, true, false);
                wrapped = true;
            } else {
                mixCurrentProgram(songFrames, rest, ch, mix, true, false);
            }
        } else {
            mixCurrentProgram(songFrames, rest, ch, mix, true, false);
        }
        // The outgoing song comes after the current one because mixCurrentProgram clears the
        // frames it writes to.
        mixCrossfadeOutgoing(songFrames, rest, ch, mix);
    }

    if (jumpFadeOutTotal_ > 0) GainStages::applyJumpFadeOut(output, n, ch, jumpFadeOutRemaining_, jumpFadeOutTotal_);
    applyStartRamps(output, n, ch);
    phaseMarks_.mixEnd = HostClock::now();

    // The meters read the buffer after the ramps but before the cut tail and the output bound, so
    // a peak can exceed what the device gets.
    const auto [peakL, peakR] = updatePeakLevels(output, n, ch);
    const std::optional<std::int64_t>& endSample = mix.endSample;

    if (wrapped) {
        // relocateTo already put the clock at the loop's start, so only the frames after the wrap
        // are added.
        clock_.advance(afterWrap);
    } else if (rest < 1) {
        // The count-in filled the whole buffer; the song has not begun and its clock stays put.
        setSnapshotPosition(clock_.currentSamplePosition());
    } else if (!handleEndOfSong(rest, mix)) {
        clock_.advance(rest);
        // The end is checked again because this advance itself can reach it: 479,488 plus 512
        // frames is exactly an end at 480,000.
        if (transportState() == TransportState::playing && endSample && clock_.currentSamplePosition() >= *endSample)
            stopWithPlayheadAtCurrentSongEnd();
    }
    if (rest >= 1) {
        setSnapshotPosition(clock_.currentSamplePosition());
        // Only song frames count, as the fade-out leaves the count-in alone. It comes after the
        // position is published, since a finished fade-out may move the playhead or load another
        // song.
        runFadeOutCountdown(rest);
    }

    const std::int64_t crossfadeRemaining = crossfadeOutgoing_ ? crossfadeOutgoingEnd_ - crossfadeOutgoingPosition_ : 0;
    AudioPlaybackDiagnostics::shared().noteRenderBuffer(
        transportState(), startPosition, endSample, n, ch, std::max(peakL, peakR), peakL, peakR, playFadeInRemaining_,
        crossfadeRemaining, allAudioTracksMuted(*mix.song), decodedAudioEntries(*mix.loaded));
}

// Returns how many frames at the front of the buffer it filled, with 0 meaning that the song has
// all of it. The song's clock is not touched; the count-in keeps its place in its own counter.
std::int64_t PlaybackEngine::renderCountIn(float* output, std::int64_t frameCount, std::int64_t channelCount,
                                           const MixSnapshot& mix) {
    const std::int64_t remaining = countInRemainingFrames_;
    const auto& plan = mix.loaded->countIn();
    if (remaining <= 0 || !plan) {
        // A loaded song without a count-in drops any count still standing, so that it starts at
        // once.
        countInRemainingFrames_ = 0;
        return 0;
    }
    const std::int64_t frames = std::min(remaining, frameCount);
    // The place within the count-in's own audio follows from what is left: of 96,000 frames with
    // 95,000 remaining, mixing resumes at 1,000.
    const std::int64_t position = countInTotalFrames_ - remaining;
    std::fill_n(output, frames * channelCount, 0.0f);
    const std::int64_t groups = busGroupCount(*mix.groups);
    TrackMixer::mixSong(*mix.song, *mix.groups, plan->pcmByTrackID, snapshotSampleRate(), position, frames,
                        channelCount, groupBusScratch_.data(), groups, output, clickEnabled());
    if (groups > 0) updateGroupPeaks(groupBusScratch_.data(), groups, frames);
    // The count-in stands before the song: neither the song's fades nor the
    // fade-out act on it, so a song whose fade-in starts after its timeline's
    // start still gets its count-in.
    const float trim = outputTrimGain();
    if (trim != 1) GainStages::scale(output, frames * channelCount, trim);
    countInRemainingFrames_ = remaining - frames;
    return frames;
}

void PlaybackEngine::renderTimelineScrubAudition(float* output, std::int64_t frameCount, std::int64_t channelCount,
                                                 const MixSnapshot& mix) {
    std::int64_t remaining = 0;
    {
        std::lock_guard guard(scrubLock_);
        remaining = scrubAuditionFramesRemaining_;
    }
    if (remaining < 1) {
        std::fill_n(output, frameCount * channelCount, 0.0f);
        return;
    }
    const std::int64_t heard = std::min(remaining, frameCount);
    mixCurrentProgram(output, frameCount, channelCount, mix, false, true);
    // The whole buffer was mixed, but only the audition's share is kept: with 100 frames left of
    // 512, the other 412 are silenced and the clock moves by 100.
    if (remaining < frameCount) std::fill(output + heard * channelCount, output + frameCount * channelCount, 0.0f);
    clock_.advance(heard);
    {
        std::lock_guard guard(scrubLock_);
        // setTimelineScrubbing takes only the scrub lock and may have cleared the count during the
        // mix. Subtracting from the present value, with 0 as the floor, keeps the old count from
        // coming back.
        scrubAuditionFramesRemaining_ = std::max<std::int64_t>(0, scrubAuditionFramesRemaining_ - heard);
    }
    updatePeakLevels(output, frameCount, channelCount);
    setSnapshotPosition(clock_.currentSamplePosition());
}

void PlaybackEngine::publishCountIn() {
    const double rate = snapshotSampleRate();
    const bool click = clickEnabled();
    const double seconds = static_cast<double>(countInRemainingFrames_) / std::max(rate, 1.0);
    editSnapshot([&](TransportSnapshot& stored) {
        const double published = stored.state != TransportState::stopped ? seconds : 0;
        // Changes of half a millisecond or less are not stored. A stopped transport publishes 0
        // even if frames remain; otherwise 24,000 frames at 48 kHz read as 0.5 s.
        if (std::abs(published - stored.countInRemainingSeconds) > 0.0005) stored.countInRemainingSeconds = published;
        if (stored.isClickEnabled != click) stored.isClickEnabled = click;
    });
}

void PlaybackEngine::runFadeOutCountdown(std::int64_t frames) {
    if (frames <= 0 || fadeOutRemaining_ <= 0) return;
    const std::int64_t before = fadeOutRemaining_;
    fadeOutRemaining_ -= frames;
    // The fade ends in the buffer where its frames run out, such as 300 left in a buffer of 512.
    // The negative remainder is reset to 0 by finishFadeOut.
    if (frames >= before) finishFadeOut(fadeOutThen_);
}

// The clock, the MIDI schedulers and MTC move together; setting the clock alone would leave the
// others at the old place. The published position is left to the caller.
void PlaybackEngine::relocateTo(std::int64_t position) {
    clock_.setPosition(position);
    const double rate = std::max(snapshotSampleRate(), 1.0);
    seekMIDISchedulers(static_cast<double>(position) / rate);
    resetAllMTCTransportSync(position, rate);
}

bool PlaybackEngine::hasScratchFor(std::int64_t frameCount, std::int64_t channelCount, std::int64_t groupCount) const {
    // Each group needs two samples per frame, and room for one group is asked for even when there
    // is none: 512 frames and 3 groups need 3,072 samples.
    const auto bus = static_cast<std::size_t>(2 * frameCount * std::max<std::int64_t>(1, groupCount));
    const auto crossfade = static_cast<std::size_t>(frameCount * channelCount);
    return groupBusScratch_.size() >= bus && crossfadeScratch_.size() >= crossfade;
}

void PlaybackEngine::growScratch(std::int64_t frameCount, std::int64_t channelCount) {
    // Room is made for the full metered group count rather than the groups in use, so adding a
    // group within that count needs no new allocation. The buffers grow but are not shrunk.
    const auto bus = static_cast<std::size_t>(2 * frameCount * static_cast<std::int64_t>(meteredGroupCount));
    const auto crossfade = static_cast<std::size_t>(frameCount * channelCount);
    if (groupBusScratch_.size() < bus) groupBusScratch_.assign(bus, 0.0f);
    if (crossfadeScratch_.size() < crossfade) crossfadeScratch_.assign(crossfade, 0.0f);
}

// Scrubbing and the audition loop ------------------------------------------------------

void PlaybackEngine::setTimelineScrubbing(bool active) {
    std::lock_guard guard(scrubLock_);
    timelineScrubbingActive_ = active;
    // What is left of an audition is dropped when the scrub ends, so the next scrub stays silent
    // until its first seek.
    if (!active) scrubAuditionFramesRemaining_ = 0;
}

void PlaybackEngine::applySeekFromUI(std::int64_t samplePosition) {
    RenderLockScope scope(*this);
    std::int64_t position = std::max<std::int64_t>(samplePosition, 0);
    if (currentSong_) position = clampIntoPlayRegion(position, *currentSong_.loaded);
    const bool playing = transportState() == TransportState::playing;
    // The cut begins while the clock still stands at the place being left; after relocateTo that
    // position would be gone.
    if (playing) beginCutRamp();
    relocateTo(position);
    setSnapshotPosition(position);
    if (playing) armPlayFadeIn();
    const double rate = std::max(snapshotSampleRate(), 1.0);
    // The scrub lock is taken inside the render lock, the same order as in a render cycle; the
    // opposite order could deadlock.
    std::lock_guard guard(scrubLock_);
    // Each seek sets the audition to 0.22 s afresh, about 10,560 frames at 48 kHz, rather than
    // adding to what is left.
    if (timelineScrubbingActive_ && !playing) scrubAuditionFramesRemaining_ = saturatedInt64(std::floor(rate * 0.22));
}

void PlaybackEngine::setAuditionLoop(const std::optional<std::pair<double, double>>& seconds) {
    const double rate = std::max(snapshotSampleRate(), 1.0);
    std::lock_guard guard(auditionLoopLock_);
    // A loop of 0.05 s or less clears the current one, just as no range does. Bounds are stored in
    // samples at the present rate, so 2 s to 4 s at 48 kHz becomes 96,000 to 192,000.
    if (seconds && seconds->second - seconds->first > 0.05)
        auditionLoop_ = std::pair(saturatedInt64(std::round(rate * seconds->first)),
                                  saturatedInt64(std::round(rate * seconds->second)));
    else
        auditionLoop_.reset();
}

std::optional<std::pair<double, double>> PlaybackEngine::auditionLoopSeconds() const {
    std::lock_guard guard(auditionLoopLock_);
    if (!auditionLoop_) return std::nullopt;
    const double rate = std::max(snapshotSampleRate(), 1.0);
    return std::pair(static_cast<double>(auditionLoop_->first) / rate,
                     static_cast<double>(auditionLoop_->second) / rate);
}

// The offline service -----------------------------------------------------------------

void PlaybackEngine::serviceTransport(std::int64_t offlineFrameCount) {
    // These three steps run on each call, whether or not a device runs; the transport below is
    // moved on here only without one.
    serveRenderRequests();
    releaseExpiredPreparedSongs();
    releaseUnused();
    if (isAudioRunning()) {
        if (audioEngine_.watchForLostDevice()) handleLostDevice();
        return;
    }
    RenderLockScope scope(*this);
    processCommands(false);
    const std::int64_t n = std::max<std::int64_t>(offlineFrameCount, 1);
    const std::int64_t ch = std::max<std::int64_t>({2, audioEngine_.channelCount(), offlineSimulatedChannelCount_});
    const bool waits = waitsForChoice();
    const MixSnapshot mix = mixProgramSnapshot();
    if (!mix.loaded || awaitingLoad_ || waits) {
        decayPeakLevels();
        return;
    }
    switch (transportState()) {
    case TransportState::stopped: decayPeakLevels(); return;
    case TransportState::paused: clearPeakLevels(); return;
    case TransportState::playing: break;
    }
    // Without a device the count-in is skipped, and the song moves on from its first serviced
    // buffer.
    countInRemainingFrames_ = 0;
    growScratch(n, ch);
    // This mix reaches no output: it feeds the meters and drives MIDI and timecode, so growing the
    // buffer here delays no device.
    if (meterScratch_.size() < static_cast<std::size_t>(n * ch)) meterScratch_.assign(n * ch, 0.0f);
    mixCurrentProgram(meterScratch_.data(), n, ch, mix, true, false);
    updatePeakLevels(meterScratch_.data(), n, ch);
    // The outgoing song is only moved forward, not mixed, so the meters show the current song
    // alone.
    if (crossfadeOutgoing_) advanceCrossfade(n);
    if (!handleEndOfSong(n, mix)) {
        clock_.advance(n);
        const auto& end = mix.endSample;
        if (transportState() == TransportState::playing && end && clock_.currentSamplePosition() >= *end)
            stopWithPlayheadAtCurrentSongEnd();
    }
    setSnapshotPosition(clock_.currentSamplePosition());
    runFadeOutCountdown(n);
}

void PlaybackEngine::releaseUnused() {
    std::vector<std::shared_ptr<const void>> unused = keepAlive_.takeUnused();
    if (unused.empty()) return;
    // Giving an hour of stereo samples back to the system takes a quarter of a
    // second, which neither the heartbeat nor the render thread may wait for;
    // the release thread may take its time and lets the others in between.
    releaseQueue_.post([unused = std::move(unused)]() mutable {
        // The pacing has to be in force while the samples are freed, so the list is cleared
        // explicitly within its scope instead of being left to the closure's own end.
        const mappedMemory::PacedUnmapping paced;
        unused.clear();
    });
}

void PlaybackEngine::handleLostDevice() {
    stopAudio();
    // As a pause would: nothing waiting for a decode starts later by itself.
    overtakeWaitingCommands();
    RenderLockScope scope(*this);
    // With the choice dropped and the transport paused, the next waitsForChoice lets go of the
    // hold without advancing the playlist, unless a jump is still pending.
    choicePending_ = false;
    if (transportState() == TransportState::playing) pause();
}

} // namespace cadenzio
