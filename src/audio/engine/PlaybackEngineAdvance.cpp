// What happens when a song reaches the end of its play region: stop in Single
// mode, start the next song in Full mode, with an equal-power crossfade when the
// playlist sets one; the stop-after marker; and the next-song preload that has
// the next song decoded before its turn.
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "audio/engine/mix/GainStages.hpp"
#include "audio/engine/mix/TrackMixer.hpp"
#include "audio/engine/song/PlayRegionSamples.hpp"
#include "audio/engine/song/SongPreparation.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/model/ShowDocument.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
// The end of a song -----------------------------------------------------------------

bool PlaybackEngine::handleEndOfSong(std::int64_t frameCount, const MixSnapshot& mix) {
    // Returns true when this block ends the song, holds it for the choice or starts its crossfade,
    // and false while the song plays on. A song without an end never leaves through here.
    if (!currentSong_) return false;
    const auto& end = mix.endSample;
    if (!end) return false;
    const std::int64_t position = clock_.currentSamplePosition();
    if (choicePending_) {
        // While the operator's choice is prepared nothing else starts: at its end
        // the song waits in silence for the chosen one.
        if (position + frameCount < *end) return false;
        // Logged before setPosition moves the playhead, so the entry keeps the position at which
        // the end was met.
        AudioPlaybackDiagnostics::shared().logSongEnd(position, *end, frameCount, mix.song->title, "awaitChoice");
        heldForChoice_ = true;
        setPosition(*end);
        // A jump asked for just before needs no fade-out over the silence.
        jumpFadeOutRemaining_ = 0;
        return true;
    }
    // Tried before the plain end. It declines once this block reaches the end, so such a block
    // falls through to the check below.
    if (beginCrossfadeIfDue(mix, *end, frameCount)) return true;
    // The end counts as reached in the block that touches it, not the one after: at position
    // 47,800 with 256 frames and an end at 48,000, the sum 48,056 ends the song now.
    if (position + frameCount >= *end) {
        const char* action = "stop";
        if (activePlaylist_ && activePlaylist_->advanceMode == PlaylistAdvanceMode::automatic)
            action = nextTargetIndex() ? "advance" : "stopPlaylistComplete";
        AudioPlaybackDiagnostics::shared().logSongEnd(position, *end, frameCount, mix.song->title, action);
        advancePlaylistAtEnd();
        return true;
    }
    // Runs for each block that gets this far. Repeats are harmless, because
    // schedulePreloadNextSong returns early when a song is already preloaded or requested.
    if (shouldPreloadNext(*end)) schedulePreloadNextSong();
    return false;
}

// The cases are tried in order of precedence: a running fade-out, no playlist, the stop-after
// marker, a mode that doesn't advance, the end of the playlist, and only then the next song.
void PlaybackEngine::advancePlaylistAtEnd() {
    if (fadeOutTotal_ > 0) {
        finishFadeOut(fadeOutThen_);
        return;
    }
    if (!activePlaylist_) {
        setTransportState(TransportState::stopped);
        return;
    }
    if (stopsAfterCurrentSong()) {
        // The marker is cleared as it takes effect, so it stops playback once and not again when
        // the item is next played.
        setStopsAfterItemID(std::nullopt);
        stopWithPlayheadAtCurrentSongEnd();
        return;
    }
    if (activePlaylist_->advanceMode != PlaylistAdvanceMode::automatic) {
        stopWithPlayheadAtCurrentSongEnd();
        return;
    }
    const auto next = nextTargetIndex();
    if (!next) {
        clearPreloadedNextSong();
        stopWithPlayheadAtCurrentSongEnd();
        return;
    }
    // The preloaded song is tried first, and loadPlaylistIndex runs only when it can't be adopted.
    // A deferred load returns without continuing, since the new song isn't in place yet.
    if (!adoptPreloadedSong(*next) && loadPlaylistIndex(*next, LoadContinuation::advance) == LoadResult::deferred)
        return;
    // The load may have left no current song, in which case there is nothing to continue with.
    if (currentSong_) continueAfterLoad(LoadContinuation::advance);
}

