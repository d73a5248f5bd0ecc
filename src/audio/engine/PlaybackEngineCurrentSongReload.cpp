// Decoding the current song again while it plays (its media, the rate, the media
// folder or the placeholder mode changed): the decode runs on a background queue
// while the song plays on over its old media, and the new song is handed over
// under the render lock at the position the music has reached then, so that
// nothing is heard twice and nothing drops out. A result the transport has left
// behind (another song became current) is kept as a prepared song instead.
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/model/ShowDocument.hpp"

#include <cmath>

namespace cadenzio {

void PlaybackEngine::reloadCurrentSong(SongDecodeContext context) {
    const std::int64_t token = ++currentReloadToken_;
    AudioPlaybackDiagnostics::shared().logReloadEngine("media", snapshot().playlistIndex, context.song.id);
    decodeSong(std::move(context), [this, token](const PreparedSong& song) { finishCurrentSongReload(token, song); });
}

void PlaybackEngine::cancelCurrentSongReload() { ++currentReloadToken_; }

void PlaybackEngine::finishCurrentSongReload(std::int64_t token, const PreparedSong& song) {
    if (token != currentReloadToken_) {
        // Overtaken by a newer decode, or the current song's media serve again:
        // only a song the transport has left may still serve a command.
        if (currentSongID() != song.loaded->song().id) storePreparedSong(song);
        return;
    }
    const std::shared_ptr<const ShowDocument> published = document_;
    const WantedDecodes wanted =
        published ? wantedDecodes(*published, *bundleURL_, song.decodedFrom->targetRate) : WantedDecodes{};
    const SongDecodeContext* followRate = nullptr;
    bool handedOver = false;
    {
        RenderLockScope scope(*this);
        if (!awaitingLoad_ && currentSong_ && currentSong_.loaded->song().id == song.loaded->song().id) {
            handOverReloadedSong(song);
            handedOver = true;
        } else if (pendingRate_ && currentSong_ && currentSong_.decodedFrom) {
            // The transport moved to another song meanwhile: the rate follows the
            // device with it once it is decoded at the new rate. Its clock already
            // counts frames of its media.
            if (std::abs(currentSong_.decodedFrom->targetRate - *pendingRate_) <= 0.5) {
                editSnapshot([&](TransportSnapshot& stored) { stored.sampleRate = *pendingRate_; });
                clock_.setSampleRate(*pendingRate_);
            } else {
                followRate = wanted.find(currentSong_.loaded->song().id);
            }
        }
        if (pendingRate_ && std::abs(snapshotSampleRate() - *pendingRate_) <= 0.5) {
            pendingRate_.reset();
            refreshNextSongPreload(&wanted);
        }
    }
    if (!handedOver) storePreparedSong(song);
    releasePreparedSongsNotServing(wanted);
    if (followRate) reloadCurrentSong(*followRate);
}

void PlaybackEngine::handOverReloadedSong(const PreparedSong& song) {
    const double oldRate =
        currentSong_.decodedFrom ? currentSong_.decodedFrom->targetRate : std::max(snapshotSampleRate(), 1.0);
    const double newRate = song.decodedFrom->targetRate;
    const bool playing = transportState() == TransportState::playing;
    // What sounds now fades out over the short de-click ramp while the new media
    // fade in at the same place: identical media sum to themselves.
    if (playing) beginCutRamp();
    std::int64_t position = clock_.currentSamplePosition();
    if (std::abs(newRate - oldRate) > 0.5) {
        // The clock counts frames of the current media: the same time at the new rate.
        position = saturatedInt64(std::round(static_cast<double>(position) / oldRate * newRate));
        // The song fading out was decoded at the old rate.
        clearCrossfade();
    }
    if (std::abs(newRate - snapshotSampleRate()) > 0.5) {
        editSnapshot([&](TransportSnapshot& stored) { stored.sampleRate = newRate; });
        clock_.setSampleRate(newRate);
    }
    const std::int64_t countInRemaining = countInRemainingFrames_;
    const std::int64_t countInTotal = countInTotalFrames_;
    installLoadedSong(song);
    // A count-in under way goes on when the new media count in as long.
    const auto& plan = currentSong_.loaded->countIn();
    if (countInRemaining > 0 && plan && plan->frames == countInTotal) countInRemainingFrames_ = countInRemaining;
    position = clampIntoPlayRegion(position, *currentSong_.loaded);
    setPosition(position);
    seekMIDISchedulers(static_cast<double>(position) / std::max(1.0, snapshotSampleRate()));
    setMTCTransportPlaying(playing);
    if (playing) armPlayFadeIn();
}

void PlaybackEngine::switchPlaybackRate(double rate) {
    if (pendingRate_ && std::abs(rate - *pendingRate_) <= 0.5) pendingRate_.reset();
    const double oldRate = snapshotSampleRate();
    if (std::abs(rate - oldRate) <= 0.5) return;
    // The position keeps its time in the song: frames at the old rate become
    // frames at the new one.
    const double seconds = static_cast<double>(clock_.currentSamplePosition()) / (oldRate > 0 ? oldRate : 1);
    editSnapshot([&](TransportSnapshot& snapshot) { snapshot.sampleRate = rate; });
    clock_.setSampleRate(rate);
    setPosition(saturatedInt64(std::round(seconds * rate)));
}

} // namespace cadenzio
