// How a document and a playlist position become the current song: the decode
// context and the assembly of a prepared song, loading a document, making a
// playlist item current (with the main thread decoding what the render thread
// may not), installing a song with its players, the play region, following the
// device's sample rate, and the MIDI and timecode hooks of the transport.
#include "audio/device/AudioStreamFormat.hpp"
#include "audio/diagnostics/AudioPlaybackDiagnostics.hpp"
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "audio/engine/song/PlayRegionSamples.hpp"
#include "audio/engine/song/PlaybackSampleRate.hpp"
#include "audio/engine/song/SongDecodeInputs.hpp"
#include "audio/engine/song/SongPreparation.hpp"
#include "audio/midi/MIDIOutput.hpp"
#include "core/foundation/Clamping.hpp"
#include "core/levels/OutputTrim.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/ShowDocument.hpp"
#include "core/model/ShowGroupDefaults.hpp"
#include "core/model/SongNormalization.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

// Chooses the row to open. A restored index wins whenever it is in range, even if that item is
// skipped; otherwise the first item not skipped is taken, and row 0 when all are skipped. With
// three items of which the first is skipped, restoring 2 gives 2, while restoring 3 is out of
// range and gives 1. An empty playlist gives no index.
std::optional<std::int64_t> startIndex(const Playlist& playlist, std::optional<std::int64_t> restoring) {
    const auto count = static_cast<std::int64_t>(playlist.items.size());
    if (count == 0) return std::nullopt;
    if (restoring && *restoring >= 0 && *restoring < count) return restoring;
    for (std::int64_t i = 0; i < count; ++i)
        if (!playlist.items[i].isSkipped) return i;
    return 0;
}

// A song whose ID the document does not hold is left out rather than added, so a song deleted
// during its decode does not come back.
void replaceSong(ShowDocument& document, const Song& song) {
    if (Song* stored = firstWithID(document.songs, song.id)) *stored = song;
}

} // namespace

// Works on its own copy, so the caller's document stays as it was. A document that already has
// groups passes through unchanged; otherwise groups and songs are both taken from the migration,
// since its songs were moved out for it.
ShowDocument PlaybackEngine::withShowGroups(ShowDocument document) {
    if (document.groups.empty()) {
        auto migrated = ShowGroupDefaults::migrateLegacyGroups({}, std::move(document.songs));
        document.groups = std::move(migrated.groups);
        document.songs = std::move(migrated.songs);
    }
    return document;
}

// Preparing songs ---------------------------------------------------------------------

SongDecodeContext PlaybackEngine::makeDecodeContext(const Song& song) const {
    // Reads the document and rate that the cycle plays with, whereas publishedDecodeContext starts
    // from document_ and the decode rate.
    return makeDecodeContext(song, cycleDocument_.get(), *bundleURL_, playbackSampleRate());
}

// Document, bundle and rate come in as arguments, so load can describe a song of a document that
// is not published yet. Without a document the song is given an empty list of groups and no
// placeholder audio.
SongDecodeContext PlaybackEngine::makeDecodeContext(const Song& song, const ShowDocument* document,
                                                    const std::optional<std::filesystem::path>& bundleURL,
                                                    double rate) const {
    SongDecodeContext context;
    context.song =
        SongNormalization::ensuringTrackAssignments(song, document ? document->groups : std::vector<TrackGroup>{});
    context.targetRate = PlaybackSampleRate::whole(rate);
    if (bundleURL) context.mediaBase = ShowBundleIO::mediaDirectory(*bundleURL);
    context.usesRehearsalPlaceholderAudio = document && document->manifest.usesRehearsalPlaceholderAudio;
    // Needs the adjusted song and the media directory set above, so it has to follow both.
    context.mediaFiles = SongMediaFiles::of(context.song, context.mediaBase);
    // Locked only now, so that the media files are gathered without holding up
    // setMissingMediaIssues.
    std::lock_guard guard(missingMediaLock_);
    context.missingMediaIssues = missingMediaIssues_;
    return context;
}

// Replaces the whole map instead of merging into it: a path left out of the new map no longer has
// an issue. Contexts made earlier keep what they were given.
void PlaybackEngine::setMissingMediaIssues(std::map<std::string, LocalizedText> issueByMediaPath) {
    std::lock_guard guard(missingMediaLock_);
    missingMediaIssues_ = std::move(issueByMediaPath);
}