void PlaybackEngine::stopWithPlayheadAtCurrentSongEnd() {
    setTransportState(TransportState::stopped);
    silenceMIDISchedulers(false);
    setMTCTransportPlaying(false);
    clearPreloadedNextSong();
    if (!currentSong_) return;
    // Puts the playhead exactly on the end, although the last block may have stopped short of it
    // or run past it. A song without an end keeps its position.
    if (const auto end = playbackEndSample(*currentSong_.loaded)) setPosition(*end);
}

bool PlaybackEngine::stopsAfterCurrentSong() const {
    const std::optional<Uuid> marked = stopsAfterItemID();
    if (!marked || !activePlaylist_) return false;
    std::int64_t index = 0;
    {
        // The index is copied out under the lock, which is released before the playlist is looked
        // at.
        std::lock_guard guard(snapshotLock_);
        index = snapshotStorage_.playlistIndex;
    }
    const auto& items = activePlaylist_->items;
    if (index < 0 || index >= static_cast<std::int64_t>(items.size())) return false;
    // Compares the playlist item's id, not the song's, so a song listed twice stops only at the
    // marked entry.
    return items[index].id == *marked;
}

// The crossfade ---------------------------------------------------------------------

std::int64_t PlaybackEngine::crossfadeFrames(const Song& outgoing, const LoadedSong& outgoingMedia,
                                             const Song& incoming, const LoadedSong& incomingMedia) const {
    if (!activePlaylist_ || activePlaylist_->advanceMode == PlaylistAdvanceMode::manual) return 0;
    const double milliseconds = activePlaylist_->crossfadeMilliseconds;
    const double rate = playbackSampleRate();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (!(milliseconds > 0) || !(rate > 0)) return 0;
    const auto outgoingEnd = PlayRegionSamples::end(outgoing, outgoingMedia.media(), rate);
    const auto incomingEnd = PlayRegionSamples::end(incoming, incomingMedia.media(), rate);
    if (!outgoingEnd || !incomingEnd) return 0;
    const std::int64_t setting = saturatedInt64(std::floor(milliseconds / 2000 * rate));
    // Neither song may spend more than half its play region in one crossfade, which leaves room
    // for a fade in and a fade out. A region of 144,000 frames allows at most 72,000.
    const std::int64_t outgoingHalf = (*outgoingEnd - PlayRegionSamples::start(outgoing, rate)) / 2;
    const std::int64_t incomingHalf = (*incomingEnd - PlayRegionSamples::start(incoming, rate)) / 2;
    // A region whose end lies before its start gives a negative half. The lower bound turns that
    // into 0, meaning no crossfade.
    return std::max<std::int64_t>(std::min({setting, outgoingHalf, incomingHalf}), 0);
}

bool PlaybackEngine::beginCrossfadeIfDue(const MixSnapshot& mix, std::int64_t endSample, std::int64_t frameCount) {
    // No second crossfade starts over a running one, and a fade-out, a pending jump or the
    // stop-after marker each rule out moving into the next song.
    if (crossfadeOutgoing_ || fadeOutTotal_ != 0 || pendingJump_ || stopsAfterCurrentSong()) return false;
    const auto next = nextTargetIndex();
    if (!next || !preloadedNextSong_ || !isPreloadValidForPlaylistIndex(*preloadedNextSong_.loaded, *next))
        return false;
    // Refers into preloadedNextSong_, which adoptPreloadedSong empties below, so it may only be
    // read before that call.
    const LoadedSong& incoming = *preloadedNextSong_.loaded;
    const std::int64_t length = crossfadeFrames(*mix.song, *mix.loaded, definitionOf(incoming), incoming);
    const std::int64_t position = clock_.currentSamplePosition();
    const std::int64_t after = position + frameCount;
    const std::int64_t left = endSample - after;
    // Due once the frames left after this block fit into the length. With length 96,000, end
    // 480,000 and 512 frames, position 383,400 leaves 96,088 and waits; the next block, at
    // 383,912, leaves 95,576 and starts.
    if (!(length > 0 && left > 0 && length >= left)) return false;
    AudioPlaybackDiagnostics::shared().logSongEnd(position, endSample, frameCount, mix.song->title, "crossfade");
    // Must be kept before adoptPreloadedSong installs the new song over currentSong_.
    crossfadeOutgoing_ = currentSong_;
    crossfadeOutgoingPosition_ = after;
    crossfadeOutgoingEnd_ = endSample;
    // Takes the frames really left, not the computed length, so that a crossfade starting late
    // still completes its whole curve by the end of the outgoing song.
    crossfadeLength_ = left;
    publishCrossfadeStatus();
    adoptPreloadedSong(*next);
    alignClockToPlayRegionStart();
    setMTCTransportPlaying(true);
    // Adopting the song emptied the preload slot, so the one after it can be requested now.
    schedulePreloadNextSong();
    return true;
}

