// What the transport commands do once they reach the thread that runs the render
// cycle: play, pause, stop, panic, seeks, jumps with their short fades, cues,
// the next-song choice and the fade-out; and the playlist operations the
// application calls on the main thread.
#include "audio/device/AudioStreamFormat.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/diagnostics/DiagnosticsLine.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/ShowDocument.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

/// max(⌊rate × 0.006⌋, 96) frames.
std::int64_t jumpFadeLength(double rate) {
    // At a rate of 44100 the product is 264.6, so the fade lasts 264 frames; at 8000 it is 48, and
    // the minimum of 96 takes over.
    return std::max<std::int64_t>(saturatedInt64(std::floor(rate * 0.006)), 96);
}

/// The divisor that turns a position into seconds: the rate, or 1 when it is not above 1.
double secondsDivisor(double rate) { return rate > 1 ? rate : 1; }

} // namespace

// The processing loop ---------------------------------------------------------------

void PlaybackEngine::processCommands(bool onAudioThread) {
    commandQueue_.drain(drainedCommands_);
    // Whether a command's song still sounds is tested just before that command runs, not once for
    // the batch. A command that switches songs therefore also drops the later ones in the same
    // batch that were made on the song before.
    for (const auto& [command, madeOnSong] : drainedCommands_)
        if (!madeOnSong || soundsStill(*madeOnSong)) processCommand(command, onAudioThread);
}

// A matching ID is not enough: while a choice or a load is awaited the current song is silent, so
// commands tied to it are dropped as well.
bool PlaybackEngine::soundsStill(const Uuid& songID) const {
    return currentSong_ && currentSong_.loaded->song().id == songID && !heldForChoice_ && !awaitingLoad_;
}

// The branch is chosen at compile time for each command type, and a type without a branch does
// nothing here. The thread flag reaches only the log and the jumps, which can wait behind a fade
// on the audio thread.
void PlaybackEngine::processCommand(const TransportCommand& command, bool onAudioThread) {
    using C = TransportCommand;
    AudioPlaybackDiagnostics::shared().logCommand(command, onAudioThread);
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, C::Play>) {
                play();
            } else if constexpr (std::is_same_v<T, C::Pause>) {
                pause();
            } else if constexpr (std::is_same_v<T, C::Stop>) {
                stop();
            } else if constexpr (std::is_same_v<T, C::CueNext>) {
                // Without a next target the command has no effect and the current song plays on.
                if (const auto index = nextTargetIndex()) requestJump({PendingJump::Kind::cue, *index}, onAudioThread);
            } else if constexpr (std::is_same_v<T, C::SeekSamplePosition>) {
                seek(value.samplePosition);
            } else if constexpr (std::is_same_v<T, C::LoadPlaylistIndex>) {
                requestJump({PendingJump::Kind::load, value.index}, onAudioThread);
            } else if constexpr (std::is_same_v<T, C::SetMasterVolume>) {
                editSnapshot([&](TransportSnapshot& stored) { stored.masterVolume = value.volume; });
            } else if constexpr (std::is_same_v<T, C::Panic>) {
                panic();
            } else if constexpr (std::is_same_v<T, C::CueIndex>) {
                requestJump({PendingJump::Kind::cue, value.index}, onAudioThread);
            } else if constexpr (std::is_same_v<T, C::SetNextSong>) {
                setNextSong(value.index);
            } else if constexpr (std::is_same_v<T, C::FadeOut>) {
                startFadeOut(value.seconds, value.then);
            } else if constexpr (std::is_same_v<T, C::SetClickEnabled>) {
                setClickEnabled(value.isEnabled);
            } else if constexpr (std::is_same_v<T, C::SetStopAfterItem>) {
                setStopsAfterItemID(value.itemID);
            }
            // Edits of the document are applied on the main thread by `submit`,
            // where copying the document may allocate.
        },
        command.value());
}

