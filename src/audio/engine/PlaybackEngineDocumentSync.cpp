// The application pushes every change of its document to the engine while music
// may play: a whole document (the decoded song is kept unless something that
// affects its playback changed), an edited playlist, and edits of one song's
// definition, trims, automation and MIDI destinations.
#include "audio/engine/PlaybackEngine.hpp"
#include "audio/engine/RenderLockScope.hpp"
#include "audio/engine/song/PlaybackSampleRate.hpp"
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

bool PlaybackEngine::documentKeepsSongMedia(const ShowDocument& document,
                                            const std::optional<std::filesystem::path>& bundleURL,
                                            const std::optional<Uuid>& currentID) const {
    if (!currentID || !document_) return false;
    const ShowDocument& old = *document_;
    if (*bundleURL_ != bundleURL) return false;
    if (old.manifest.sampleRate != document.manifest.sampleRate ||
        old.manifest.usesRehearsalPlaceholderAudio != document.manifest.usesRehearsalPlaceholderAudio)
        return false;
    if (old.groups != document.groups) return false;
    const Song* before = old.song(*currentID);
    const Song* after = document.song(*currentID);
    return before && after && before->playbackRelevant() == after->playbackRelevant();
}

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
    auto stored = std::make_shared<ShowDocument>(withShowGroups(document));
    const std::optional<Uuid> currentID = snapshot().currentSongID;
    const bool keepsMedia = documentKeepsSongMedia(*stored, bundleURL, currentID);
    // The playlist the engine plays: the given one, else the new document's copy
    // of the active one (unchanged when the document has none).
    std::shared_ptr<const Playlist> next = activePlaylist_;
    if (playlist) {
        next = sharedPlaylist(playlist);
    } else if (activePlaylist_) {
        if (const Playlist* same = firstWithID(stored->playlists, activePlaylist_->id))
            next = std::make_shared<const Playlist>(*same);
    }
    const bool playlistChanged = playlist && (!activePlaylist_ || *playlist != *activePlaylist_);
    releasePreparedSongsMissingFrom(*stored);
    const float trim = static_cast<float>(OutputTrim::linearGain(stored->manifest.outputTrimDecibels));

    TransportSnapshot remembered;
    std::int64_t position = 0;
    bool keep = false;
    std::optional<SongDecodeContext> context;
    {
        RenderLockScope scope(*this);
        remembered = snapshot();
        position = clock_.currentSamplePosition();
        keep = keepsMedia && currentSong_ && remembered.currentSongID == currentID;
        if (keep) {
            publishDocument(stored);
            setOutputTrimGain(trim);
            setActivePlaylist(std::move(next));
            if (playlistChanged) {
                clearPreloadedNextSong();
                schedulePreloadNextSong();
            }
            return;
        }
    }
    if (remembered.currentSongID) {
        double rate = snapshotSampleRate();
        const double manifestRate = PlaybackSampleRate::whole(stored->manifest.sampleRate);
        if (std::abs(manifestRate - rate) > 0.5) rate = manifestRate;
        if (const Song* song = stored->song(*remembered.currentSongID))
            context = makeDecodeContext(*song, stored.get(), bundleURL, rate);
    }

    PreparedSong decoded;
    if (context) decoded = prepareSongInto(*stored, *context);
    const double manifestRate = PlaybackSampleRate::whole(stored->manifest.sampleRate);
    auto bundle = std::make_shared<const std::optional<std::filesystem::path>>(bundleURL);
    RenderLockScope scope(*this);
    publishDocument(std::move(stored));
    // The songs' media, rate or groups changed, or this is another show: what
    // was prepared for commands may no longer fit.
    releasePreparedSongs([](const PreparedEntry&) { return true; });
    bundleURL_ = keepAlive_.retain(std::move(bundle));
    setOutputTrimGain(trim);
    setActivePlaylist(std::move(next));
    if (std::abs(manifestRate - snapshotSampleRate()) > 0.5) {
        editSnapshot([&](TransportSnapshot& snapshot) { snapshot.sampleRate = manifestRate; });
        clock_.setSampleRate(manifestRate);
    }
    if (decoded) installLoadedSong(decoded);
    editSnapshot([&](TransportSnapshot& snapshot) {
        snapshot.state = remembered.state;
        snapshot.playlistIndex = remembered.playlistIndex;
        snapshot.currentSongID = remembered.currentSongID;
    });
    setPosition(position);
    seekMIDISchedulers(static_cast<double>(position) / std::max(1.0, snapshotSampleRate()));
    setMTCTransportPlaying(remembered.state == TransportState::playing);
    clearPreloadedNextSong();
    schedulePreloadNextSong();
}

void PlaybackEngine::replaceActivePlaylistKeepingTransport(const ShowDocument& document, const Playlist& playlist) {
    auto stored = std::make_shared<const ShowDocument>(withShowGroups(document));
    auto next = std::make_shared<const Playlist>(playlist);
    releasePreparedSongsMissingFrom(*stored);
    RenderLockScope scope(*this);
    publishDocument(stored);
    setActivePlaylist(std::move(next));
    editSnapshot([&](TransportSnapshot& snapshot) {
        if (!snapshot.nextSongIndex) return;
        const std::int64_t index = *snapshot.nextSongIndex;
        if (index < 0 || index >= static_cast<std::int64_t>(playlist.items.size()) || playlist.items[index].isSkipped)
            snapshot.nextSongIndex.reset();
    });
    clearPreloadedNextSong();
    schedulePreloadNextSong();
}

void PlaybackEngine::syncSongDefinitionFromUI(const Song& song) {
    if (!document_ || !document_->song(song.id)) return;
    const SongPlayers::DestinationLookup destinations = resolvedDestinations(song, destinationLookup_);
    editDocument([&](ShowDocument& document) { *firstWithID(document.songs, song.id) = song; });
    std::shared_ptr<const LoadedSong> current;
    {
        RenderLockScope scope(*this);
        if (!currentSong_ || currentSong_.loaded->song().id != song.id) return;
        current = currentSong_.loaded;
    }
    auto edited = keepAlive_.retain(std::make_shared<const LoadedSong>(song, *current));
    MIDIOutput* output = SongPlayers::sendsMIDI(*edited) ? midiOutput() : nullptr;
    RenderLockScope scope(*this);
    // The render thread may have moved on to another song meanwhile.
    if (currentSong_.loaded != current) return;
    currentSong_.loaded = std::move(edited);
    currentSong_.players->reconfigure(song, destinations, output);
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