void PlaybackEngine::mixCrossfadeOutgoing(float* output, std::int64_t frameCount, std::int64_t channelCount,
                                          const MixSnapshot& mix) {
    if (!crossfadeOutgoing_ || crossfadeLength_ <= 0) return;
    const std::int64_t left = crossfadeOutgoingEnd_ - crossfadeOutgoingPosition_;
    // The last block is usually partial: with 200 frames left and a block of 512, only 200 are
    // mixed.
    const std::int64_t frames = std::min(left, frameCount);
    if (left < 0 || frames < 1) {
        clearCrossfade();
        return;
    }
    float* scratch = crossfadeScratch_.data();
    // Cleared so that nothing from the previous block remains under the outgoing song.
    std::fill_n(scratch, frames * channelCount, 0.0f);
    const std::int64_t elapsed = crossfadeLength_ - left;
    const LoadedSong& outgoing = *crossfadeOutgoing_.loaded;
    const Song& song = definitionOf(outgoing);
    const std::vector<TrackGroup>& groups = *mix.groups;
    const std::int64_t groupCount = busGroupCount(groups);
    // The outgoing song brings its own definition and audio but is mixed through the groups of the
    // current mix.
    TrackMixer::mixSong(song, groups, outgoing.pcmByTrackID(), snapshotSampleRate(), crossfadeOutgoingPosition_, frames,
                        channelCount, groupBusScratch_.data(), groupCount, scratch, clickEnabled());
    if (groupCount > 0) updateGroupPeaks(groupBusScratch_.data(), groupCount, frames);
    if (song.fadeInSeconds > 0 || song.fadeOutSeconds > 0)
        applySongFade(scratch, frames, channelCount, song,
                      PlayRegionSamples::end(song, outgoing.media(), playbackSampleRate()), crossfadeOutgoingPosition_);
    const float trim = outputTrimGain();
    if (trim != 1) GainStages::scale(scratch, frames * channelCount, trim);
    applyFadeOutGain(scratch, frames, channelCount);
    // Song fade, trim and fade-out gain have by now been applied to the scratch buffer alone. The
    // output is first touched here, with elapsed placing the block on the curve: length 96,000
    // with 95,488 left starts at 512.
    GainStages::mixEqualPowerCrossfade(output, scratch, frames, channelCount, elapsed, crossfadeLength_);
    advanceCrossfade(frames);
}

void PlaybackEngine::advanceCrossfade(std::int64_t frames) {
    crossfadeOutgoingPosition_ += frames;
    if (crossfadeOutgoingPosition_ < crossfadeOutgoingEnd_)
        publishCrossfadeStatus();
    else
        clearCrossfade();
}

void PlaybackEngine::clearCrossfade() {
    crossfadeOutgoing_ = {};
    crossfadeOutgoingPosition_ = 0;
    crossfadeOutgoingEnd_ = 0;
    crossfadeLength_ = 0;
    // Publishing after the reset makes crossfadeOutgoingStatus report no crossfade.
    publishCrossfadeStatus();
}

void PlaybackEngine::publishCrossfadeStatus() {
    // Readers get these copies and never the working fields. Id and position change under one
    // lock, so a reader can't pair one song with another's position.
    std::lock_guard guard(crossfadeStatusLock_);
    crossfadeStatusSongID_ = crossfadeOutgoing_ ? std::optional(crossfadeOutgoing_.loaded->song().id) : std::nullopt;
    crossfadeStatusPosition_ = crossfadeOutgoingPosition_;
}

std::optional<PlaybackEngine::CrossfadeStatus> PlaybackEngine::crossfadeOutgoingStatus() const {
    std::lock_guard guard(crossfadeStatusLock_);
    if (!crossfadeStatusSongID_) return std::nullopt;
    return CrossfadeStatus{*crossfadeStatusSongID_, crossfadeStatusPosition_};
}