void PlaybackEngine::play() {
    if (fadeOutRemaining_ > 0) cancelFadeOut(true);
    const TransportState before = transportState();
    // A pause leaves the remaining count-in frames in place while a stop zeroes them, so a nonzero
    // rest after a pause means the count-in was interrupted and has to go on instead of starting
    // over.
    const bool continuesCountIn = before == TransportState::paused && countInRemainingFrames_ != 0;
    if (currentSong_) {
        const LoadedSong& loaded = *currentSong_.loaded;
        // The clock may stand outside the play region, for instance at 0 after a panic, so the
        // position is brought inside before the MIDI schedulers and the count-in test use it.
        const std::int64_t position = clampIntoPlayRegion(clock_.currentSamplePosition(), loaded);
        setPosition(position);
        seekMIDISchedulers(static_cast<double>(position) / secondsDivisor(snapshotSampleRate()));
        const auto& plan = loaded.countIn();
        if (!continuesCountIn) {
            // A count-in needs the click on, a plan with frames, and a position at or before the
            // start of playback. Resuming in the middle of a song therefore starts without one.
            if (clickEnabled() && plan && plan->frames > 0 && position <= playbackStartSample(loaded)) {
                countInTotalFrames_ = plan->frames;
                countInRemainingFrames_ = plan->frames;
            } else {
                countInRemainingFrames_ = 0;
            }
        }
    } else if (!continuesCountIn) {
        countInRemainingFrames_ = 0;
    }
    // The state from before the call decides: a play command that arrives while already playing
    // must not cut off a crossfade under way.
    if (before != TransportState::playing) clearCrossfade();
    setTransportState(TransportState::playing);
    armPlayFadeIn();
    setMTCTransportPlaying(true);
    logPlaySession();
}

void PlaybackEngine::pause() {
    // This has to come first. The ramp begins only while the state is still playing and no load or
    // choice is awaited, and it copies the gains of the jump fades, the fade-out and the
    // crossfade, which the calls below erase.
    beginCutRamp();
    heldForChoice_ = false;
    keepTransportAfterAwaitedLoad();
    cancelJump();
    dropFadeOut();
    clearCrossfade();
    setTransportState(TransportState::paused);
    silenceMIDISchedulers(false);
    setMTCTransportPlaying(false);
    clearPeakLevels();
    AudioPlaybackDiagnostics::shared().flushPlaybackPeak("pause");
}

void PlaybackEngine::stop() {
    {
        // The lock covers only the reset of the loop and is released before the transport itself
        // is changed.
        std::lock_guard guard(auditionLoopLock_);
        auditionLoop_.reset();
    }
    beginCutRamp();
    heldForChoice_ = false;
    keepTransportAfterAwaitedLoad();
    cancelJump();
    dropFadeOut();
    clearCrossfade();
    setTransportState(TransportState::stopped);
    // Unlike a pause, a stop gives up a count-in under way, so the next play decides afresh
    // whether to count in.
    countInRemainingFrames_ = 0;
    silenceMIDISchedulers(false);
    alignClockToPlayRegionStart();
    setMTCTransportPlaying(false);
}

// Panic starts no cut ramp, unlike pause and stop. It also sets the master volume back to 1 and
// the position to 0 rather than to the start of the play region; the next play clamps that
// position.
void PlaybackEngine::panic() {
    heldForChoice_ = false;
    keepTransportAfterAwaitedLoad();
    cancelJump();
    dropFadeOut();
    silenceMIDISchedulers(true);
    clearCrossfade();
    setTransportState(TransportState::stopped);
    countInRemainingFrames_ = 0;
    clock_.reset();
    editSnapshot([](TransportSnapshot& stored) {
        stored.samplePosition = 0;
        stored.masterVolume = 1.0;
    });
    setMTCTransportPlaying(false);
}

void PlaybackEngine::seek(std::int64_t samplePosition) {
    // With no song there is no play region to clamp to, so only negative positions are raised to
    // 0.
    const std::int64_t target = currentSong_ ? clampIntoPlayRegion(samplePosition, *currentSong_.loaded)
                                             : std::max<std::int64_t>(samplePosition, 0);
    const bool playing = transportState() == TransportState::playing;
    // The ramp records the clock position and the crossfade gains of what sounds now, so it must
    // begin before the crossfade is cleared and the position moves.
    if (playing) beginCutRamp();
    // A seek ends a count-in even when paused. If it lands at the start of playback, the next play
    // can begin a full count-in again.
    countInRemainingFrames_ = 0;
    clearCrossfade();
    setPosition(target);
    if (playing) armPlayFadeIn();
    const double rate = snapshotSampleRate();
    // The schedulers are given seconds, not frames: 96000 frames at a rate of 48000 become 2.0.
    seekMIDISchedulers(static_cast<double>(target) / secondsDivisor(rate));
    if (rate > 0) resetAllMTCTransportSync(target, rate);
}