// Gives nothing when there is no document or it lacks the song. While the decode rate is not yet
// positive, the rate in the document's manifest stands in for it.
std::optional<SongDecodeContext> PlaybackEngine::publishedDecodeContext(const Uuid& songID) const {
    const Song* song = document_ ? document_->song(songID) : nullptr;
    if (!song) return std::nullopt;
    const double rate = decodeRate();
    return makeDecodeContext(*song, document_.get(), *bundleURL_, rate > 0 ? rate : document_->manifest.sampleRate);
}

// Copies the ID out under the lock because the render thread can install another song. The answer
// may be out of date once the lock is released, so callers must cope with a song that has changed
// since.
std::optional<Uuid> PlaybackEngine::currentSongID() const {
    std::lock_guard guard(renderLock_);
    if (!currentSong_) return std::nullopt;
    return currentSong_.loaded->song().id;
}

// Bundles the loaded song, the context it was decoded from and its players. The context is kept so
// that the song can later be checked against what a decode would now read. The MIDI output is
// asked for only when the song sends MIDI; otherwise the players get null.
PlaybackEngine::PreparedSong PlaybackEngine::makePrepared(LoadedSong loaded, const SongDecodeContext& decodedFrom) {
    PreparedSong prepared;
    prepared.loaded = keepAlive_.retain(std::make_shared<const LoadedSong>(std::move(loaded)));
    prepared.decodedFrom = keepAlive_.retain(std::make_shared<const SongDecodeContext>(decodedFrom));
    MIDIOutput* output = SongPlayers::sendsMIDI(*prepared.loaded) ? midiOutput() : nullptr;
    prepared.players = keepAlive_.retain(std::make_shared<SongPlayers>(*prepared.loaded, output, destinationLookup_));
    return prepared;
}

// Makes the output on first need. The flag is set even if there is no factory or it returned null,
// so the attempt is made once and later calls return the same result, which may be null.
MIDIOutput* PlaybackEngine::midiOutput() {
    if (!isMIDIOutputMade_ && makeMIDIOutput_) midiOutput_ = makeMIDIOutput_();
    isMIDIOutputMade_ = true;
    return midiOutput_.get();
}

// Pairs the decoded media with the newest definition of the song when the two still fit together,
// and otherwise with the definition the decode began from. Both finished queue decodes and
// decodeNow end here.
PlaybackEngine::PreparedSong PlaybackEngine::assembleLoadedSong(const SongDecodeContext& context,
                                                                DecodedSongMedia decoded) {
    SongPreparation::AssembledSong assembled = SongPreparation::assemble(context, std::move(decoded));
    // The song may have been edited while it was decoded (its loudness gain, its
    // trims, its volume): the edits are kept, the decode adds only the length it found.
    if (const Song* latest = document_ ? document_->song(context.song.id) : nullptr) {
        Song edited = SongNormalization::ensuringTrackAssignments(*latest, document_->groups);
        // An edited length fits if it is the one the decode started from, or if the decode found a
        // length of its own to replace it. If the decode began with 180 seconds, the edit says 200
        // and the decode changed nothing, the edited definition is not used.
        const bool sameLength = assembled.songChanged || edited.durationSeconds == context.song.durationSeconds;
        if (edited != context.song && sameLength && SongDecodeInputs::songsDecodeAlike(edited, context.song)) {
            if (assembled.songChanged) {
                // The length found goes in before the trims are normalized, because they are
                // fitted to it. The edited song is then what is stored, so that the edits made
                // during the decode survive in the document.
                edited.durationSeconds = assembled.loaded.song().durationSeconds;
                edited = edited.normalizedTrim(edited.durationSeconds);
                persistSongInDocument(edited);
            }
            // The context remains the one the media was really read with, not one made from the
            // edited song.
            return makePrepared(LoadedSong(std::move(edited), assembled.loaded), context);
        }
    }
    if (assembled.songChanged) persistSongInDocument(assembled.loaded.song());
    return makePrepared(std::move(assembled.loaded), context);
}

void PlaybackEngine::persistSongInDocument(const Song& song) {
    editDocument([&](ShowDocument& document) { replaceSong(document, song); });
}

