/*
 * Checks the JSON form of the messages that bring a show to another device. A SongHeader is made
 * from a Song, leaves out settings at their defaults, and becomes a song again when makeSong is
 * given a track list. A ShowPatch is built around such headers, so it loses fades, loudness and
 * tags, while a ShowSnapshot holds the document itself and keeps them. Rejections are checked by
 * altering one member of a valid text and comparing the kind of error and the path it names.
 */
#include "core/replication/ShowPatch.hpp"
#include "core/replication/ShowSnapshot.hpp"
#include "core/replication/SongHeader.hpp"

#include "ReplicationFixtures.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using namespace testing;

// A macro and not a constant, because adjacent string literals join only at compile time; the JSON
// quotes are part of it.
#define SONG_ID "\"00000000-0000-0000-0000-000000000001\""

TEST(SongHeader, LeavesOutEverySettingAtItsDefault) {
    Song song = fixtureSong(1);
    song.trimStartSeconds = 2;
    // Comparing the exact text also fixes the order of the keys. The empty groups list is written
    // although it holds nothing.
    EXPECT_EQ(writeJson(SongHeader(song)),
              R"({"id":)" SONG_ID R"(,"title":"Song 1","durationSeconds":180,"groups":[],"trimStartSeconds":2})");

    // Here false is written and true would be left out: a setting is measured against its own
    // default, not against false or zero.
    song.lyricsShowChords = false;
    song.isPause = true;
    song.lyricsFontSize = 48;
    song.trimEndSeconds = 170;
    EXPECT_EQ(writeJson(SongHeader(song)),
              R"({"id":)" SONG_ID R"(,"title":"Song 1","durationSeconds":180,"groups":[],"trimStartSeconds":2,)"
              R"("trimEndSeconds":170,"lyricsFontSize":48,"lyricsShowChords":false,"isPause":true})");
}

TEST(SongHeader, EverySettingOffItsDefaultIsCarriedAndRebuildsTheSong) {
    Song song = fixtureSong(1);
    song.groups.push_back(TrackGroup{testId(5), "Own", {}, GroupOutputLayout::mono, {}, std::vector{3}});
    song.trimStartSeconds = 1;
    song.trimEndSeconds = 100;
    song.note = "Capo 2";
    song.lyrics = "[G]Hello";
    song.lyricsFontSize = 72;
    song.lyricsShowChords = false;
    song.lyricsTranspose = -3;
    song.lyricsTimeSource = LyricsTimeSource::markers;
    song.countInBars = 2;
    song.isPause = true;
    song.markers = {SongMarker(testId(6), "Chorus", "", 1, 30, std::nullopt)};

    const SongHeader header(song);
    const SongHeader read = readJson<SongHeader>(writeJson(header));
    EXPECT_EQ(read, header);
    // The header holds no tracks, so the caller supplies them.
    const Song rebuilt = read.makeSong(song.tracks);
    EXPECT_EQ(rebuilt, withUncarriedFieldsReset(song));
    EXPECT_EQ(SongHeader(rebuilt), header);
    // Other tracks, or none, change nothing of the header.
    EXPECT_EQ(SongHeader(header.makeSong({})), header);
}

// The six single checks name the fields a header drops; the last comparison shows that the rest of
// the song comes through.
TEST(SongHeader, MakeSongNeverCarriesFadesLoudnessOrTags) {
    const Song song = fixtureSong(1);
    const Song made = SongHeader(song).makeSong(song.tracks);
    EXPECT_EQ(made.fadeInSeconds, 0);
    EXPECT_EQ(made.fadeOutSeconds, 0);
    EXPECT_EQ(made.measuredLoudnessLUFS, std::nullopt);
    EXPECT_EQ(made.measuredPeakDBFS, std::nullopt);
    EXPECT_EQ(made.loudnessGainDecibels, 0);
    EXPECT_EQ(made.tags, std::nullopt);
    EXPECT_EQ(made, withUncarriedFieldsReset(song));
}

TEST(SongHeader, ExplicitDefaultsRebuildTheSameSongButDoNotEqualTheMadeHeader) {
    const Song song = withUncarriedFieldsReset(fixtureSong(1));
    // The font size 56 is the default, yet reading it leaves a set value where a header made from
    // a song has none. So the two headers differ while makeSong fills in the same song from both.
    // A null counts as absent, and an unknown key is passed over.
    const auto explicitDefaults = readJson<SongHeader>(
        R"({"id":)" SONG_ID R"(,"title":"Song 1","durationSeconds":180,"groups":[],"trimStartSeconds":0,)"
        R"("lyricsFontSize":56,"countInBars":0,"note":"","markers":null,"unknown":true})");
    EXPECT_EQ(explicitDefaults.makeSong(song.tracks), song);
    EXPECT_NE(explicitDefaults, SongHeader(song));
    EXPECT_EQ(explicitDefaults.markers, std::nullopt);
}