void PlaybackEngine::logPlaySession() {
    DiagnosticsLine line;
    line.append("PLAY deviceFormat=");
    if (const auto& format = audioEngine_.outputStreamFormat())
        AudioStreamFormat::appendSummary(line, *format);
    else
        line.append("unknown");
    line.append(" buf=").append(effectiveBufferFrameSize()).append(" rate=").appendDecimal(audioEngine_.sampleRate());
    AudioPlaybackDiagnostics::shared().logPlaybackSession(line.text());
}

// Jumps -----------------------------------------------------------------------------

void PlaybackEngine::requestJump(PendingJump jump, bool onAudioThread) {
    // Over silence (a load or a chosen song awaited) the jump needs no fade-out.
    const bool silent = heldForChoice_ || awaitingLoad_;
    // Only a jump made on the audio thread while music sounds waits for a fade-out. In the other
    // cases it is performed before this call returns.
    if (onAudioThread && transportState() == TransportState::playing && currentSong_ && !silent) {
        if (pendingJump_) releasePreparedSongOf(*pendingJump_); // the newer jump replaces it
        pendingJump_ = jump;
        // A fade-out already running keeps its length and progress, so repeated jumps do not
        // postpone the switch; the latest one is performed when it ends.
        if (jumpFadeOutRemaining_ != 0) return;
        jumpFadeOutTotal_ = jumpFadeLength(snapshotSampleRate());
        jumpFadeOutRemaining_ = jumpFadeOutTotal_;
        return;
    }
    performJump(jump);
}

void PlaybackEngine::performJump(PendingJump jump) {
    heldForChoice_ = false;
    {
        std::lock_guard guard(auditionLoopLock_);
        auditionLoop_.reset();
    }
    dropFadeOut();
    clearCrossfade();
    if (jump.kind == PendingJump::Kind::cue) {
        // A deferred cue returns false and arms nothing here; the cue case of continueAfterLoad
        // arms its own fade-in.
        if (cueIndex(jump.index)) armJumpFadeIn();
        return;
    }
    // A plain load does not start a stopped or paused transport. The continuation only adds a
    // fade-in when the state is already playing.
    if (loadPlaylistIndex(jump.index, LoadContinuation::load) == LoadResult::loaded)
        continueAfterLoad(LoadContinuation::load);
}

void PlaybackEngine::armJumpFadeIn() {
    jumpFadeInTotal_ = jumpFadeLength(snapshotSampleRate());
    jumpFadeInRemaining_ = jumpFadeInTotal_;
}

void PlaybackEngine::cancelJump() {
    // The prepared song is found through the index in the pending jump, so it must be released
    // before the jump is reset.
    if (pendingJump_) releasePreparedSongOf(*pendingJump_);
    pendingJump_.reset();
    // beginCutRamp recognises a jump fade-out by its total, so both values are zeroed. A total of
    // 288 left with 0 remaining would give a gain of 0 and suppress later cut ramps. The fade-in
    // is recognised by its remaining frames, so zeroing those is enough.
    jumpFadeOutRemaining_ = 0;
    jumpFadeOutTotal_ = 0;
    jumpFadeInRemaining_ = 0;
}

void PlaybackEngine::releasePreparedSongOf(const PendingJump& dropped) {
    // The index was stored when the jump was requested, and the playlist may have become shorter
    // or gone since, so it is checked again before use.
    if (!activePlaylist_ || dropped.index < 0 ||
        dropped.index >= static_cast<std::int64_t>(activePlaylist_->items.size()))
        return;
    takePreparedSong(activePlaylist_->items[dropped.index].songID);
}

void PlaybackEngine::dropFadeOut() {
    // The total marks a fade-out as present, even when no frames remain. Without one the snapshot
    // is left untouched.
    if (fadeOutTotal_ <= 0) return;
    fadeOutTotal_ = 0;
    fadeOutRemaining_ = 0;
    editSnapshot([](TransportSnapshot& stored) { stored.isFadingOut = false; });
}