// Writes a changed song straight into the document it is given, which load has not published yet,
// so this bypasses editDocument. The decode runs on the calling thread, and its empty stop token
// can never ask it to stop.
PlaybackEngine::PreparedSong PlaybackEngine::prepareSongInto(ShowDocument& document, const SongDecodeContext& context) {
    auto assembled = SongPreparation::assemble(context, decodeMedia_(context, {}));
    if (assembled.songChanged) replaceSong(document, assembled.loaded.song());
    return makePrepared(std::move(assembled.loaded), context);
}

// Blocks the caller until the decode is done and does not join one already in flight.
// loadPlaylistIndex therefore calls it only while the audio device is not running.
PlaybackEngine::PreparedSong PlaybackEngine::decodeNow(const SongDecodeContext& context) {
    return assembleLoadedSong(context, decodeMedia_(context, {}));
}

// Loading a document ------------------------------------------------------------------

void PlaybackEngine::load(const ShowDocument& document, const std::optional<std::filesystem::path>& bundleURL,
                          const std::optional<Playlist>& playlist, std::optional<std::int64_t> restoringPlaylistIndex) {
    // A private copy that may still change: preparing the first song can write a corrected song
    // into it before it is published.
    ShowDocument stored = withShowGroups(document);
    std::optional<Playlist> active = playlist;
    if (!active && !stored.playlists.empty()) active = stored.playlists.front();
    const std::optional<std::int64_t> start = active ? startIndex(*active, restoringPlaylistIndex) : std::nullopt;
    const double rate = PlaybackSampleRate::whole(stored.manifest.sampleRate);
    const bool hasItems = start.has_value();
    const std::int64_t first = start.value_or(0);

    // The first song is decoded before the hand-over, so that a running device
    // never waits for it.
    PreparedSong firstSong;
    // If the document does not hold the item's song, firstSong stays empty and nothing is stored
    // for it below.
    if (hasItems) {
        if (const Song* song = stored.song(active->items[static_cast<std::size_t>(first)].songID))
            firstSong = prepareSongInto(stored, makeDecodeContext(*song, &stored, bundleURL, rate));
    }

    // Has to be read before the next line moves the document away.
    const float trim = static_cast<float>(OutputTrim::linearGain(stored.manifest.outputTrimDecibels));
    auto published = std::make_shared<const ShowDocument>(std::move(stored));
    auto bundle = std::make_shared<const std::optional<std::filesystem::path>>(bundleURL);
    std::shared_ptr<const Playlist> playing = sharedPlaylist(active);
    // Songs prepared for the old document's commands go with it, and so does a
    // decode of the old current song again.
    releasePreparedSongs([](const PreparedEntry&) { return true; });
    cancelCurrentSongReload();
    pendingRate_.reset();
    relocations_.clear();

    // From here to the end the lock is held, as loadPlaylistIndex and the transport helpers do not
    // take it themselves. The decoding and copying above are already finished.
    RenderLockScope scope(*this);
    publishDocument(std::move(published));
    bundleURL_ = keepAlive_.retain(std::move(bundle));
    setOutputTrimGain(trim);
    setActivePlaylist(std::move(playing));
    // Snapshot and clock get the new rate before anything is loaded, because the play region's
    // start is worked out in samples at the snapshot's rate.
    editSnapshot([&](TransportSnapshot& snapshot) { snapshot.sampleRate = rate; });
    clock_.setSampleRate(rate);
    resetTransport();
    if (hasItems) {
        // Put where loadPlaylistIndex looks first, so that it finds the song ready and neither
        // decodes under the lock nor defers the load.
        if (firstSong) storePreparedSong(firstSong);
        loadPlaylistIndex(first, LoadContinuation::none);
        return;
    }
    // Comes before the current song is cleared, since its players are reached through currentSong_
    // and could not be silenced afterwards.
    silenceMIDISchedulers(false);
    currentSong_ = {};
    editSnapshot([](TransportSnapshot& snapshot) {
        snapshot.currentSongID.reset();
        snapshot.playlistIndex = 0;
    });
    clearPreloadedNextSong();
}

