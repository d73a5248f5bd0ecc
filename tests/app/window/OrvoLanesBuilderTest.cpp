// The lanes of the main window built from plain documents: the crossfade zones
// at both ends of each lane (modes, skipped entries, looping, the chosen next
// song, stop-after, indices left over from a longer playlist), the captions and
// loudness details around the silence threshold, the file names, the other
// fields as the document holds them, texts beyond any name as far as the lanes
// show them, and the short clock text of the captions.
#include "app/window/OrvoLanesBuilder.hpp"
#include "app/window/OrvoSongTexts.hpp"
#include "app/window/OrvoTimeText.hpp"
#include "core/library/OrvoLibrary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using Builder = OrvoLanesBuilder;

/// The zone at the start of a lane and the one at its end.
struct Zones {
    // Seconds of overlap that the lane shares with the one leading into it; 0 where nothing leads
    // in.
    double in = 0;
    double end = 0;
    // Compares the seconds exactly. The expected values are halves of whole numbers, which a
    // double holds without rounding.
    friend bool operator==(const Zones&, const Zones&) = default;
    // Googletest prints a failed comparison through this, so a wrong zone reads as {0, 3} and not
    // as raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Zones& zones) {
        return out << "{" << zones.in << ", " << zones.end << "}";
    }
};

/// A library of songs of these lengths with media, "Song 1", "Song 2" …
ShowDocument library(const std::vector<double>& lengths) {
    // The new document already holds the library's playlist, and adding a song also gives that
    // playlist an entry for it. The tests therefore reach the same song as songs[i] and through
    // items[i].
    ShowDocument document = OrvoLibrary::newDocument("Friday");
    for (std::size_t i = 0; i < lengths.size(); ++i)
        OrvoLibrary::addSong(document, "Song " + std::to_string(i + 1), "media/song" + std::to_string(i + 1) + ".wav",
                             2, lengths[i]);
    return document;
}

// Hands out a reference into the document so that a test can change the playlist in place. It
// stays valid while songs are edited or erased, but not once the list of playlists itself changes.
Playlist& playlistOf(ShowDocument& document) {
    for (Playlist& playlist : document.playlists)
        if (playlist.id == OrvoLibrary::playlistID) return playlist;
    // A document without this playlist ends the test with an exception, as there is nothing a
    // reference could refer to.
    throw std::logic_error("no playlist");
}

// Reduces the lanes to their two zones, in lane order, so that one comparison covers both the
// number of lanes and their overlaps.
std::vector<Zones> zonesOf(const std::vector<OrvoLane>& lanes) {
    std::vector<Zones> zones;
    for (const OrvoLane& lane : lanes) zones.push_back({lane.crossfadeInSeconds, lane.crossfadeZoneSeconds});
    return zones;
}