// The next-song preload ---------------------------------------------------------------

bool PlaybackEngine::shouldPreloadNext(std::int64_t endSample) const {
    if (!activePlaylist_ || !nextTargetIndex()) return false;
    const double rate = playbackSampleRate();
    if (!(rate > 0)) return false;
    const std::int64_t remaining = endSample - clock_.currentSamplePosition();
    if (remaining <= 0) return false;
    const Playlist& playlist = *activePlaylist_;
    const double base =
        playlist.advanceMode == PlaylistAdvanceMode::automatic ? playlist.crossfadeMilliseconds / 1000 + 5 : 0;
    std::int64_t index = 0;
    {
        std::lock_guard guard(snapshotLock_);
        index = snapshotStorage_.playlistIndex;
    }
    // An index outside the items (it should not happen while a song plays) takes the default lead.
    const bool inside = index >= 0 && index < static_cast<std::int64_t>(playlist.items.size());
    const std::optional<double> itemLead = inside ? playlist.items[index].preloadLeadSeconds : std::nullopt;
    // An item's own lead can lengthen the base but not undercut it. In automatic mode a 4,000 ms
    // crossfade gives a base of 9 s: an item lead of 2 s still yields 9, and no item lead yields
    // 10.
    const double lead = itemLead ? std::max(base, *itemLead) : std::max(base, 10.0);
    // With a lead of 10 s at 48,000 Hz, the preload becomes due at 480,000 frames before the end.
    return lead >= static_cast<double>(remaining) / rate;
}

void PlaybackEngine::schedulePreloadNextSong() {
    // While a chosen song is prepared the next song is the one after it, known once it is current.
    if (preloadedNextSong_ || choicePending_ || !activePlaylist_ || !cycleDocument_) return;
    const auto next = nextTargetIndex();
    if (!next) return;
    const Uuid songID = activePlaylist_->items[*next].songID;
    if (!cycleDocument_->song(songID)) return;
    std::int64_t token = 0;
    {
        std::lock_guard guard(preloadLock_);
        // A preparation of another song, no longer the next one, gives way to this one.
        if (preloadNextScheduled_ && preloadScheduledSong_ == songID) return;
        preloadNextScheduled_ = true;
        preloadScheduledSong_ = songID;
        // A new token outdates earlier requests: startPreload and finishPreload compare theirs
        // with it and drop out when they differ.
        token = ++preloadToken_;
    }
    renderRequests_.requestPreload({songID, token});
}

void PlaybackEngine::cancelPreload() {
    {
        std::lock_guard guard(preloadLock_);
        // A decode already under way may still report back, but finishPreload then finds another
        // token and ignores it. A song already in preloadedNextSong_ stays there.
        ++preloadToken_;
        preloadNextScheduled_ = false;
        preloadScheduledSong_.reset();
    }
    letGoOfDecode(preloadClaim_);
}

void PlaybackEngine::startPreload(const Uuid& songID, std::int64_t token) {
    {
        std::lock_guard guard(preloadLock_);
        if (preloadToken_ != token) return; // a newer request, or none any more
    }
    bool wanted = false;
    {
        RenderLockScope scope(*this);
        wanted = isStillPreloadTarget(songID);
    }
    const std::optional<SongDecodeContext> context = wanted ? publishedDecodeContext(songID) : std::nullopt;
    // The decode of the song the preparation replaces goes on only when this one joins it.
    DecodeClaim replaced = std::exchange(preloadClaim_, 0);
    if (!context) {
        {
            std::lock_guard guard(preloadLock_);
            // Only the request that still holds the token may reset the flags; otherwise it would
            // wipe those of a newer one.
            if (preloadToken_ == token) {
                preloadNextScheduled_ = false;
                preloadScheduledSong_.reset();
            }
        }
        letGoOfDecode(replaced);
        return;
    }
    // A song already prepared for the same context needs no decode and goes straight to
    // finishPreload.
    if (const PreparedSong prepared = peekPreparedSong(songID); prepared && serves(prepared, *context)) {
        letGoOfDecode(replaced);
        finishPreload(songID, token, prepared);
        return;
    }
    preloadClaim_ = decodeSong(std::move(*context), [this, songID, token](const PreparedSong& prepared) {
        finishPreload(songID, token, prepared);
    });
    letGoOfDecode(replaced);
}