// Expects the render lock to be held. The MIDI seek reaches the players of whatever song is still
// current, which during load is the old one.
void PlaybackEngine::resetTransport() {
    editSnapshot([](TransportSnapshot& snapshot) {
        snapshot.state = TransportState::stopped;
        snapshot.nextSongIndex.reset();
        snapshot.samplePosition = 0;
    });
    clock_.reset();
    clearCrossfade();
    heldForChoice_ = false;
    setStopsAfterItemID(std::nullopt);
    seekMIDISchedulers(0);
}

// Making a playlist item current ---------------------------------------------------------

PlaybackEngine::LoadResult PlaybackEngine::loadPlaylistIndex(std::int64_t index, LoadContinuation then) {
    // A missing playlist or document, an index out of range or an unknown song returns before
    // anything is changed, so the current song stays in place. The caller must hold the render
    // lock.
    if (!activePlaylist_ || index < 0 || index >= static_cast<std::int64_t>(activePlaylist_->items.size()) ||
        !cycleDocument_)
        return LoadResult::unchanged;
    const Song* song = cycleDocument_->song(activePlaylist_->items[index].songID);
    if (!song) return LoadResult::unchanged;
    // Kept as a copy because decodeNow may edit the document, after which the song pointer should
    // not be relied on.
    const Uuid songID = song->id;
    // The cheapest sources come first: a song prepared for a command, then the preloaded next
    // song, then the current one. The last lets a playlist that lists a song twice in a row, or a
    // restart of the same item, go without a decode.
    PreparedSong chosen = takePreparedSong(songID);
    if (!chosen && preloadedNextSong_ && preloadedNextSong_.loaded->song().id == songID) chosen = preloadedNextSong_;
    if (!chosen && currentSong_ && currentSong_.loaded->song().id == songID) chosen = currentSong_;
    if (!chosen) {
        // A running device must not wait for a decode: it plays silence while
        // the main thread decodes the song.
        if (isAudioRunning()) {
            requestDeferredLoad(index, songID, then);
            return LoadResult::deferred;
        }
        chosen = decodeNow(makeDecodeContext(*song));
    }
    // An earlier request still waiting is overtaken by this load; when its decode arrives it finds
    // nothing awaited and leaves the transport alone.
    awaitingLoad_.reset();
    installLoadedSong(chosen);
    // A chosen next song is used up only when it is the one loaded. With 4 chosen, loading 4
    // clears the choice, while loading 2 leaves 4 standing.
    editSnapshot([&](TransportSnapshot& snapshot) {
        snapshot.playlistIndex = index;
        snapshot.currentSongID = songID;
        if (snapshot.nextSongIndex == index) snapshot.nextSongIndex.reset();
    });
    // Must follow the installation, because the start is taken from the song that is now current.
    alignClockToPlayRegionStart();
    refreshNextSongPreload(nullptr);
    return LoadResult::loaded;
}

// Silences the outgoing players while currentSong_ still refers to them, then swaps the song.
// Count-in frames left over from the previous song are dropped. The new players are sought to the
// clock's position in seconds, so sample 96000 at 48000 gives 2; the lower bound of 1 avoids a
// division by zero.
void PlaybackEngine::installLoadedSong(const PreparedSong& song) {
    if (currentSong_.players) currentSong_.players->silenceMIDI(false);
    currentSong_ = song;
    countInRemainingFrames_ = 0;
    seekMIDISchedulers(static_cast<double>(clock_.currentSamplePosition()) / std::max(1.0, snapshotSampleRate()));
    currentEvents_->activeSongDidChange(song.loaded, bundleURL_);
}

// Each request gets a fresh token and replaces the one waiting. If request 7 is followed by
// request 8, the song arriving for 7 no longer matches and is not installed.
void PlaybackEngine::requestDeferredLoad(std::int64_t index, const Uuid& songID, LoadContinuation then) {
    awaitingLoad_ = DeferredLoadRequest{index, songID, then, ++deferredLoadToken_};
    renderRequests_.requestLoad(*awaitingLoad_);
}