// A zone is half the crossfade, or half the shorter of the two songs if that is less. With 6 s
// between songs of 200 s it is 3 s; with songs of 200 s and 4 s it is min(3, 2) = 2 s. Both lanes
// that meet show the same length.
TEST(OrvoLanesBuilder, CrossfadeZonesFollowTheWayThePlaylistPlays) {
    struct Case {
        const char* name = "";
        std::vector<double> lengths{};
        // Goes both into the playlist's advance mode and into the builder's isFullMode, so the two
        // agree in these cases.
        bool full = true;
        // In seconds; the playlist takes milliseconds, so the loop below multiplies it by 1000.
        double crossfade = 6;
        bool loops = false;
        // Positions in the playlist, which must lie within the lengths above, since the loop uses
        // them as indices unchecked.
        std::vector<std::size_t> skipped{};
        std::int64_t current = 0;
        // The position of the song to play after the current one, in place of the next in order.
        // It changes where the current lane leads; the other lanes keep their order.
        std::optional<std::int64_t> chosen{};
        std::optional<std::int64_t> stopAfter{};
        std::vector<Zones> zones{};
    };
    // With the fourth of four songs chosen while the first plays, lane 0 leads straight to lane 3
    // and both show 3 s there. Lane 1 then has no zone at its start, because its neighbour leads
    // elsewhere, yet it still ends with 2 s into lane 2, being 4 s long itself.
    const Case cases[] = {
        {.name = "Single mode has no zones", .lengths = {200, 200}, .full = false, .zones = {{0, 0}, {0, 0}}},
        {.name = "no crossfade, no zones", .lengths = {200, 200}, .crossfade = 0, .zones = {{0, 0}, {0, 0}}},
        {.name = "half the shorter song", .lengths = {200, 4}, .zones = {{0, 2}, {2, 0}}},
        {.name = "half the crossfade", .lengths = {200, 200, 200}, .zones = {{0, 3}, {3, 3}, {3, 0}}},
        {.name = "a skipped entry is passed over",
         .lengths = {200, 200, 200},
         .skipped = {1},
         .zones = {{0, 3}, {0, 0}, {3, 0}}},
        {.name = "the last playable entry leads round to the first",
         .lengths = {200, 200, 200},
         .loops = true,
         .zones = {{3, 3}, {3, 3}, {3, 3}}},
        {.name = "looping past a skipped first entry",
         .lengths = {200, 200, 200},
         .loops = true,
         .skipped = {0},
         .zones = {{0, 0}, {3, 3}, {3, 3}}},
        {.name = "without looping the last lane leads nowhere", .lengths = {200}, .zones = {{0, 0}}},
        {.name = "the current lane leads into the chosen song",
         .lengths = {200, 4, 200, 200},
         .current = 0,
         .chosen = 3,
         .zones = {{0, 3}, {0, 2}, {2, 3}, {3, 0}}},
        {.name = "in a loop the last lane leads into the chosen song, not round to the first",
         .lengths = {200, 200, 4},
         .loops = true,
         .current = 2,
         .chosen = 1,
         .zones = {{0, 2}, {2, 2}, {2, 2}}},
        {.name = "the stop-after lane leads nowhere",
         .lengths = {200, 200, 200},
         .stopAfter = 1,
         .zones = {{0, 3}, {3, 0}, {0, 0}}},
        {.name = "stop-after on the chosen song",
         .lengths = {200, 200, 200},
         .current = 0,
         .chosen = 2,
         .stopAfter = 2,
         .zones = {{0, 3}, {0, 3}, {3, 0}}},
        {.name = "a current index left over from a longer playlist is ignored",
         .lengths = {200, 200},
         .current = 7,
         .chosen = 0,
         .zones = {{0, 3}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDocument document = library(c.lengths);
        Playlist& playlist = playlistOf(document);
        playlist.advanceMode = c.full ? PlaylistAdvanceMode::automatic : PlaylistAdvanceMode::manual;
        playlist.crossfadeMilliseconds = c.crossfade * 1000;
        playlist.loops = c.loops;
        for (const std::size_t index : c.skipped) playlist.items[index].isSkipped = true;
        // The builder gets a pointer to the document, so the changes to the playlist have to be
        // made before this call.
        const std::vector<OrvoLane> lanes = Builder::lanes({.document = &document,
                                                            .currentIndex = c.current,
                                                            .preselectedIndex = c.chosen,
                                                            .stopAfterIndex = c.stopAfter,
                                                            .isFullMode = c.full});
        EXPECT_EQ(zonesOf(lanes), c.zones);
        for (std::size_t i = 0; i < lanes.size(); ++i) {
            // An empty optional equals no number, so in the cases without a stop-after position
            // this expects false for all lanes.
            EXPECT_EQ(lanes[i].stopsAfter, c.stopAfter == static_cast<std::int64_t>(i)) << i;
            // A skipped entry keeps its lane and is marked there; it loses its zones, not its
            // place.
            EXPECT_EQ(lanes[i].isSkipped, std::count(c.skipped.begin(), c.skipped.end(), i) == 1) << i;
        }
    }
}

TEST(OrvoLanesBuilder, AnEntryWithoutItsSongHasNoLaneAndCountsAsEmptyForItsNeighbours) {
    ShowDocument document = library({200, 200, 200});
    Playlist& playlist = playlistOf(document);
    playlist.advanceMode = PlaylistAdvanceMode::automatic;
    playlist.crossfadeMilliseconds = 6000;
    // Copied before the song is erased. The entry stays in the playlist and now points to a song
    // that the document lacks.
    const Uuid missing = playlist.items[1].songID;
    std::erase_if(document.songs, [&](const Song& song) { return song.id == missing; });

    const std::vector<OrvoLane> lanes = Builder::lanes({.document = &document, .isFullMode = true});
    // Stops the test here if the count is wrong, since the next lines index the lanes.
    ASSERT_EQ(lanes.size(), 2u);
    EXPECT_EQ(lanes[0].id, playlist.items[0].id);
    // From the gap on, a lane's index and its entry's index differ: lane 1 belongs to entry 2.
    // Whoever maps a lane back to the playlist has to go by the id.
    EXPECT_EQ(lanes[1].id, playlist.items[2].id);
    // The missing song's length is 0: no overlap into it, none out of it.
    EXPECT_EQ(zonesOf(lanes), (std::vector<Zones>{{0, 0}, {0, 0}}));

    ShowDocument empty = OrvoLibrary::newDocument("Friday");
    empty.playlists.clear();
    EXPECT_TRUE(Builder::lanes({.document = &empty, .isFullMode = true}).empty()) << "no playlist, no lanes";
}

TEST(OrvoLanesBuilder, LanesCarryTheSongsValuesAsTheDocumentHoldsThem) {
    ShowDocument document = library({240, 30, 60});
    // These references into the songs hold because no song is added or removed after this point.
    Song& first = document.songs[0];
    first.tracks.front().mix.volume = 0.5;
    first.trimStartSeconds = 12;
    first.trimEndSeconds = 228;
    first.fadeInSeconds = 4;
    first.fadeOutSeconds = 8;
    first.tags = std::vector<SongTag>{{"artist", "Iva Bittová"}, {"title", "Uspávanka"}};
    Song& second = document.songs[1];
    second.trimStartSeconds = -5; // raised to 0
    second.trimEndSeconds = 100;  // beyond the song: its end
    Song& third = document.songs[2];
    // A negative length counts as 0, which in turn pulls the trim start of 3 down to 0.
    third.durationSeconds = -1;
    third.trimStartSeconds = 3; // not beyond the song's length of 0
    third.tracks.clear();
    const std::vector<OrvoLane> lanes = Builder::lanes({.document = &document});
    ASSERT_EQ(lanes.size(), 3u);

    const OrvoLane& lane = lanes[0];
    // The lane's id is that of the playlist entry; the song has its own in songID.
    EXPECT_EQ(lane.id, OrvoLibrary::playlist(document)->items[0].id);
    EXPECT_EQ(lane.songID, first.id);
    EXPECT_EQ(lane.title, "Song 1");
    // The volume comes from the mix of the song's first track. A song without tracks gets 1, as
    // the third lane shows.
    EXPECT_EQ(lane.volume, 0.5);
    EXPECT_EQ(lane.sourceSeconds, 240);
    EXPECT_EQ(lane.trimStartSeconds, 12);
    EXPECT_EQ(lane.trimEndSeconds, 228);
    EXPECT_EQ(lane.fadeInSeconds, 4);
    EXPECT_EQ(lane.fadeOutSeconds, 8);
    // 228 − 12 = 216 seconds, which is 3:36; the whole song would be 4:00.
    EXPECT_EQ(lane.caption, "3:36") << "the trimmed length";
    // The name is the track's and only the extension comes from the media, whose own file is
    // called song1.wav.
    EXPECT_EQ(lane.fileName, "Song 1.wav");
    EXPECT_EQ(lane.tagLine, "Iva Bittová – Uspávanka");
    EXPECT_EQ(lane.tags, *first.tags);

    EXPECT_EQ(lanes[1].trimStartSeconds, 0);
    EXPECT_EQ(lanes[1].trimEndSeconds, 30);
    EXPECT_TRUE(lanes[1].tags.empty());

    EXPECT_EQ(lanes[2].volume, 1) << "no track";
    EXPECT_EQ(lanes[2].sourceSeconds, 0);
    EXPECT_EQ(lanes[2].trimStartSeconds, 0);
    EXPECT_EQ(lanes[2].fileName, "");
    EXPECT_EQ(lanes[2].caption, "0:00") << "nothing to play without media";
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

TEST(OrvoLanesBuilder, TextsBeyondAnyNameComeAsFarAsTheLanesShowThem) {
    // A title, a tag's name and value and a track's name of 100,000 letters, and
    // an artist of one letter with 64 KB of marks (alternating U+0301 and
    // U+0316): the lanes get them capped for display, the title as far as the
    // rename field takes it, and the tag line made of the capped texts.
    const std::string letters(100'000, 'x');
    const std::string pair = "\xCC\x81\xCC\x96";
    // 16,384 pairs of 4 bytes are 65,536 bytes, all on one letter. To the eye this is a single
    // character, so a limit on letters alone would not shorten it.
    const std::string marks = "a" + repeated(pair, 16'384);
    const std::string shownLetters = std::string(256, 'x') + "…";
    // Four pairs, so eight marks stay on the letter before the ellipsis.
    const std::string shownMarks = "a" + repeated(pair, 4) + "…";
    ShowDocument document = library({60, 60});
    Song& first = document.songs[0];
    first.title = letters;
    first.tags = std::vector<SongTag>{{"artist", marks}, {"title", letters}, {letters, "x"}};
    first.tracks.front().name = letters;
    Song& second = document.songs[1];
    // 15 characters 20 times are 300: more than the 256 that tags and file names keep, but within
    // the 4096 of a title. A title cut at the shorter limit would fail here.
    second.title = repeated("Harbour Lights ", 20);
    const std::vector<OrvoLane> lanes = Builder::lanes({.document = &document});
    ASSERT_EQ(lanes.size(), 2u);

    EXPECT_EQ(lanes[0].title, std::string(4096, 'x') + "…");
    // The joined line is not cut a second time, so it may be longer than 256 letters.
    EXPECT_EQ(lanes[0].tagLine, shownMarks + " – " + shownLetters);
    EXPECT_EQ(lanes[0].tags,
              (std::vector<SongTag>{{"artist", shownMarks}, {"title", shownLetters}, {shownLetters, "x"}}));
    // The track's name is cut before the extension is added, so the kind of file stays readable.
    EXPECT_EQ(lanes[0].fileName, shownLetters + ".wav");
    EXPECT_EQ(lanes[1].title, second.title) << "300 characters: whole";
}

// The gain is the target minus the loudness, held to +12 dB and to the room between the peak and
// −1 dBFS. At −20 LUFS with a target of −16 the song needs +4; a peak of −12 leaves 11 dB, so it
// gets them, while a peak of −2 leaves 1 dB, so it gets +1.0 and the warning.
TEST(OrvoLanesBuilder, CaptionsAndDetailsShowTheLoudnessAndTheGainThatEvensIt) {
    struct Case {
        const char* name;
        bool evens;
        std::optional<double> lufs;
        std::optional<double> peak;
        Builder::Caption caption;
        std::string detail;
    };
    const std::string limited = "The song can't be raised more without its peaks going over −1 dBFS (or over +12 dB) – "
                                "it stays a little quieter.";
    // The threshold itself counts as silent: −70 gets no gain, while −69.8 does. That one would
    // need +53.8 dB and its peak would allow 39, so the limit of 12 decides. A missing peak leaves
    // −1 dB of room, yet the gain stops at 0, so a quiet song is not lowered for its peak.
    const Case cases[] = {
        {"not measured yet",
         true,
         std::nullopt,
         std::nullopt,
         {"3:20 · measuring…", "", false},
         "Loudness: measuring…"},
        {"silent at -70 LUFS", true, -70, -80, {"3:20", "", false}, "Loudness: silent"},
        {"-69.8 LUFS is sound, raised as far as allowed",
         true,
         -69.8,
         -40,
         {"3:20", "+12.0 dB", true},
         "Loudness: -69.8 LUFS\nevened out: +12.0 dB\n" + limited},
        {"raised to the target",
         true,
         -20,
         -12,
         {"3:20", "+4.0 dB", false},
         "Loudness: -20.0 LUFS\nevened out: +4.0 dB"},
        {"lowered to the target",
         true,
         -10,
         -1,
         {"3:20", "-6.0 dB", false},
         "Loudness: -10.0 LUFS\nevened out: -6.0 dB"},
        {"held by the peak",
         true,
         -20,
         -2,
         {"3:20", "+1.0 dB", true},
         "Loudness: -20.0 LUFS\nevened out: +1.0 dB\n" + limited},
        {"a missing peak counts as 0 dBFS: no room to raise",
         true,
         -20,
         std::nullopt,
         {"3:20", "+0.0 dB", true},
         "Loudness: -20.0 LUFS\nevened out: +0.0 dB\n" + limited},
        {"evening off", false, -20, -12, {"3:20", "", false}, "Loudness: -20.0 LUFS"},
        {"evening off, not measured", false, std::nullopt, std::nullopt, {"3:20", "", false}, "Loudness: measuring…"},
        {"evening off, silent", false, -75, std::nullopt, {"3:20", "", false}, "Loudness: silent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDocument document = library({200});
        Song& song = document.songs[0];
        // No value means that the song has not been measured, which differs from a measured
        // silence. With evening off the caption leaves this out, but the detail still says it.
        song.measuredLoudnessLUFS = c.lufs;
        song.measuredPeakDBFS = c.peak;
        playlistOf(document).evensLoudness = c.evens;
        const std::vector<OrvoLane> lanes = Builder::lanes({.document = &document, .loudnessTarget = -16});
        ASSERT_EQ(lanes.size(), 1u);
        // Gathers the lane's three separate fields into the builder's own type, so that a failure
        // shows the text, the gain and the warning together.
        EXPECT_EQ((Builder::Caption{lanes[0].caption, lanes[0].gainCaption, lanes[0].captionIsWarning}), c.caption);
        EXPECT_EQ(lanes[0].detail, c.detail);
    }

    // Without a playlist there is no evening.
    ShowDocument document = library({200});
    document.songs[0].measuredLoudnessLUFS = -20;
    // A null playlist is accepted and treated like one with evening off, although the song is 4 dB
    // below the target.
    EXPECT_EQ(Builder::caption(document.songs[0], nullptr, -16), (Builder::Caption{"3:20", "", false}));
    EXPECT_EQ(Builder::detail(document.songs[0], nullptr, -16), "Loudness: -20.0 LUFS");
}

TEST(OrvoLanesBuilder, TheFileNameIsTheFirstTracksNameWithItsMediasExtension) {
    struct Case {
        std::string name;
        std::optional<std::string> path;
        std::string fileName;
    };
    // Only what follows the last dot counts as the extension, so take.2.flac gives .flac. Without
    // a track name the media's file name stands in whole, and with neither the result is empty.
    const Case cases[] = {
        {"Intro", "media/5f3a.wav", "Intro.wav"},
        {"", "media/5f3a.wav", "5f3a.wav"},
        {"Intro", std::nullopt, "Intro"},
        {"Intro", "media/5f3a", "Intro"},
        {"Intro", "media/take.2.flac", "Intro.flac"},
        {"", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.path.value_or("(none)"));
        ShowDocument document = library({10});
        Song& song = document.songs[0];
        song.tracks.front().name = c.name;
        song.tracks.front().mediaRelativePath = c.path;
        // A second track with the same media and another name shows that the first one decides. It
        // is renamed after the copy, so the first keeps the name under test.
        song.tracks.push_back(song.tracks.front());
        song.tracks.back().name = "Second";
        EXPECT_EQ(OrvoSongTexts::fileName(song), c.fileName);
    }
    Song none;
    EXPECT_EQ(OrvoSongTexts::fileName(none), "") << "no track";
}

TEST(OrvoTimeText, WholeMinutesAndSecondsRoundedDown) {
    // Minutes run on past the hour: 3725 seconds are 62 × 60 + 5, hence 62:05. Negative and
    // non-finite values give 0:00; C++ leaves converting a NaN or an infinity to an integer
    // undefined, so they need an answer of their own.
    const std::pair<double, const char*> cases[] = {
        {59.9, "0:59"},
        {61, "1:01"},
        {-3, "0:00"},
        {3725, "62:05"},
        {3600, "60:00"},
        {0, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(orvoTimeText(seconds), text) << seconds;
}

} // namespace
} // namespace cadenzio