void PlaybackEngine::finishPreload(const Uuid& songID, std::int64_t token, const PreparedSong& prepared) {
    {
        std::lock_guard guard(preloadLock_);
        if (preloadToken_ != token) return; // a newer request runs
        // Reset before the check below, because schedulePreloadNextSong would otherwise take this
        // song for still being prepared and return. The lock is also released first: elsewhere
        // preloadLock_ is taken inside the render lock, and the reverse order could deadlock.
        preloadNextScheduled_ = false;
        preloadScheduledSong_.reset();
    }
    // The song's media, the folder or the rate may have changed while it was decoded.
    const std::optional<SongDecodeContext> context = publishedDecodeContext(songID);
    const bool current = context && serves(prepared, *context);
    bool wanted = false;
    std::shared_ptr<const std::optional<std::filesystem::path>> bundle;
    {
        RenderLockScope scope(*this);
        // Checked again under the render lock, since the next song may have changed during the
        // decode. If it did, the result is dropped and the new next song requested.
        wanted = current && isStillPreloadTarget(songID);
        if (wanted)
            preloadedNextSong_ = prepared;
        else
            schedulePreloadNextSong();
        bundle = bundleURL_;
    }
    // Called after the render lock is released, with the bundle copied under it, so the callback
    // doesn't hold up rendering.
    if (wanted && onNextSongDidPreload_) onNextSongDidPreload_(prepared.loaded->song(), *bundle);
}

bool PlaybackEngine::isStillPreloadTarget(const Uuid& songID) const {
    // A filled slot also answers no, so a finished preload isn't replaced by a second one.
    if (preloadedNextSong_ || !activePlaylist_) return false;
    const auto next = nextTargetIndex();
    if (!next || *next >= static_cast<std::int64_t>(activePlaylist_->items.size())) return false;
    if (activePlaylist_->items[*next].songID != songID) return false;
    return cycleDocument_ && cycleDocument_->song(songID);
}

bool PlaybackEngine::isPreloadValidForPlaylistIndex(const LoadedSong& loaded, std::int64_t index) const {
    if (!activePlaylist_ || index < 0 || index >= static_cast<std::int64_t>(activePlaylist_->items.size()))
        return false;
    const Uuid& id = loaded.song().id;
    // Compares songs, not items, so a preload stays valid when the next entry changes to another
    // one with the same song.
    if (activePlaylist_->items[index].songID != id) return false;
    return cycleDocument_ && cycleDocument_->song(id);
}

bool PlaybackEngine::adoptPreloadedSong(std::int64_t index) {
    if (!preloadedNextSong_ || !isPreloadValidForPlaylistIndex(*preloadedNextSong_.loaded, index)) {
        // A preload that doesn't match the index is thrown away, leaving the caller to load the
        // song itself.
        clearPreloadedNextSong();
        return false;
    }
    const PreparedSong song = std::exchange(preloadedNextSong_, PreparedSong{});
    installLoadedSong(song);
    const Uuid id = song.loaded->song().id;
    // A command that counted on a song prepared for it is served all the same.
    takePreparedSong(id);
    editSnapshot([&](TransportSnapshot& stored) {
        stored.playlistIndex = index;
        stored.currentSongID = id;
        // A queued next song is used up only when it is the one adopted; a different queued index
        // stays.
        if (stored.nextSongIndex == index) stored.nextSongIndex.reset();
    });
    return true;
}

void PlaybackEngine::clearPreloadedNextSong() {
    preloadedNextSong_ = {};
    {
        std::lock_guard guard(preloadLock_);
        // Unlike cancelPreload, this leaves the token alone, so a running preparation may still
        // finish. finishPreload then keeps its song only if it is still the next one.
        preloadNextScheduled_ = false;
        preloadScheduledSong_.reset();
    }
    currentEvents_->nextSongPreloadDidClear();
}

void PlaybackEngine::invalidateNextSongPreload() {
    // clearPreloadedNextSong doesn't take the render lock itself, though the slot it empties is
    // filled under it.
    RenderLockScope scope(*this);
    clearPreloadedNextSong();
}

} // namespace cadenzio
