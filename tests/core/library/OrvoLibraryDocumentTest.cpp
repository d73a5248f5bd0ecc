/*
 * Checks how a library document is created, normalized and edited. One playlist and one output
 * group carry fixed identifiers, and the functions find them by these, not by their place in the
 * document. Adding a song appends it to the songs and enters it in the fixed playlist. Removing an
 * entry also removes its song unless another playlist holds it, and reports a media path once no
 * remaining song names that file. The output functions read and write the channels of the fixed
 * group.
 */
#include "core/library/OrvoLibrary.hpp"

#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using namespace OrvoLibrary;
using testing::makeAudioSong;
using testing::makeSong;
using testing::makeTrack;
using Channels = std::vector<int>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// "Café" with the accent as a combining mark, and composed.
const std::string kDecomposed = "Cafe\xCC\x81";
// Both forms look the same but differ in bytes, C3 A9 here against an e followed by CC 81, so a
// plain comparison tells which form was stored.
const std::string kComposed = "Caf\xC3\xA9";

/// A library whose fixed playlist holds one entry per song, in order.
ShowDocument libraryOf(const std::vector<Song>& songs) {
    ShowDocument document = newDocument("Set");
    for (const Song& song : songs) {
        document.songs.push_back(song);
        // The entry gets an identifier of its own, apart from the song's; removeItems selects
        // entries by it.
        document.playlists[0].items.push_back({Uuid::random(), song.id, std::nullopt, false});
    }
    return document;
}

// Two calls with the same path give two separate songs that share one media file, which the
// removal tests depend on.
Song songWithMedia(const std::string& path) { return makeSong(60, {makeTrack(TrackKind::audioStereo, path)}); }

