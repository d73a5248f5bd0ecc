/*
 * Builds a show on the engine rig in which a short opener crossfades into a long song, and offers
 * edits that disturb the show before that crossfade. The constructor writes the media, loads a
 * four-song document and then takes the engine's document back, so that later edits start from
 * what the engine holds. An edit changes that document and hands it, or just its playlist, to the
 * engine, or it calls the engine directly. Two counters, fed by engine callbacks, tell whether an
 * edit made the engine prepare the long song again.
 */
#include "audio/support/OpenerIntoALongSong.hpp"

#include "audio/support/WavFile.hpp"
#include "core/model/FirstWithID.hpp"

#include <filesystem>
#include <map>

namespace cadenzio::testing {

namespace {

// Writes one file for each length asked for and returns the same path on later calls. The map's
// nodes do not move, so a returned reference stays valid when other lengths are added.
const std::filesystem::path& longMedia(double seconds) {
    static ScratchFolder folder;
    static std::map<double, std::filesystem::path> written;
    // The name takes the map's size before insertion, so the first length gets long-0.wav and the
    // second long-1.wav.
    auto [at, isNew] = written.try_emplace(seconds, folder / ("long-" + std::to_string(written.size()) + ".wav"));
    if (isNew) writeFloatWav(at->second, 48000, 2, constantSamples(seconds, 48000, 2, 0.25f));
    return at->second;
}

} // namespace

OpenerIntoALongSong::OpenerIntoALongSong(double longSeconds) {
    const std::string opener = rig.addMedia("opener.wav", constantSamples(6, 48000, 2, 0.5f));
    // A hard link shares the long file's data instead of copying it for every show. Both folders
    // must lie on one file system; otherwise this call throws.
    std::filesystem::create_hard_link(longMedia(longSeconds), rig.show / "media" / "long.wav");
    document = EngineRig::document(
        {EngineRig::audioSong("01 Opener", opener, 6), EngineRig::audioSong("02 Long Show", "long.wav", longSeconds),
         EngineRig::audioSong("03 Third", opener, 6), EngineRig::audioSong("04 Fourth", opener, 6)},
        PlaylistAdvanceMode::automatic, 4000);
    // Both callbacks are set before the document is loaded, so a preload during loading counts
    // too. They capture `this`, so the object must stay at its address while the engine can call
    // them.
    rig.engine.setOnNextSongDidPreload([this](const Song& song, const auto&) {
        if (song.title == "02 Long Show") ++longSongPreloads;
    });
    rig.engine.setOnNextSongPreloadDidClear([this] { ++preloadsCleared; });
    rig.load(document);
    document = *rig.engine.document();
}

Song& OpenerIntoALongSong::song(std::size_t index) {
    // The index is a position in the playlist, not in `document.songs`: after a reorder, the same
    // index gives another song. The item's song must still be in the document, as the result is
    // dereferenced unchecked.
    return *firstWithID(document.songs, playlist().items[index].songID);
}

void OpenerIntoALongSong::sync() { rig.engine.syncDocumentPreservingTransport(document, rig.show.path(), playlist()); }

std::int64_t OpenerIntoALongSong::crossfadeDue(std::int64_t start, double crossfadeMilliseconds) {
    // Half the setting, in frames: 4000 ms gives 2 s, or 96000 frames.
    const auto overlap = static_cast<std::int64_t>(crossfadeMilliseconds / 2000 * 48000);
    // Adding 511 rounds the distance up to whole buffers. From frame 0 with 4000 ms, 192000 frames
    // are exactly 375 buffers; with 3000 ms, 216000 frames become 422 buffers, so frame 216064.
    // The start must not lie past the overlap point.
    return start + (openerFrames - overlap - start + 511) / 512 * 512;
}

const std::vector<EditBeforeACrossfade>& editsBeforeACrossfade() {
    using Show = OpenerIntoALongSong;
    // No edit moves or removes the first two playlist items, so the opener still leads into the
    // long song.
    static const std::vector<EditBeforeACrossfade> edits = {
        {"none", [](Show&) {}},
        {"skip another song",
         [](Show& show) {
             show.playlist().items[2].isSkipped = true;
             show.rig.engine.replaceActivePlaylistKeepingTransport(show.document, show.playlist());
         }},
        {"reorder",
         [](Show& show) {
             std::swap(show.playlist().items[2], show.playlist().items[3]);
             show.rig.engine.replaceActivePlaylist(show.playlist());
         }},
        {"add",
         [](Show& show) {
             Song added = EngineRig::audioSong("05 Added", "opener.wav", 6);
             show.document.songs.push_back(added);
             // The item refers to the song by ID, so the song has to be in the document before the
             // two are synced.
             show.playlist().items.push_back({Uuid::random(), added.id, std::nullopt, false});
             show.sync();
         }},
        {"remove",
         [](Show& show) {
             // Copied before the item is popped, because the ID is still needed to erase the song
             // itself.
             const Uuid gone = show.playlist().items[3].songID;
             show.playlist().items.pop_back();
             std::erase_if(show.document.songs, [&](const Song& song) { return song.id == gone; });
             show.sync();
         }},
        {"rename", [](Show& show) { show.rig.engine.renameSong(show.song(2).id, "Encore"); }},
        {"loudness evening switched on",
         [](Show& show) {
             show.playlist().evensLoudness = true;
             for (Song& song : show.document.songs) song.loudnessGainDecibels = -3;
             show.rig.engine.syncSongDefinitionFromUI(show.song(0));
             show.sync();
         }},
        {"crossfade setting",
         [](Show& show) {
             // This value must match the 3000 given as the entry's last field, from which the
             // crossfade's due frame can be worked out.
             show.playlist().crossfadeMilliseconds = 3000;
             show.rig.engine.replaceActivePlaylistKeepingTransport(show.document, show.playlist());
         },
         3000},
        {"loop", [](Show& show) { show.rig.engine.submit(TransportCommand::SetPlaylistLoops{true}); }},
    };
    return edits;
}

} // namespace cadenzio::testing