TEST(SongHeader, ReadingNeedsTheAlwaysWrittenKeys) {
    const std::string valid =
        R"({"id":)" SONG_ID R"(,"title":"T","durationSeconds":1,"groups":[],"trimStartSeconds":0})";
    // An empty replacement takes the member out. A missing key is reported at the object that
    // lacks it, here the root with its empty path, while a wrong value is reported at the member
    // itself.
    expectReadErrors<SongHeader>({
        {withMember(valid, "groups", ""), JsonErrorKind::keyNotFound, ""},
        {withMember(valid, "trimStartSeconds", "null"), JsonErrorKind::valueNotFound, "trimStartSeconds"},
        {withMember(valid, "title", "3"), JsonErrorKind::typeMismatch, "title"},
        {withMember(valid, "isPause", "1"), JsonErrorKind::typeMismatch, "isPause"},
        {withMember(valid, "lyricsTimeSource", R"("lyrics")"), JsonErrorKind::dataCorrupted, "lyricsTimeSource"},
    });
}

TEST(ShowPatch, IsWrittenWithItsListsAndWithoutTheAbsentParts) {
    // The three empty parts are the manifest, the groups and the playlists. They vanish from the
    // text, but songOrder and songChanges are written even when empty, since reading requires
    // both.
    const ShowPatch orderOnly{4, 5, std::nullopt, std::nullopt, std::nullopt, {testId(2), testId(1)}, {}};
    EXPECT_EQ(writeJson(orderOnly), R"({"baseRevision":4,"revision":5,"songOrder":[)"
                                    R"("00000000-0000-0000-0000-000000000002","00000000-0000-0000-0000-000000000001"],)"
                                    R"("songChanges":[]})");
    EXPECT_EQ(readJson<ShowPatch>(writeJson(orderOnly)), orderOnly);

    const ShowDocument document = fixtureDocument();
    const Song& song = document.songs[0];
    const ShowPatch full{1,
                         2,
                         document.manifest,
                         document.groups,
                         document.playlists,
                         songIDs(document),
                         {SongChange{SongHeader(song), trackIDs(song), {song.tracks[1]}}}};
    const std::string json = writeJson(full);
    EXPECT_EQ(readJson<ShowPatch>(json), full);
    // These searches cover the entire text, so the names must not turn up in the manifest, groups
    // or playlists either.
    EXPECT_EQ(json.find("fadeInSeconds"), std::string::npos);
    EXPECT_EQ(json.find("loudness"), std::string::npos);
    EXPECT_EQ(json.find("tags"), std::string::npos);
}

TEST(ShowPatch, ReadingRejectsTheWholeRecordForAMissingOrWrongKey) {
    const std::string valid = R"({"baseRevision":1,"revision":2,"songOrder":[],"songChanges":[]})";
    // For an optional part, null reads the same as a missing key; for a required list such as
    // songChanges it is an error.
    EXPECT_EQ(readJson<ShowPatch>(withMember(withMember(valid, "manifest", "null"), "groups", "null")),
              (ShowPatch{1, 2, std::nullopt, std::nullopt, std::nullopt, {}, {}}));
    expectReadErrors<ShowPatch>({
        {withMember(valid, "songOrder", ""), JsonErrorKind::keyNotFound, ""},
        {withMember(valid, "songChanges", "null"), JsonErrorKind::valueNotFound, "songChanges"},
        {withMember(valid, "revision", R"("2")"), JsonErrorKind::typeMismatch, "revision"},
        {withMember(valid, "songChanges", R"([{"trackOrder":[],"upserts":[]}])"), JsonErrorKind::keyNotFound,
         "songChanges[0]"},
        {withMember(valid, "playlists", "{}"), JsonErrorKind::typeMismatch, "playlists"},
    });
}

TEST(ShowSnapshot, CarriesTheWholeDocumentWithFadesLoudnessAndTags) {
    const ShowSnapshot snapshot{7, fixtureDocument()};
    const std::string json = writeJson(snapshot);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the text.
    EXPECT_EQ(json.rfind(R"({"revision":7,"document":{)", 0), 0u);
    const auto read = readJson<ShowSnapshot>(json);
    EXPECT_EQ(read.revision, 7);
    EXPECT_TRUE(sameDocument(read.document, snapshot.document));
    expectReadErrors<ShowSnapshot>({{R"({"revision":7})", JsonErrorKind::keyNotFound, ""}});
}

} // namespace
} // namespace cadenzio