TEST(OrvoLibrary, FixedIdentifiersAndConstants) {
    // These values must stay as they are: with another identifier, normalized would not recognize
    // the group and playlist of a document made before and would add a second pair.
    EXPECT_EQ(outputGroupID.string(), "5C0D0000-0000-4000-8000-00000000A001");
    EXPECT_EQ(playlistID.string(), "5C0D0000-0000-4000-8000-00000000B001");
    EXPECT_EQ(bundleName, "Library");
    EXPECT_EQ(std::vector<double>(crossfadeChoices.begin(), crossfadeChoices.end()),
              (std::vector<double>{0, 0.5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(OrvoLibrary, NewDocumentHasTheFixedGroupAndAnEmptyPlaylist) {
    const ShowDocument document = newDocument("Set");

    // The show identifier is new for each document, so it is copied into the expected manifest; a
    // single comparison then covers the remaining fields.
    ShowManifest manifest;
    manifest.showID = document.manifest.showID;
    // The manifest name is the same for any library; the name passed to newDocument goes to the
    // playlist.
    manifest.name = "Cadenzio Orvo";
    EXPECT_EQ(document.manifest, manifest);
    // The comparison above takes these values from the same defaults on both sides, so they are
    // pinned here as numbers.
    EXPECT_EQ(manifest.sampleRate, 48000);
    EXPECT_EQ(manifest.bitDepth, 24);
    EXPECT_EQ(manifest.network, NetworkSettings{});
    EXPECT_NE(document.manifest.showID, newDocument("Set").manifest.showID);

    EXPECT_EQ(document.groups,
              (std::vector<TrackGroup>{TrackGroup{outputGroupID, "Output", OutputRouting{}, GroupOutputLayout::stereo,
                                                  GroupMixState{}, Channels{0, 1}}}));
    EXPECT_TRUE(document.songs.empty());
    Playlist expected;
    expected.id = playlistID;
    expected.name = "Set";
    EXPECT_EQ(document.playlists, std::vector<Playlist>{expected});
    EXPECT_EQ(document.playlists[0].advanceMode, PlaylistAdvanceMode::manual);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(playlist(document), nullptr);
    EXPECT_EQ(playlist(document)->name, "Set");
}

TEST(OrvoLibrary, NormalizingAddsTheFixedPartsFirstAndIsStable) {
    ShowDocument show;
    // The show starts without the fixed parts. It has a group and a playlist of its own, and a
    // song with one track in that group and one track given no group.
    show.groups = {TrackGroup{Uuid::random(), "Band", {}, GroupOutputLayout::mono, {}, std::nullopt}};
    const Playlist other = testing::makePlaylist({});
    show.playlists = {other};
    Song song = makeSong(
        60, {makeTrack(TrackKind::audioMono, "a.wav", show.groups[0].id), makeTrack(TrackKind::audioMono, "b.wav")});
    song.groups = show.groups;
    show.songs = {song};

    const ShowDocument once = normalized(show, "Set");
    ASSERT_EQ(once.groups.size(), 2u);
    // Any name will do for the reference document, since the name affects the playlist and not the
    // group.
    EXPECT_EQ(once.groups[0], newDocument("x").groups[0]);
    EXPECT_EQ(once.groups[1], show.groups[0]);
    ASSERT_EQ(once.playlists.size(), 2u);
    EXPECT_EQ(once.playlists[0].id, playlistID);
    EXPECT_EQ(once.playlists[0].name, "Set");
    EXPECT_EQ(once.playlists[1], other);
    // Both tracks move to the output group, while the song's own list of groups stays as it was.
    for (const TrackDefinition& track : once.songs[0].tracks) EXPECT_EQ(track.groupID, outputGroupID);
    EXPECT_EQ(once.songs[0].groups, song.groups);

    // A second pass must find the fixed parts and add nothing. The different name shows that it is
    // used only when the playlist has to be created.
    const ShowDocument twice = normalized(once, "Other name");
    EXPECT_EQ(twice.groups, once.groups);
    EXPECT_EQ(twice.songs, once.songs);
    EXPECT_EQ(twice.playlists, once.playlists); // the fixed playlist keeps its own name
}

TEST(OrvoLibrary, AddSongMakesOneTrackSongAndPlacesItsEntry) {
    struct Case {
        std::int64_t channelCount;
        double duration;
        std::optional<std::int64_t> at;
        TrackKind kind;
        double storedDuration;
        std::size_t position; // in a playlist of four entries
    };
    // Two or more channels give a stereo track, anything less a mono one. A negative or NaN
    // duration is stored as 0. The position is limited to the list, so −3 becomes 0 and 99 becomes
    // 4, after the last entry; with no position the entry also goes to the end.
    const Case cases[] = {
        {1, 180, std::nullopt, TrackKind::audioMono, 180, 4}, {2, 180, 1, TrackKind::audioStereo, 180, 1},
        {8, 180, 0, TrackKind::audioStereo, 180, 0},          {0, -5, -3, TrackKind::audioMono, 0, 0},
        {-2, kNaN, 99, TrackKind::audioMono, 0, 4},           {2, 12.5, 4, TrackKind::audioStereo, 12.5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channelCount << " channels, at " << c.at.value_or(-100));
        ShowDocument document = libraryOf({makeAudioSong(1), makeAudioSong(2), makeAudioSong(3), makeAudioSong(4)});
        // The title is passed with the combining accent, and the checks below expect the composed
        // form in both the song title and the track name.
        const Song song =
            addSong(document, kDecomposed, "media/cafe.wav", c.channelCount, c.duration, std::nullopt, c.at);

        EXPECT_EQ(song.title, kComposed);
        EXPECT_EQ(song.durationSeconds, c.storedDuration);
        EXPECT_FALSE(song.tags);
        ASSERT_EQ(song.tracks.size(), 1u);
        const TrackDefinition& track = song.tracks[0];
        EXPECT_EQ(track.kind, c.kind);
        EXPECT_EQ(track.name, kComposed);
        EXPECT_EQ(track.groupID, outputGroupID);
        EXPECT_EQ(track.mediaRelativePath, "media/cafe.wav");
        EXPECT_EQ(track.mix, TrackMixState{});
        EXPECT_EQ(track.automationVisibility, TrackAutomationDisplayState::hidden);

        ASSERT_EQ(document.songs.size(), 5u);
        // The song goes to the end of the song list wherever its entry lands in the playlist.
        EXPECT_EQ(document.songs.back(), song);
        const auto& items = document.playlists[0].items;
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[c.position].songID, song.id);
        EXPECT_FALSE(items[c.position].isSkipped);
        EXPECT_FALSE(items[c.position].preloadLeadSeconds);
    }
}

TEST(OrvoLibrary, AddSongComposesTagsAndNeedsNoPlaylist) {
    ShowDocument document = newDocument("Set");
    // Without the fixed playlist there is nowhere to put an entry, but the song must still be
    // stored.
    document.playlists.clear();
    const std::vector<SongTag> tags = {{"title", kDecomposed}, {kDecomposed, "x"}, {"artist", ""}};
    const Song song = addSong(document, "Song", "a.wav", 2, 60, tags);
    const std::vector<SongTag> composed = {{"title", kComposed}, {kComposed, "x"}, {"artist", ""}};
    EXPECT_EQ(song.tags, composed);
    EXPECT_EQ(composedTags(tags), composed);
    // Composing text that is already composed must change nothing, so tags can pass through it
    // repeatedly.
    EXPECT_EQ(song.tags, composedTags(*song.tags));
    EXPECT_EQ(document.songs, std::vector<Song>{song});
    EXPECT_TRUE(document.playlists.empty());
    // An empty list of tags stays an empty list and does not turn into absent tags, which is what
    // a song added without tags has.
    EXPECT_EQ(addSong(document, "Empty tags", "b.wav", 2, 60, std::vector<SongTag>{}).tags, std::vector<SongTag>{});
}

TEST(OrvoLibrary, RemovingAnEntryReportsAMediaFileOnlyWhenNoSongUsesIt) {
    // Entries: 0 unique file, 1 and 2 share a file, 3 a song also in another playlist,
    // 4 a song whose file another song names in composed form.
    const Song unique = songWithMedia("media/unique.wav");
    const Song sharedA = songWithMedia("media/shared.wav");
    const Song sharedB = songWithMedia("media/shared.wav");
    const Song elsewhere = songWithMedia("media/elsewhere.wav");
    const Song decomposed = songWithMedia("media/" + kDecomposed + ".wav");
    const Song composed = songWithMedia("media/" + kComposed + ".wav");
    // Built in a lambda so that the document can be const; each case then edits a copy and
    // compares it with the untouched base.
    const ShowDocument base = [&] {
        ShowDocument document = libraryOf({unique, sharedA, sharedB, elsewhere, decomposed});
        // This song gets no entry in the fixed playlist, so removals there leave it in place and
        // its file in use.
        document.songs.push_back(composed);
        document.playlists.push_back(testing::makePlaylist({elsewhere, composed}));
        return document;
    }();

    struct Case {
        std::int64_t index;
        std::optional<std::string> path;
        bool songRemoved;
    };
    // Entry 1 loses its song, but the other shared song still names the file. Entry 3 keeps its
    // song because the second playlist holds it. Entry 4 loses its song, yet its path equals that
    // of the composed song once both are composed, so the file is not reported.
    const Case cases[] = {
        {0, "media/unique.wav", true},
        {1, std::nullopt, true},
        {3, std::nullopt, false},
        {4, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        ShowDocument document = base;
        // Read from the base, because after the removal this index belongs to the next entry or to
        // none.
        const Uuid songID = base.playlists[0].items[c.index].songID;
        EXPECT_EQ(removeItem(c.index, document), c.path);
        EXPECT_EQ(document.playlists[0].items.size(), 4u);
        EXPECT_EQ(document.song(songID) == nullptr, c.songRemoved);
        EXPECT_EQ(document.songs.size(), base.songs.size() - (c.songRemoved ? 1 : 0));
        EXPECT_EQ(document.playlists[1], base.playlists[1]);
    }

    // Once the second entry of the shared file goes too, the file is free.
    ShowDocument document = base;
    EXPECT_EQ(removeItem(1, document), std::nullopt);
    // The same index again: the first removal moved the second shared entry from 2 to 1.
    EXPECT_EQ(removeItem(1, document), "media/shared.wav");

    // The nearest indexes outside the five entries, one at each end.
    for (const std::int64_t index : {std::int64_t{-1}, std::int64_t{5}}) {
        ShowDocument untouched = base;
        EXPECT_EQ(removeItem(index, untouched), std::nullopt);
        EXPECT_EQ(untouched.playlists, base.playlists);
        EXPECT_EQ(untouched.songs, base.songs);
    }
}

TEST(OrvoLibrary, RemovingAnEntryWithoutItsSongOrMedia) {
    Song noTracks = makeSong(60);
    ShowDocument document = libraryOf({noTracks, makeSong(60, {makeTrack(TrackKind::audioMono)})});
    document.playlists[0].items.push_back({Uuid::random(), Uuid::random(), std::nullopt, false}); // unknown song
    // Removing from the last entry to the first keeps the remaining indexes valid. None of the
    // three has a media path to report: the first removed has no song, the next a track without
    // media, the last no tracks.
    EXPECT_EQ(removeItem(2, document), std::nullopt);
    EXPECT_EQ(removeItem(1, document), std::nullopt);
    EXPECT_EQ(removeItem(0, document), std::nullopt);
    EXPECT_TRUE(document.songs.empty());
    EXPECT_TRUE(document.playlists[0].items.empty());

    ShowDocument noPlaylist = libraryOf({songWithMedia("a.wav")});
    // With another identifier the playlist no longer counts as the library's, although it is still
    // the first one, so both ways of removing must leave it alone.
    noPlaylist.playlists[0].id = Uuid::random();
    EXPECT_EQ(removeItem(0, noPlaylist), std::nullopt);
    EXPECT_EQ(noPlaylist.playlists[0].items.size(), 1u);
    EXPECT_EQ(removeItems({noPlaylist.playlists[0].items[0].id}, noPlaylist), 0);
}

TEST(OrvoLibrary, RemovingSeveralEntries) {
    std::vector<Song> songs;
    for (int i = 0; i < 5; ++i) songs.push_back(songWithMedia("media/" + std::to_string(i) + ".wav"));
    const ShowDocument base = libraryOf(songs);
    // Refers to the const base, so the identifiers stay readable while the copies are edited.
    const auto& items = base.playlists[0].items;

    ShowDocument document = base;
    // The random identifier matches no entry and is not counted, hence 2 and not 3.
    EXPECT_EQ(removeItems({items[1].id, items[3].id, Uuid::random()}, document), 2);
    EXPECT_EQ(document.playlists[0].items, (std::vector<PlaylistItem>{items[0], items[2], items[4]}));
    EXPECT_EQ(document.songs, (std::vector<Song>{songs[0], songs[2], songs[4]}));

    document = base;
    EXPECT_EQ(removeItems({}, document), 0);
    EXPECT_EQ(document.playlists, base.playlists);
}

TEST(OrvoLibrary, OutputPatchOfTheFixedGroup) {
    struct Case {
        std::optional<Channels> channels;
        OutputPair expected;
    };
    // A missing channel is filled in from the default pair 0 and 1, so a lone 4 gives 4 and 1.
    // Channels after the second are ignored, and −1 is returned as stored.
    const Case cases[] = {
        {Channels{4}, {4, 1}},       {std::nullopt, {0, 1}},     {Channels{}, {0, 1}},
        {Channels{6, 7, 8}, {6, 7}}, {Channels{-1, 3}, {-1, 3}},
    };
    for (const Case& c : cases) {
        ShowDocument document = newDocument("Set");
        document.groups[0].outputChannels = c.channels;
        EXPECT_EQ(outputs(document), c.expected) << (c.channels ? c.channels->size() : 99);
    }

    ShowDocument document = newDocument("Set");
    // Values that differ from the defaults, to show which ones setOutputs changes: it turns the
    // layout to stereo and writes the channels but leaves the routing's start channel at 5.
    document.groups[0].outputLayout = GroupOutputLayout::mono;
    document.groups[0].routing.outputChannelStart = 5;
    setOutputs(2, 3, document);
    EXPECT_EQ(document.groups[0].outputLayout, GroupOutputLayout::stereo);
    EXPECT_EQ(document.groups[0].outputChannels, (Channels{2, 3}));
    EXPECT_EQ(document.groups[0].routing.outputChannelStart, 5);
    EXPECT_EQ(outputs(document), (OutputPair{2, 3}));

    document.groups[0].id = Uuid::random(); // no fixed group: nothing changes, the default pair
    const auto groups = document.groups;
    setOutputs(6, 7, document);
    EXPECT_EQ(document.groups, groups);
    EXPECT_EQ(outputs(document), (OutputPair{0, 1}));
}

TEST(OrvoLibrary, OutputPairsOfADevice) {
    using Pairs = std::vector<OutputPair>;
    // Pairs are whole and do not overlap, so an odd last channel is left out: 5 channels give the
    // same two pairs as 4. Below 4 channels the list still holds the first pair and is never
    // empty.
    const struct {
        int channels;
        Pairs expected;
    } cases[] = {
        {-4, {{0, 1}}},
        {0, {{0, 1}}},
        {1, {{0, 1}}},
        {3, {{0, 1}}},
        {4, {{0, 1}, {2, 3}}},
        {5, {{0, 1}, {2, 3}}},
        {6, {{0, 1}, {2, 3}, {4, 5}}},
    };
    for (const auto& c : cases) EXPECT_EQ(outputPairs(c.channels), c.expected) << c.channels;
}

} // namespace
} // namespace cadenzio