// Looks for a song that is ready before decoding: the preloaded next song, then the prepared
// songs. The context is made before the lock is taken, to keep the locked part short.
void PlaybackEngine::serveDeferredLoad(const DeferredLoadRequest& request) {
    std::optional<SongDecodeContext> context = publishedDecodeContext(request.songID);
    PreparedSong ready;
    {
        RenderLockScope scope(*this);
        if (!awaitingLoad_ || awaitingLoad_->token != request.token) return;
        // The document no longer holds the song, so the request is dropped and nothing goes on
        // waiting for it.
        if (!context) {
            awaitingLoad_.reset();
            return;
        }
        // The next song's preparation may have finished since the cycle asked.
        if (preloadedNextSong_ && preloadedNextSong_.loaded->song().id == request.songID) ready = preloadedNextSong_;
    }
    if (!ready) ready = peekPreparedSong(request.songID);
    // A song found ready is used only if it still serves the context just made. This runs outside
    // the lock scope above, as finishDeferredLoad takes the lock itself.
    if (ready && serves(ready, *context)) {
        finishDeferredLoad(request, ready);
        return;
    }
    // Joins the decode of the song under way, whatever was edited since it began.
    DecodeClaim replaced = std::exchange(deferredLoadClaim_, 0);
    // The new claim is made before the old one is let go. If both are for the same decode, it
    // always has someone waiting; the other way round it would lose its last consumer, be stopped
    // and have to start again.
    deferredLoadClaim_ = decodeSong(std::move(*context), [this, request](const PreparedSong& prepared) {
        finishDeferredLoad(request, prepared);
    });
    letGoOfDecode(replaced);
}

// The song is stored before the token is checked, so even a request overtaken meanwhile leaves it
// prepared for later use. For a current request, loadPlaylistIndex then takes it from there.
void PlaybackEngine::finishDeferredLoad(const DeferredLoadRequest& request, const PreparedSong& song) {
    storePreparedSong(song);
    RenderLockScope scope(*this);
    if (!awaitingLoad_ || awaitingLoad_->token != request.token) return;
    // A pause, stop or panic since the request has changed what follows the load.
    const LoadContinuation then = awaitingLoad_->then;
    // Cleared before loading, because loadPlaylistIndex may defer once more and set a new request,
    // which a later reset would wipe out.
    awaitingLoad_.reset();
    // The index is looked up again in the playlist as it is now. If index 5 was asked for and only
    // three items remain, nothing is loaded and the continuation does not run.
    if (loadPlaylistIndex(request.index, then) == LoadResult::loaded) continueAfterLoad(then);
}

// The awaited song is still loaded when it is ready; only what was to follow the load is
// cancelled.
void PlaybackEngine::keepTransportAfterAwaitedLoad() {
    if (awaitingLoad_) awaitingLoad_->then = LoadContinuation::none;
}

// The play region -------------------------------------------------------------------

std::int64_t PlaybackEngine::playbackStartSample(const LoadedSong& loaded) const {
    // Start, end and clamp use the same definition and rate, so their results can be compared. A
    // sample position has a meaning only at its rate: 96000 is 2 seconds at 48000 but about 2.18
    // at 44100.
    return PlayRegionSamples::start(definitionOf(loaded), playbackSampleRate());
}

std::optional<std::int64_t> PlaybackEngine::playbackEndSample(const LoadedSong& loaded) const {
    return PlayRegionSamples::end(definitionOf(loaded), loaded.media(), playbackSampleRate());
}

std::int64_t PlaybackEngine::clampIntoPlayRegion(std::int64_t position, const LoadedSong& loaded) const {
    return PlayRegionSamples::clamp(position, definitionOf(loaded), loaded.media(), playbackSampleRate());
}

// Brings clock, snapshot and MIDI to the same place. Without a current song the position becomes 0
// and there are no players to seek.
void PlaybackEngine::alignClockToPlayRegionStart() {
    if (!currentSong_) {
        clock_.reset();
        setSnapshotPosition(0);
        return;
    }
    const std::int64_t start = playbackStartSample(*currentSong_.loaded);
    setPosition(start);
    seekMIDISchedulers(static_cast<double>(start) / std::max(1.0, snapshotSampleRate()));
}

// Until the snapshot has a positive rate, the rate of the cycle's document is used, or 0 is passed
// on for rounding when there is no document.
double PlaybackEngine::playbackSampleRate() const {
    const double rate = snapshotSampleRate();
    if (rate > 0) return rate;
    return PlaybackSampleRate::whole(cycleDocument_ ? cycleDocument_->manifest.sampleRate : 0);
}

