// The de-click ramp at a cut: a pause, stop or seek while playing ends the
// sound at a buffer boundary, so what was sounding goes on from the cut for the
// short ramp the start of play uses (4 ms, at least 64 frames) and fades out
// there, with the gains it had. The transport itself moves at once.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/mix/GainStages.hpp"
#include "audio/engine/mix/TrackMixer.hpp"
#include "audio/engine/song/PlayRegionSamples.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/transport/FadeOutCurve.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

const std::vector<TrackGroup> kNoGroups;

/// The gain a linear ramp of `total` frames gives with `remaining` left to go.
float rampGain(std::int64_t remaining, std::int64_t total) {
    return static_cast<float>(remaining) / static_cast<float>(total);
}

/// π as the largest single-precision value not above it, as the crossfade uses.
constexpr float pi = 3.1415925f;

} // namespace

void PlaybackEngine::beginCutRamp() {
    // Over the silence that waits for a load or a chosen song nothing sounds to cut.
    if (!isAudioRunning() || transportState() != TransportState::playing || !currentSong_ || awaitingLoad_ ||
        heldForChoice_)
        return;
    // The ramps that act on the whole output, as they stand at the next frame.
    float ramps = 1;
    if (jumpFadeOutTotal_ > 0) ramps *= rampGain(jumpFadeOutRemaining_, jumpFadeOutTotal_);
    if (jumpFadeInRemaining_ > 0 && jumpFadeInTotal_ > 0)
        ramps *= 1 - rampGain(jumpFadeInRemaining_, jumpFadeInTotal_);
    else if (playFadeInRemaining_ > 0 && playFadeInTotalFrames_ > 0)
        ramps *= 1 - rampGain(playFadeInRemaining_, playFadeInTotalFrames_);
    const float fadeOut = fadeOutTotal_ > 0 ? FadeOutCurve::gain(1 - rampGain(fadeOutRemaining_, fadeOutTotal_)) : 1;
    if (ramps <= 0) return;

    float incoming = 1;
    float outgoing = 0;
    if (crossfadeOutgoing_ && crossfadeLength_ > 0) {
        const std::int64_t elapsed = crossfadeLength_ - (crossfadeOutgoingEnd_ - crossfadeOutgoingPosition_);
        const float theta = std::clamp(rampGain(elapsed, crossfadeLength_), 0.0f, 1.0f) * pi / 2;
        incoming = std::sin(theta);
        outgoing = std::cos(theta);
    }

    CutTail& tail = cutTail_;
    tail.document = cycleDocument_;
    tail.groups = cycleDocument_ ? &cycleDocument_->groups : &kNoGroups;
    tail.sourceCount = 0;
    const LoadedSong& current = *currentSong_.loaded;
    CutTail::Source& first = tail.sources[tail.sourceCount++];
    first.loaded = currentSong_.loaded;
    first.song = &definitionOf(current);
    first.countIn = countInRemainingFrames_ > 0 && current.countIn();
    if (first.countIn) {
        // The count-in gets neither the fade-out nor the crossfade.
        first.position = countInTotalFrames_ - countInRemainingFrames_;
        first.gain = ramps;
    } else {
        first.position = clock_.currentSamplePosition();
        first.gain = ramps * fadeOut * incoming;
    }
    if (outgoing > 0 && crossfadeOutgoingPosition_ < crossfadeOutgoingEnd_) {
        CutTail::Source& second = tail.sources[tail.sourceCount++];
        second.loaded = crossfadeOutgoing_.loaded;
        second.song = &definitionOf(*second.loaded);
        second.countIn = false;
        second.position = crossfadeOutgoingPosition_;
        second.gain = ramps * fadeOut * outgoing;
    }
    tail.total = saturatedInt64(std::floor(std::max(0.004 * snapshotSampleRate(), 64.0)));
    tail.remaining = tail.total;
}

void PlaybackEngine::renderCutTail(float* output, std::int64_t frameCount, std::int64_t channelCount) {
    CutTail& tail = cutTail_;
    if (tail.remaining < 1) return;
    const std::int64_t frames = std::min(tail.remaining, frameCount);
    const double rate = snapshotSampleRate();
    const std::int64_t groupCount = busGroupCount(*tail.groups);
    if (!hasScratchFor(frames, channelCount, groupCount)) return;
    float* scratch = crossfadeScratch_.data();
    for (std::size_t s = 0; s < tail.sourceCount; ++s) {
        CutTail::Source& source = tail.sources[s];
        const Song& song = *source.song;
        const PCMByTrackID& media =
            source.countIn ? source.loaded->countIn()->pcmByTrackID : source.loaded->pcmByTrackID();
        std::fill_n(scratch, frames * channelCount, 0.0f);
        TrackMixer::mixSong(song, *tail.groups, media, rate, source.position, frames, channelCount,
                            groupBusScratch_.data(), groupCount, scratch, clickEnabled());
        if (!source.countIn && (song.fadeInSeconds > 0 || song.fadeOutSeconds > 0))
            applySongFade(scratch, frames, channelCount, song,
                          PlayRegionSamples::end(song, source.loaded->media(), rate), source.position);
        const float trim = outputTrimGain();
        if (trim != 1) GainStages::scale(scratch, frames * channelCount, trim);
        GainStages::addFadingOut(output, scratch, frames, channelCount, source.gain, tail.remaining, tail.total);
        source.position += frames;
    }
    tail.remaining -= frames;
    if (tail.remaining < 1) clearCutTail();
}

void PlaybackEngine::clearCutTail() {
    // The keep-alive pool holds the songs and the document too: letting go here frees nothing.
    for (CutTail::Source& source : cutTail_.sources) source = {};
    cutTail_.document.reset();
    cutTail_.groups = nullptr;
    cutTail_.sourceCount = 0;
    cutTail_.remaining = 0;
}

} // namespace cadenzio