bool PlaybackEngine::cueIndex(std::int64_t index) {
    if (!activePlaylist_) return false;
    if (index < 0 || index >= static_cast<std::int64_t>(activePlaylist_->items.size())) return false;
    // A song preloaded for this index is taken over directly; loading is the fallback. When the
    // load is deferred, play must not start here, and the cue case of continueAfterLoad has the
    // same align and start steps.
    if (!adoptPreloadedSong(index)) {
        const LoadResult result = loadPlaylistIndex(index, LoadContinuation::cue);
        if (result == LoadResult::deferred) return false;
    }
    if (!currentSong_) return false;
    alignClockToPlayRegionStart();
    startPlayingCurrentSong();
    return true;
}

// The clock must already stand where play is to begin, because nothing here moves it; the callers
// align it first.
void PlaybackEngine::startPlayingCurrentSong() {
    armPlayFadeIn();
    setTransportState(TransportState::playing);
    setMTCTransportPlaying(true);
    schedulePreloadNextSong();
}

void PlaybackEngine::continueAfterLoad(LoadContinuation then) {
    // The cases differ in what they do to the transport: none leaves it alone, load keeps its
    // state, while cue and advance start play from the region start. Only advance starts without
    // the jump fade-in.
    switch (then) {
    case LoadContinuation::none: return;
    case LoadContinuation::load:
        if (transportState() == TransportState::playing) armJumpFadeIn();
        return;
    case LoadContinuation::cue:
        if (!currentSong_) return;
        alignClockToPlayRegionStart();
        startPlayingCurrentSong();
        armJumpFadeIn();
        return;
    case LoadContinuation::advance:
        alignClockToPlayRegionStart();
        clearCrossfade();
        startPlayingCurrentSong();
        return;
    }
}

// The next song, the fade-out -------------------------------------------------------

void PlaybackEngine::setNextSong(std::optional<std::int64_t> index) {
    if (!activePlaylist_) return;
    const auto count = static_cast<std::int64_t>(activePlaylist_->items.size());
    editSnapshot([&](TransportSnapshot& stored) {
        // A missing or out-of-range index, or that of the current item, clears the choice. With 5
        // items and item 2 current, 4 is stored, while 2 and 5 clear it.
        if (!index || *index < 0 || *index >= count || *index == stored.playlistIndex)
            stored.nextSongIndex.reset();
        else
            stored.nextSongIndex = index;
    });
    // The target is worked out after the edit above and so reflects the new choice. A preload that
    // already fits it is kept, which avoids preparing the same song twice.
    if (preloadedNextSong_) {
        const auto target = nextTargetIndex();
        if (target && isPreloadValidForPlaylistIndex(*preloadedNextSong_.loaded, *target)) return;
    }
    clearPreloadedNextSong();
    schedulePreloadNextSong();
}

void PlaybackEngine::startFadeOut(double seconds, FadeOutEnd then) {
    // Over the silence that waits for a chosen song or a load there is nothing to
    // fade: it ends at once, and the load that comes does not start the music.
    if (heldForChoice_ || awaitingLoad_) {
        keepTransportAfterAwaitedLoad();
        finishFadeOut(then);
        return;
    }
    if (transportState() == TransportState::playing && currentSong_) {
        // A second request during a running fade-out ends it at once, with the ending given by the
        // first request; the new length and ending are ignored.
        if (fadeOutRemaining_ < 1) {
            cancelJump();
            const double rate = snapshotSampleRate();
            // NaN needs its own test because std::max would pass it through as its first argument.
            // Shorter or negative times become 0.05 seconds, which is 2400 frames at 48000.
            const double length = (std::isnan(seconds) ? 0.05 : std::max(seconds, 0.05)) * rate;
            fadeOutTotal_ = std::max<std::int64_t>(saturatedInt64(std::floor(length)), 64);
            fadeOutRemaining_ = fadeOutTotal_;
            fadeOutThen_ = then;
            editSnapshot([](TransportSnapshot& stored) { stored.isFadingOut = true; });
        } else {
            finishFadeOut(fadeOutThen_);
        }
        return;
    }
    // When nothing is playing there is no sound to fade, so the requested ending is carried out
    // immediately.
    finishFadeOut(then);
}

// Playlist operations on the main thread ---------------------------------------------