// Clock and snapshot move together here; changing one alone would make the position shown differ
// from the one played.
void PlaybackEngine::setPosition(std::int64_t position) {
    clock_.setPosition(position);
    setSnapshotPosition(position);
}

void PlaybackEngine::setSnapshotPosition(std::int64_t position) {
    editSnapshot([&](TransportSnapshot& snapshot) { snapshot.samplePosition = position; });
}

// Media lengths of a song -------------------------------------------------------------

double PlaybackEngine::maxPCMSecondsLocked(const Uuid& songID) const {
    // Measured from decoded media, so any song but the current one gives 0. The caller must
    // already hold the lock. The rate test is written so that a NaN fails it too.
    const double rate = playbackSampleRate();
    if (!currentSong_ || currentSong_.loaded->song().id != songID || !(rate > 0)) return 0;
    const LoadedSong& loaded = *currentSong_.loaded;
    const Song& song = definitionOf(loaded);
    double seconds = 0;
    for (const auto& entry : loaded.media()) {
        if (entry.pcm) {
            const TrackDefinition* track = firstWithID(song.tracks, entry.trackID);
            // A missing track or a negative offset counts as 0, so an offset can lengthen the
            // result but not shorten it. At a rate of 48000, 480000 frames with an offset of 2.5
            // seconds end at 12.5.
            const double offset = track && track->mediaOffsetSeconds > 0 ? track->mediaOffsetSeconds : 0;
            seconds = std::max(seconds, static_cast<double>(entry.pcm->frames()) / rate + offset);
        } else if (!entry.midiEvents.empty()) {
            // Takes the last event as the end, which relies on the events being in time order. No
            // media offset is added.
            seconds = std::max(seconds, entry.midiEvents.back().timeSeconds);
        }
    }
    return seconds;
}

// Needs no decoded media, so unlike the PCM length it can also answer for songs that are not
// current, from the document.
double PlaybackEngine::maxVideoSecondsLocked(const Uuid& songID) const {
    if (currentSong_ && currentSong_.loaded->song().id == songID)
        return definitionOf(*currentSong_.loaded).maxVideoMediaDurationSeconds();
    if (cycleDocument_)
        if (const Song* song = cycleDocument_->song(songID)) return song->maxVideoMediaDurationSeconds();
    return 0;
}

// The timeline is as long as the longest of the stated duration, the PCM or MIDI media and the
// video. A song of 180 seconds with 182.5 seconds of audio and no video gives 182.5; a negative
// duration counts as 0. applySongTrimFromUI fits trims to this length.
double PlaybackEngine::timelineSourceSecondsLocked(const Uuid& songID) const {
    const double pcm = maxPCMSecondsLocked(songID);
    const double video = maxVideoSecondsLocked(songID);
    if (cycleDocument_)
        if (const Song* song = cycleDocument_->song(songID))
            return std::max({std::max(song->durationSeconds, 0.0), pcm, video});
    if (currentSong_) {
        const double duration = definitionOf(*currentSong_.loaded).durationSeconds;
        if (duration >= 0) return std::max({duration, pcm, video});
    }
    return std::max({0.0, pcm, video});
}

// This and the next two take the lock for the length of the call. Code that already holds it uses
// the Locked forms directly.
double PlaybackEngine::maxPCMSeconds(const Uuid& songID) const {
    const auto lock = lockForQuery();
    return maxPCMSecondsLocked(songID);
}

double PlaybackEngine::maxVideoSeconds(const Uuid& songID) const {
    const auto lock = lockForQuery();
    return maxVideoSecondsLocked(songID);
}

double PlaybackEngine::timelineSourceSeconds(const Uuid& songID) const {
    const auto lock = lockForQuery();
    return timelineSourceSecondsLocked(songID);
}

// Following the device's rate, reloading ------------------------------------------------

