// The application pushes every change of its document to the engine while music
// may play: a whole document (decoded songs keep their media unless what their
// decode reads changed, and the current song is otherwise decoded again while it
// plays on), an edited playlist, and edits of one song's definition, trims,
// automation and MIDI destinations.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "core/levels/OutputTrim.hpp"
#include "core/model/FirstWithID.hpp"
#include "core/model/ShowDocument.hpp"

#include <algorithm>
#include <cmath>
#include <map>

namespace cadenzio {
namespace {

/// The destinations of a song's MIDI and MTC tracks looked up now, so that
/// players can be pointed at them without asking the system under a lock.
SongPlayers::DestinationLookup resolvedDestinations(const Song& song, const SongPlayers::DestinationLookup& lookup) {
    auto endpoints = std::make_shared<std::map<std::string, std::uint32_t>>();
    for (const auto& track : song.tracks)
        if (track.midiDestinationID && !endpoints->contains(*track.midiDestinationID))
            (*endpoints)[*track.midiDestinationID] = lookup ? lookup(*track.midiDestinationID) : 0;
    return [endpoints](const std::string& uniqueID) {
        const auto found = endpoints->find(uniqueID);
        return found == endpoints->end() ? 0u : found->second;
    };
}

} // namespace

// Everything that grows with the document (copies, comparisons, lookups) is done
// before the render lock is taken; under it the new values are only handed over.

std::shared_ptr<const Playlist> PlaybackEngine::sharedPlaylist(const std::optional<Playlist>& playlist) {
    return playlist ? std::make_shared<const Playlist>(*playlist) : nullptr;
}

void PlaybackEngine::setActivePlaylist(std::shared_ptr<const Playlist> playlist) {
    activePlaylist_ = keepAlive_.retain(playlist);
    publishActivePlaylistID();
}

void PlaybackEngine::syncDocumentPreservingTransport(const ShowDocument& document,
                                                     const std::optional<std::filesystem::path>& bundleURL,
                                                     const std::optional<Playlist>& playlist) {
    auto stored = std::make_shared<const ShowDocument>(withShowGroups(document));
    // The playlist the engine plays: the given one, else the new document's copy
    // of the active one (unchanged when the document has none).
    std::shared_ptr<const Playlist> next = activePlaylist_;
    if (playlist) {
        next = sharedPlaylist(playlist);
    } else if (activePlaylist_) {
        if (const Playlist* same = firstWithID(stored->playlists, activePlaylist_->id))
            next = std::make_shared<const Playlist>(*same);
    }
    const float trim = static_cast<float>(OutputTrim::linearGain(stored->manifest.outputTrimDecibels));
    const double rate = playbackRateFor(*stored);
    auto bundle =
        *bundleURL_ == bundleURL ? nullptr : std::make_shared<const std::optional<std::filesystem::path>>(bundleURL);
    const WantedDecodes wanted = wantedDecodes(*stored, bundleURL, rate);
    releasePreparedSongsNotServing(wanted);

    PreparedSong current;
    const SongDecodeContext* currentWanted = nullptr;
    bool reloads = false;
    {
        RenderLockScope scope(*this);
        publishDocument(stored);
        if (bundle) bundleURL_ = keepAlive_.retain(std::move(bundle));
        setOutputTrimGain(trim);
        setActivePlaylist(std::move(next));
        current = currentSong_;
        currentWanted = current ? wanted.find(current.loaded->song().id) : nullptr;
        reloads = currentWanted && !serves(current, *currentWanted);
        // A song decoded again at another rate moves the transport to it when handed over.
        if (!reloads && std::abs(rate - snapshotSampleRate()) > 0.5) switchPlaybackRate(rate);
        refreshNextSongPreload(&wanted);
    }
    if (!currentWanted) {
        // No song, or one the document no longer holds: it plays on as it is.
        cancelCurrentSongReload();
        return;
    }
    if (reloads) {
        reloadCurrentSong(*currentWanted);
        return;
    }
    cancelCurrentSongReload();
    if (const Song* song = stored->song(current.loaded->song().id); song && *song != current.loaded->song())
        redefineCurrentSong(*song, current.loaded);
}

void PlaybackEngine::replaceActivePlaylistKeepingTransport(const ShowDocument& document, const Playlist& playlist) {
    auto stored = std::make_shared<const ShowDocument>(withShowGroups(document));
    auto next = std::make_shared<const Playlist>(playlist);
    const WantedDecodes wanted = wantedDecodes(*stored, *bundleURL_, decodeRate());
    releasePreparedSongsNotServing(wanted);
    RenderLockScope scope(*this);
    publishDocument(stored);
    setActivePlaylist(std::move(next));
    editSnapshot([&](TransportSnapshot& snapshot) {
        if (!snapshot.nextSongIndex) return;
        const std::int64_t index = *snapshot.nextSongIndex;
        if (index < 0 || index >= static_cast<std::int64_t>(playlist.items.size()) || playlist.items[index].isSkipped)
            snapshot.nextSongIndex.reset();
    });
    refreshNextSongPreload(&wanted);
}

void PlaybackEngine::redefineCurrentSong(const Song& song, const std::shared_ptr<const LoadedSong>& current) {
    const SongPlayers::DestinationLookup destinations = resolvedDestinations(song, destinationLookup_);
    auto edited = keepAlive_.retain(std::make_shared<const LoadedSong>(song, *current));
    MIDIOutput* output = SongPlayers::sendsMIDI(*edited) ? midiOutput() : nullptr;
    RenderLockScope scope(*this);
    // The render thread may have moved on to another song meanwhile.
    if (currentSong_.loaded != current) return;
    currentSong_.loaded = std::move(edited);
    currentSong_.players->reconfigure(song, destinations, output);
}

void PlaybackEngine::syncSongDefinitionFromUI(const Song& song) {
    if (!document_ || !document_->song(song.id)) return;
    editDocument([&](ShowDocument& document) { *firstWithID(document.songs, song.id) = song; });
    const WantedDecodes wanted = wantedDecodes(*document_, *bundleURL_, decodeRate());
    std::shared_ptr<const LoadedSong> current;
    {
        RenderLockScope scope(*this);
        if (preloadedNextSong_ && preloadedNextSong_.loaded->song().id == song.id) refreshNextSongPreload(&wanted);
        if (currentSong_ && currentSong_.loaded->song().id == song.id) current = currentSong_.loaded;
    }
    releasePreparedSongsNotServing(wanted);
    if (current) redefineCurrentSong(song, current);
}

void PlaybackEngine::applySongTrimFromUI(const Song& song) {
    std::shared_ptr<const LoadedSong> current;
    double timeline = 0;
    {
        RenderLockScope scope(*this);
        if (!currentSong_ || currentSong_.loaded->song().id != song.id) return;
        current = currentSong_.loaded;
        timeline = timelineSourceSecondsLocked(song.id);
    }
    const Song trimmed = timeline > 0 ? song.normalizedTrim(timeline) : song.normalizedTrim();
    auto edited = keepAlive_.retain(std::make_shared<const LoadedSong>(trimmed, *current));
    if (document_ && document_->song(song.id))
        editDocument([&](ShowDocument& document) { *firstWithID(document.songs, song.id) = trimmed; });
    RenderLockScope scope(*this);
    if (currentSong_.loaded != current) return;
    currentSong_.loaded = std::move(edited);
    setPosition(clampIntoPlayRegion(clock_.currentSamplePosition(), *currentSong_.loaded));
}

void PlaybackEngine::applyMIDIDestinationsFromUI(const Song& song) {
    RenderLockScope scope(*this);
    if (currentSong_.players) currentSong_.players->syncMIDIDestinations(song);
}

} // namespace cadenzio