void PlaybackEngine::replaceActivePlaylist(const Playlist& playlist) {
    if (!document_) return;
    publishDocument(documentWithPlaylist(playlist));
    // The copy and the search for the current song are done before the render lock is taken, to
    // keep the locked part short. The lock then covers the swap, the reset of the chosen index,
    // which counted items of the old list, and the sync together.
    auto next = std::make_shared<const Playlist>(playlist);
    const std::optional<std::int64_t> hint = currentSongItemIndex(*next);
    RenderLockScope scope(*this);
    setActivePlaylist(std::move(next));
    editSnapshot([](TransportSnapshot& stored) { stored.nextSongIndex.reset(); });
    syncPlaylistIndexLocked(hint);
    refreshNextSongPreload(nullptr);
}

void PlaybackEngine::syncPlaylistIndexWithCurrentSong() {
    if (!activePlaylist_) return;
    const std::optional<std::int64_t> hint = currentSongItemIndex(*activePlaylist_);
    RenderLockScope scope(*this);
    syncPlaylistIndexLocked(hint);
}

std::optional<std::int64_t> PlaybackEngine::currentSongItemIndex(const Playlist& playlist) const {
    const std::optional<Uuid> currentID = snapshot().currentSongID;
    if (!currentID) return std::nullopt;
    const auto& items = playlist.items;
    // The first match wins when a song is listed more than once: in A, B, A with A current the
    // result is 0.
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const PlaylistItem& item) { return item.songID == *currentID; });
    if (found == items.end()) return std::nullopt;
    return found - items.begin();
}

// The caller must hold the render lock. The hint is only a shortcut from a search made before
// locking and is checked before it is trusted.
void PlaybackEngine::syncPlaylistIndexLocked(std::optional<std::int64_t> hint) {
    if (!activePlaylist_) return;
    const auto& items = activePlaylist_->items;
    if (items.empty()) {
        // An empty playlist can hold no current song. The schedulers are silenced before the song
        // is let go, and the transport state stays as it was.
        silenceMIDISchedulers(false);
        currentSong_ = {};
        editSnapshot([](TransportSnapshot& stored) {
            stored.currentSongID.reset();
            stored.playlistIndex = 0;
        });
        clearPreloadedNextSong();
        return;
    }
    std::optional<Uuid> currentID;
    std::int64_t index = 0;
    {
        // The song ID and the index are read under one lock so that they belong to the same
        // moment.
        std::lock_guard guard(snapshotLock_);
        currentID = snapshotStorage_.currentSongID;
        index = snapshotStorage_.playlistIndex;
    }
    if (currentID) {
        // The render thread may have changed the song since the main thread looked.
        const auto count = static_cast<std::int64_t>(items.size());
        if (!hint || *hint < 0 || *hint >= count || items[*hint].songID != *currentID) {
            const auto found = std::find_if(items.begin(), items.end(),
                                            [&](const PlaylistItem& item) { return item.songID == *currentID; });
            hint = found == items.end() ? std::nullopt : std::optional<std::int64_t>(found - items.begin());
        }
        if (hint) {
            editSnapshot([&](TransportSnapshot& stored) { stored.playlistIndex = *hint; });
            return;
        }
    }
    clearPreloadedNextSong();
    // The current song is not in the list, or there is none, so the old index is kept as far as
    // the list reaches: index 5 in a list of 3 becomes 2.
    index = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(items.size()) - 1);
    editSnapshot([&](TransportSnapshot& stored) { stored.playlistIndex = index; });
    // When stopped, only the index moves. When playing or paused, the item there is loaded with no
    // continuation, so this call asks for no start or fade-in afterwards.
    const TransportState state = transportState();
    if (state == TransportState::playing || state == TransportState::paused)
        loadPlaylistIndex(index, LoadContinuation::none);
}

void PlaybackEngine::renameSong(const Uuid& id, const std::string& title) {
    if (!document_) return;
    const Song* song = document_->song(id);
    // An unknown song or an unchanged title ends here, which saves an edit of the document.
    if (!song || song->title == title) return;
    editDocument([&](ShowDocument& document) {
        // The song is looked up again because the pointer above leads into the read-only published
        // document, while the change belongs in the one handed to the edit.
        if (Song* stored = firstWithID(document.songs, id)) stored->title = title;
    });
}

} // namespace cadenzio