void PlaybackEngine::syncPlaybackSampleRateToDevice() {
    if (!isAudioRunning()) return;
    if (!(audioEngine_.sampleRate() > 0)) return;
    const double deviceRate = PlaybackSampleRate::whole(audioEngine_.sampleRate());
    // A device back at the rate the transport counts at needs no decode at another one.
    if (pendingRate_ && std::abs(deviceRate - snapshotSampleRate()) <= 0.5) {
        pendingRate_.reset();
        cancelCurrentSongReload();
    }
    // Read after the step above, which may have dropped the pending rate.
    const double playbackRate = decodeRate();
    if (std::abs(deviceRate - playbackRate) <= 0.5) {
        DiagnosticsLine line;
        line.append("SYNC rate ok device=").appendDecimal(audioEngine_.sampleRate()).append(" format=");
        if (const auto& format = audioEngine_.outputStreamFormat())
            AudioStreamFormat::appendSummary(line, *format);
        else
            line.append("unknown");
        AudioPlaybackDiagnostics::shared().logPlaybackSession(line.text());
        return;
    }
    std::optional<SongDecodeContext> context;
    if (const std::optional<Uuid> current = currentSongID())
        if (const Song* song = document_ ? document_->song(*current) : nullptr)
            context = makeDecodeContext(*song, document_.get(), *bundleURL_, deviceRate);
    // Edited only after the context is made, because the song used for it belongs to the document
    // as it was before. The context was given the device's rate directly and does not depend on
    // this edit.
    editDocument([&](ShowDocument& document) { document.manifest.sampleRate = deviceRate; });
    // The current song plays on at its own rate until it is decoded at the new
    // one; the hand-over moves the transport to the new rate.
    if (context) {
        // Remembered so that a later call can see the change is unfinished. With the transport at
        // 48000 and the device gone to 44100, a return to 48000 before the hand-over drops this
        // rate and cancels the reload.
        pendingRate_ = deviceRate;
        reloadCurrentSong(std::move(*context));
        return;
    }
    // There is no current song, or the document no longer has it, so there is no decode to wait
    // for and the rate changes at once.
    RenderLockScope scope(*this);
    switchPlaybackRate(deviceRate);
}

// Does nothing when no song is current or the document no longer holds it; the song then plays on
// with the media it has.
void PlaybackEngine::reloadCurrentSongMedia() {
    const std::optional<Uuid> current = currentSongID();
    std::optional<SongDecodeContext> context = current ? publishedDecodeContext(*current) : std::nullopt;
    if (context) reloadCurrentSong(std::move(*context));
}

// MIDI and timecode hooks ---------------------------------------------------------------

void PlaybackEngine::seekMIDISchedulers(double seconds) {
    if (currentSong_.players) currentSong_.players->seekMIDI(seconds);
}

void PlaybackEngine::silenceMIDISchedulers(bool panic) {
    if (currentSong_.players) currentSong_.players->silenceMIDI(panic);
}

// The position is read from the clock and passed with the rate it counts at, which is kept at 1 or
// more.
void PlaybackEngine::setMTCTransportPlaying(bool playing) {
    if (!currentSong_.players) return;
    const double rate = std::max(snapshotSampleRate(), 1.0);
    currentSong_.players->setMTCPlaying(definitionOf(*currentSong_.loaded), playing, clock_.currentSamplePosition(),
                                        rate);
}

void PlaybackEngine::resetAllMTCTransportSync(std::int64_t samplePosition, double sampleRate) {
    if (currentSong_.players) currentSong_.players->resetMTCSync(samplePosition, sampleRate);
}

// Render requests -------------------------------------------------------------------------

void PlaybackEngine::serveRenderRequests() {
    // Takes what the render thread has asked for and serves each kind in its own way. The scratch
    // buffers grow under a lock scope of their own, which has ended by the time serveDeferredLoad
    // takes the lock.
    const RenderRequests::Taken taken = renderRequests_.take();
    if (taken.scratch) {
        RenderLockScope scope(*this);
        growScratch(taken.scratch->frames, taken.scratch->channels);
    }
    if (taken.preload) {
        std::weak_ptr<const bool> alive = alive_;
        // Copied for the posted job, as taken is gone by the time it runs. The job may also
        // outlive the engine, so it checks alive before touching any member.
        const PreloadRequest request = *taken.preload;
        mainQueue_.post([this, alive, request] {
            if (!alive.expired()) startPreload(request.songID, request.token);
        });
    }
    if (taken.load) serveDeferredLoad(*taken.load);
}

} // namespace cadenzio
