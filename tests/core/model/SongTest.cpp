/*
 * Checks the song as a whole: its JSON form, the rules for adding tracks, gain and routing, and
 * the copies derived from it. Reading fills in defaults, repairs a few values and bounds the tags,
 * while writing leaves out optional values that are unset or at their default, so many tests
 * compare a song with its own round trip. Later tests build songs from fixtures and compare a
 * derived song with an expected one, which also catches a field changed by mistake. Fixed ids from
 * testId make it possible to tell kept identities from new ones. The last tests cover group
 * assignment and the values a song takes from its play region and tags.
 */
#include "core/model/Song.hpp"
#include "core/model/SongAddMode.hpp"
#include "core/model/SongAddPreference.hpp"
#include "core/model/SongNormalization.hpp"

#include "support/JsonTestSupport.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using testing::makeAudioSong;
using testing::makeSong;
using testing::makeTrack;
using testing::readJson;
using testing::testId;
using testing::writeJson;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Holds just the four members a song cannot be read without. Removing any one of them makes the
// read fail, which the error table further down relies on.
constexpr std::string_view kMinimalSong =
    R"({"id":"00000000-0000-0000-0000-000000000001","title":"Intro","durationSeconds":180,"tracks":[]})";

/// The minimal song with one member replaced, added or (for an empty value) removed.
std::string minimalWith(std::string_view key, std::string_view valueText) {
    return testing::withMember(kMinimalSong, key, valueText);
}

// Returns the keys in the order the object iterates them, so a comparison with a list checks the
// order of the members and not only their presence.
std::vector<std::string> keysOf(const JsonValue& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST(Song, MinimalObjectReadsWithTheDefaultsAndWritesOnlyWhatItMust) {
    const Song song = readJson<Song>(kMinimalSong);
    // The expected song sets only the four values from the text, so equality means that every
    // other field got the same default that a newly made song has.
    Song expected;
    expected.id = testId(1);
    expected.title = "Intro";
    expected.durationSeconds = 180;
    EXPECT_EQ(song, expected);
    EXPECT_EQ(song.lyricsFontSize, 56);
    EXPECT_TRUE(song.lyricsShowChords);
    EXPECT_EQ(song.lyricsTimeSource, LyricsTimeSource::text);
    EXPECT_FALSE(song.tags);
    // Groups and the trim start are written even at their defaults, although reading does not
    // require them. The other optional members are left out.
    EXPECT_EQ(writeJson(song), R"({"id":"00000000-0000-0000-0000-000000000001","title":"Intro",)"
                               R"("durationSeconds":180,"groups":[],"tracks":[],"trimStartSeconds":0})");

    // Null reads as absent for every key that may be left out.
    for (std::string_view key : {"groups", "trimStartSeconds", "fadeInSeconds", "note", "lyricsFontSize",
                                 "lyricsTimeSource", "isPause", "markers", "tags", "loudnessGainDecibels"})
        EXPECT_EQ(readJson<Song>(minimalWith(key, "null")), expected) << key;
}

TEST(Song, EveryFieldIsWrittenInItsOrderAndReadBack) {
    // Each field gets a value other than its default, because a default may be left out on writing
    // and its key would then be missing from the list below.
    Song song = makeAudioSong(200);
    song.groups = {TrackGroup{testId(7), "Old", {}, GroupOutputLayout::mono, {}, std::nullopt}};
    song.trimStartSeconds = 5;
    song.trimEndSeconds = 190;
    song.fadeInSeconds = 2;
    song.fadeOutSeconds = 3.5;
    song.note = "Capo 2";
    song.lyrics = "[C]Hello";
    song.lyricsFontSize = 40;
    song.lyricsShowChords = false;
    song.lyricsTranspose = -2;
    song.lyricsTimeSource = LyricsTimeSource::markers;
    song.countInBars = 2;
    song.isPause = true;
    song.markers = {SongMarker(testId(8), "Verse", "", 1, 12, std::nullopt)};
    song.measuredLoudnessLUFS = -14.2;
    song.measuredPeakDBFS = -0.3;
    song.loudnessGainDecibels = -4.5;
    song.tags = std::vector<SongTag>{{"artist", "Band"}};

    const JsonValue json = encodeJson(song);
    // The list follows the order of writing, not that of the assignments above: isPause comes
    // before countInBars. A new field needs a place here as well as a value above.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id",
                                                      "title",
                                                      "durationSeconds",
                                                      "groups",
                                                      "tracks",
                                                      "trimStartSeconds",
                                                      "trimEndSeconds",
                                                      "fadeInSeconds",
                                                      "fadeOutSeconds",
                                                      "note",
                                                      "lyrics",
                                                      "lyricsFontSize",
                                                      "lyricsShowChords",
                                                      "lyricsTranspose",
                                                      "lyricsTimeSource",
                                                      "isPause",
                                                      "countInBars",
                                                      "markers",
                                                      "measuredLoudnessLUFS",
                                                      "measuredPeakDBFS",
                                                      "loudnessGainDecibels",
                                                      "tags"}));
    EXPECT_EQ(json["lyricsShowChords"], false);
    EXPECT_EQ(json["lyricsTimeSource"], "markers");
    // Reading the same value back shows that no field is written under one key and read under
    // another.
    EXPECT_EQ(decodeJson<Song>(json), song);
}

TEST(Song, ReadingRepairsNegativeFadesAndTooLargeABoostAndWritingLeavesOutAPeakThatIsNotFinite) {
    // A negative fade is raised to 0 while reading, so code that uses a decoded song does not meet
    // one.
    EXPECT_EQ(readJson<Song>(minimalWith("fadeInSeconds", "-3")).fadeInSeconds, 0);
    EXPECT_EQ(readJson<Song>(minimalWith("fadeOutSeconds", "-0.5")).fadeOutSeconds, 0);
    EXPECT_EQ(readJson<Song>(minimalWith("loudnessGainDecibels", "700")).loudnessGainDecibels, 12)
        << "at most the largest boost the loudness evening gives";
    // The limit itself passes unchanged, and only boosts are limited: a cut of -30.5 is kept as it
    // is.
    EXPECT_EQ(readJson<Song>(minimalWith("loudnessGainDecibels", "12")).loudnessGainDecibels, 12);
    EXPECT_EQ(readJson<Song>(minimalWith("loudnessGainDecibels", "-30.5")).loudnessGainDecibels, -30.5);
    // Other numbers are kept as read, however unsound.
    const Song odd = readJson<Song>(minimalWith("trimStartSeconds", "-4"));
    EXPECT_EQ(odd.trimStartSeconds, -4);
    EXPECT_EQ(readJson<Song>(minimalWith("trimEndSeconds", "900")).trimEndSeconds, 900);

    Song song = readJson<Song>(kMinimalSong);
    // Minus infinity is the decibel value of digital silence, so a peak may hold it. The song
    // still has to be writable, so such a peak is left out instead of making the write fail.
    for (double peak : {-kInfinity, std::nan("")}) {
        song.measuredPeakDBFS = peak;
        EXPECT_EQ(writeJson(song).find("measuredPeakDBFS"), std::string::npos) << peak;
    }
    // The loop leaves NaN in the field. NaN equals nothing, and the key would be left out, so the
    // round trip below could not match without this reset.
    song.measuredPeakDBFS.reset();
    song.tags = std::vector<SongTag>{};
    EXPECT_NE(writeJson(song).find(R"("tags":[])"), std::string::npos); // empty tags differ from none
    EXPECT_EQ(readJson<Song>(writeJson(song)), song);

    // Unlike the peak, a duration that is not finite makes the whole write fail, as reading cannot
    // do without it.
    song.durationSeconds = kInfinity;
    EXPECT_TRUE(testing::encodingError(song));
    // A finite duration is put back so that the next failure can come only from the loudness,
    // which is not dropped the way the peak is.
    song.durationSeconds = 10;
    song.measuredLoudnessLUFS = std::nan("");
    EXPECT_TRUE(testing::encodingError(song));
}

TEST(Song, BadOrHostileInputFailsWithTheCodingPath) {
    using K = JsonErrorKind;
    // An empty value text removes the member, so the first four rows fail at the root with an
    // empty path. A null title is present but has no value, which is a kind of its own. Elements
    // of arrays appear with their index, as in markers[0].id. A bad value in an optional member
    // fails the read and does not fall back to the default.
    testing::expectReadErrors<Song>({
        {minimalWith("id", ""), K::keyNotFound, ""},
        {minimalWith("title", ""), K::keyNotFound, ""},
        {minimalWith("durationSeconds", ""), K::keyNotFound, ""},
        {minimalWith("tracks", ""), K::keyNotFound, ""},
        {minimalWith("title", "null"), K::valueNotFound, "title"},
        {minimalWith("durationSeconds", R"("180")"), K::typeMismatch, "durationSeconds"},
        {minimalWith("tracks", "{}"), K::typeMismatch, "tracks"},
        {minimalWith("lyricsTimeSource", R"("Markers")"), K::dataCorrupted, "lyricsTimeSource"},
        {minimalWith("lyricsFontSize", "1e30"), K::dataCorrupted, "lyricsFontSize"},
        {minimalWith("countInBars", "2.5"), K::dataCorrupted, "countInBars"},
        {minimalWith("isPause", "1"), K::typeMismatch, "isPause"},
        {minimalWith("tags", R"([{"key":"artist"}])"), K::keyNotFound, "tags[0]"},
        {minimalWith("markers", R"([{"id":"x"}])"), K::dataCorrupted, "markers[0].id"},
        {minimalWith("tracks", R"([{"id":"00000000-0000-0000-0000-000000000002"}])"), K::keyNotFound, "tracks[0]"},
    });
}

TEST(Song, ReadTagsKeepTheBoundsOfTheTagReader) {
    // The extra values set here are carried through each comparison, so cutting down the tags must
    // leave the rest of the song alone.
    Song base = makeAudioSong(20);
    base.title = "Crafted";
    base.trimEndSeconds = 18;
    base.loudnessGainDecibels = -3;
    // Works on a copy of the base, so one case's tags do not reach the next.
    const auto withTags = [&](const std::vector<SongTag>& tags) {
        Song song = base;
        song.tags = tags;
        return song;
    };
    // The number makes each key different, and the second argument sets the length of the value
    // exactly, which the byte sums below depend on.
    const auto tag = [](std::size_t n, std::size_t valueBytes) {
        return SongTag{"k" + std::to_string(n), std::string(valueBytes, 'v')};
    };
    constexpr std::size_t maxTags = 1024;
    constexpr std::size_t maxBytes = 65536;

    // The first 1024 tags; the ones after them are not even read.
    std::vector<SongTag> many;
    // Makes 1030 tags. Each takes at most 6 bytes, about 6 KB for the 1024 that count, far below
    // the byte limit, so only the number of tags can cut the list.
    for (std::size_t n = 0; n < maxTags + 6; ++n) many.push_back(tag(n, 1));
    JsonValue json = encodeJson(withTags(many));
    // Index 1026 lies past the limit and gets a key of the wrong type and no value. Reading it
    // would fail, so a successful decode shows that the reader stops at the limit.
    json["tags"][maxTags + 2] = JsonValue::object({{"key", 5}});
    const Song read = decodeJson<Song>(json);
    EXPECT_EQ(read, withTags({many.begin(), many.begin() + maxTags}));

    // Within 64 KiB of keys and values, counted as the tag reader counts them: a
    // tag that would pass it is left out, and later ones that fit are kept.
    const SongTag first = tag(1, 40'000);
    // The first tag takes 40,002 bytes with its key "k1", which leaves 25,534. This value alone
    // fills that, and its own two-byte key brings the total to 65,538, two over the limit.
    const SongTag tooLong = tag(2, maxBytes - first.key.size() - first.value.size());
    // Two bytes shorter in its value, this tag brings the total to exactly 65,536. It shows that
    // the limit is inclusive and that the tag left out before it used up no room.
    const SongTag filling = tag(3, maxBytes - first.key.size() - first.value.size() - 2);
    // A one-byte key with an empty value is still too much once the total is full, so keys count
    // even when the value adds nothing.
    const SongTag afterFull = SongTag{"k", ""};
    const Song full = decodeJson<Song>(encodeJson(withTags({first, tooLong, filling, afterFull})));
    EXPECT_EQ(full, withTags({first, filling}));

    // What is kept is written and reads back as it is; empty stays empty.
    EXPECT_EQ(readJson<Song>(writeJson(read)), read);
    EXPECT_EQ(readJson<Song>(writeJson(full)), full);
    EXPECT_EQ(readJson<Song>(writeJson(withTags({}))), withTags({}));
}

TEST(Song, SmallEnumerationsAreCodedByTheirRawTexts) {
    EXPECT_EQ(writeJson(LyricsTimeSource(LyricsTimeSource::markers)), R"("markers")");
    EXPECT_EQ(LyricsTimeSource::allCases().size(), 2u);
    EXPECT_EQ(readJson<SongAddMode>(R"("copy")"), SongAddMode::copy);
    // Raw texts are matched with regard to case, and an unknown one gives no value. When decoded
    // from JSON, an unknown text is an error, as "always" shows below.
    EXPECT_FALSE(SongAddMode::fromRawValue("Link"));
    EXPECT_EQ(readJson<SongAddPreference>(R"("ask")"), SongAddPreference::ask);
    EXPECT_EQ(writeJson(SongAddPreference(SongAddPreference::link)), R"("link")");
    EXPECT_TRUE(testing::decodingError<SongAddPreference>(R"("always")"));
}

TEST(Song, MediaClickOnlyAndAddingTracks) {
    using Kinds = std::vector<TrackKind>;
    const auto media = std::optional<std::string>("media/a.wav");
    // A song takes one video and one click track at most, so each is addable only while none of
    // its kind is there. A media path that is empty counts as no media. A song is click-only when
    // it has a click track and no other track has media, even if the click track itself has some;
    // a song without tracks is not.
    const struct {
        std::vector<TrackDefinition> tracks;
        bool isPause;
        bool hasMedia, clickOnly;
        Kinds addable; // besides mono audio, which every song but a pause takes
    } cases[] = {
        {{}, true, false, false, {}}, // a pause takes no track
        {{}, false, false, false, {TrackKind::audioMono, TrackKind::video, TrackKind::click}},
        {{makeTrack(TrackKind::audioMono, "")}, false, false, false, {TrackKind::video, TrackKind::click}},
        {{makeTrack(TrackKind::click), makeTrack(TrackKind::audioMono)}, false, false, true, {TrackKind::video}},
        {{makeTrack(TrackKind::click), makeTrack(TrackKind::audioMono, media)}, false, true, false, {TrackKind::video}},
        {{makeTrack(TrackKind::click, media)}, false, true, true, {TrackKind::video}}, // media on the click track
        {{makeTrack(TrackKind::video, media)}, false, true, false, {TrackKind::click}},
    };
    for (const auto& c : cases) {
        Song song = makeSong(30, c.tracks);
        song.isPause = c.isPause;
        SCOPED_TRACE(writeJson(song));
        EXPECT_EQ(song.hasImportedMedia(), c.hasMedia);
        EXPECT_EQ(song.isClickOnly(), c.clickOnly);
        for (TrackKind kind : {TrackKind::audioMono, TrackKind::video, TrackKind::click}) {
            const bool listed = std::find(c.addable.begin(), c.addable.end(), kind) != c.addable.end();
            // Mono audio is checked apart from the table because the rule is the same in each row:
            // it depends on the pause flag alone while the song is below the track limit.
            EXPECT_EQ(song.canAddTrack(kind), listed || (kind == TrackKind::audioMono && !c.isPause))
                << kind.rawValue();
        }
    }

    // With 64 tracks the song is full and refuses every kind, including kinds it does not have
    // yet.
    Song full = makeSong(30, std::vector<TrackDefinition>(64, makeTrack(TrackKind::audioMono)));
    for (TrackKind kind : TrackKind::allCases()) EXPECT_FALSE(full.canAddTrack(kind));
    // Now 63 tracks remain and the last is a video. A second video is refused because of its kind,
    // not for lack of room, as the audio track that still fits shows.
    full.tracks.pop_back();
    full.tracks.back() = makeTrack(TrackKind::video);
    EXPECT_FALSE(full.canAddTrack(TrackKind::video));
    EXPECT_TRUE(full.canAddTrack(TrackKind::audioMono));
}

TEST(Song, LoudnessGainRoutingAndVideo) {
    Song song = makeSong(30);
    // Without a stored gain the factor is 1, so the level stays unchanged.
    EXPECT_EQ(song.loudnessLinearGain(), 1);
    song.loudnessGainDecibels = -6;
    // Decibels become a factor through 10 to the power of dB / 20, and -6 / 20 gives about
    // 0.501187.
    EXPECT_NEAR(song.loudnessLinearGain(), 0.501187, 1e-6);

    const TrackGroup show{testId(1), "Show", {"jack:a", 4}, GroupOutputLayout::mono, {}, std::nullopt};
    const TrackGroup own{testId(2), "Own", {"jack:b", 6}, GroupOutputLayout::mono, {}, std::nullopt};
    song.groups = {own};
    TrackDefinition track = makeTrack(TrackKind::audioMono);
    track.routing = {"jack:c", 8};
    // A track's group decides its output, whether the group comes from the show or from the song
    // itself. If the id matches neither, as with 9, or there is no group, the track's own routing
    // applies.
    const struct {
        std::optional<Uuid> groupID;
        OutputRouting expected;
    } cases[] = {{testId(1), show.routing}, {testId(2), own.routing}, {testId(9), track.routing}, {{}, track.routing}};
    for (const auto& c : cases) {
        track.groupID = c.groupID;
        EXPECT_EQ(song.routing(track, {show}), c.expected);
    }

    EXPECT_EQ(song.maxVideoMediaDurationSeconds(), 0);
    TrackDefinition first = makeTrack(TrackKind::video, "v1.mov");
    first.mediaDurationSeconds = 100;
    first.mediaOffsetSeconds = 5;
    TrackDefinition second = makeTrack(TrackKind::video, "v2.mov");
    second.mediaDurationSeconds = 90;
    // No duration is set, so this track must not affect the maximum and must not break the search
    // for it.
    TrackDefinition unknownLength = makeTrack(TrackKind::video, "v3.mov");
    song.tracks = {makeTrack(TrackKind::audioMono), first, second, unknownLength};
    EXPECT_EQ(song.videoTrack()->id, first.id);
    // The offset counts towards the end of a video: 100 + 5 is 105, which beats the 90 of the
    // second.
    EXPECT_EQ(song.maxVideoMediaDurationSeconds(), 105);
}

TEST(Song, PlaybackRelevantCopyKeepsOnlyWhatChangesPlayback) {
    Song song = makeAudioSong(200);
    song.title = "Title";
    song.note = "note";
    song.lyrics = "la";
    song.lyricsFontSize = 30;
    song.lyricsShowChords = false;
    song.lyricsTranspose = 3;
    song.lyricsTimeSource = LyricsTimeSource::markers;
    song.markers = {SongMarker(testId(1), "Verse", "", 0, 5, std::nullopt),
                    SongMarker(testId(2), "", "", 0, 9, ClickChange(140, 4, 4, false))};
    song.measuredLoudnessLUFS = -12;
    song.measuredPeakDBFS = -1;
    song.tags = std::vector<SongTag>{{"title", "T"}};
    song.trimStartSeconds = 3;
    song.fadeOutSeconds = 2;
    song.countInBars = 1;
    song.loudnessGainDecibels = -2;

    // Starting from the full song makes the kept part explicit: whatever is not reset here, such
    // as id, tracks, trims, fades, count-in and gain, must come through unchanged. The display and
    // lyrics fields return to their defaults.
    Song expected = song;
    expected.title = expected.note = expected.lyrics = "";
    expected.lyricsFontSize = 56;
    expected.lyricsShowChords = true;
    expected.lyricsTranspose = 0;
    expected.lyricsTimeSource = LyricsTimeSource::text;
    // Only the marker with a click change stays, since it alters the tempo of the click; a marker
    // that is just a label does not.
    expected.markers = {song.markers[1]};
    expected.measuredLoudnessLUFS = expected.measuredPeakDBFS = std::nullopt;
    expected.tags.reset();
    EXPECT_EQ(song.playbackRelevant(), expected);

    Song retitled = song;
    // This is what the copy is for: two songs that differ only in their title compare equal, while
    // a moved trim start makes them differ.
    retitled.title = "Other";
    EXPECT_EQ(retitled.playbackRelevant(), song.playbackRelevant());
    retitled.trimStartSeconds = 4;
    EXPECT_NE(retitled.playbackRelevant(), song.playbackRelevant());
}

TEST(Song, IndependentCopyGivesNewIdentitiesToEverythingItOwns) {
    TrackDefinition track = makeTrack(TrackKind::audioMono, "media/a.wav", testId(5));
    // The points are given with the later one first, so the copy can also be checked for time
    // order.
    track.automation = {AutomationLane(testId(6), AutomatableParameter::volume, AutomationInterpolation::linear,
                                       {{testId(7), 2, 0.5}, {testId(8), 1, 1}})};
    Song song = makeSong(100, {track});
    song.markers = {SongMarker(testId(9), "Chorus", "", 2, 30, std::nullopt)};
    song.groups = {TrackGroup{testId(5), "Old", {}, GroupOutputLayout::stereo, {}, std::nullopt}};

    const Song copy = song.independentCopy();
    EXPECT_NE(copy.id, song.id);
    const TrackDefinition& copiedTrack = copy.tracks.at(0);
    EXPECT_NE(copiedTrack.id, track.id);
    EXPECT_EQ(copiedTrack.name, track.name);
    // The group id is a reference and not an identity of the track, so it is kept. A new one would
    // cut the track off from its group.
    EXPECT_EQ(copiedTrack.groupID, testId(5));
    const AutomationLane& lane = copiedTrack.automation.at(0);
    EXPECT_NE(lane.id, testId(6));
    ASSERT_EQ(lane.points().size(), 2u);
    EXPECT_EQ(lane.points()[0].timeSeconds, 1); // in time order
    // Each point is compared with both old ids, since sorting moves the points and a match by
    // position could miss a reused id.
    for (const AutomationPoint& point : lane.points()) {
        EXPECT_NE(point.id, testId(7));
        EXPECT_NE(point.id, testId(8));
    }
    EXPECT_NE(copy.markers.at(0).id, testId(9));

    // Apart from identities, the copy is the song.
    Song sameIds = copy;
    sameIds.id = song.id;
    // The whole track list is put back, so the final equality leaves the tracks to the checks
    // above. Groups are not put back, which means their ids must be the same in the copy, in
    // keeping with the group references of the tracks.
    sameIds.tracks = song.tracks;
    sameIds.markers[0].id = testId(9);
    EXPECT_EQ(sameIds, song);
}

TEST(Song, TrackAssignmentsAndOwnGroups) {
    const TrackGroup a{testId(1), "A", {}, GroupOutputLayout::stereo, {}, std::nullopt};
    const TrackGroup b{testId(2), "B", {}, GroupOutputLayout::mono, {}, std::nullopt};
    // The three tracks stand for the three cases: a group that is in the list, an id that the list
    // lacks, and no group.
    const Song song = makeSong(10, {makeTrack(TrackKind::audioMono, {}, testId(2)),
                                    makeTrack(TrackKind::audioMono, {}, testId(9)), makeTrack(TrackKind::midi)});

    const Song assigned = SongNormalization::ensuringTrackAssignments(song, {a, b});
    EXPECT_EQ(assigned.tracks[0].groupID, testId(2));
    // Here the list given is the full set of groups, so the unknown id 9 is replaced by the first
    // group, just like a missing one. With an empty list there is nothing to assign, and the song
    // comes back unchanged.
    EXPECT_EQ(assigned.tracks[1].groupID, testId(1));
    EXPECT_EQ(assigned.tracks[2].groupID, testId(1));
    EXPECT_EQ(SongNormalization::ensuringTrackAssignments(song, {}), song);

    // A song without groups gets one called Main. In contrast to the assignment above, only the
    // track without a group is moved into it, and ids the song does not know are left alone.
    const Song grouped = SongNormalization::ensuringGroups(song);
    ASSERT_EQ(grouped.groups.size(), 1u);
    const TrackGroup& main = grouped.groups[0];
    EXPECT_EQ(main.name, "Main");
    EXPECT_EQ(main.resolvedOutputChannels(), (std::vector<int>{0, 1}));
    EXPECT_EQ(main.mix, (GroupMixState{1, 0, false}));
    EXPECT_FALSE(main.routing.deviceUID);
    EXPECT_EQ(grouped.tracks[0].groupID, testId(2)); // a group the song lacks is kept
    EXPECT_EQ(grouped.tracks[1].groupID, testId(9));
    EXPECT_EQ(grouped.tracks[2].groupID, main.id);

    Song withGroups = song;
    // The second group is put first to show that position in the list decides, not the id or the
    // name. No Main group is needed in this case.
    withGroups.groups = {b, a};
    EXPECT_EQ(SongNormalization::ensuringGroups(withGroups).tracks[2].groupID, testId(2));
}

TEST(Song, PlayRegionTagLineAndMarkersAreReadFromTheSongsFields) {
    Song song = makeAudioSong(180);
    song.trimStartSeconds = 20;
    // The end lies beyond the 180 seconds of the song but just short of the 200 used later, so the
    // same value first resolves to 180, for a length of 160, and is later dropped as close enough
    // to the end.
    song.trimEndSeconds = 199.85;
    song.fadeInSeconds = 8;
    song.fadeOutSeconds = 8;
    song.markers = {SongMarker(testId(1), "A", "", 0, 10, std::nullopt),
                    SongMarker(testId(2), "B", "", 0, 30, std::nullopt)};
    EXPECT_EQ(song.playRegionStartSeconds(), 20);
    EXPECT_EQ(song.transportDurationSeconds(), 160);
    EXPECT_TRUE(song.hasFade());
    // With a timeline of 28 the region from 20 holds 8 seconds, which the fade in takes up
    // completely.
    EXPECT_EQ(song.effectiveFades(28), (SongFade::Lengths{8, 0}));
    EXPECT_EQ(song.lyricsMarkers()[0].timeSeconds, 0);
    EXPECT_EQ(song.lyricsMarkers()[1].timeSeconds, 10);

    const Song normalized = song.normalizedTrim(200);
    EXPECT_EQ(normalized.durationSeconds, 200);
    EXPECT_FALSE(normalized.trimEndSeconds); // within the tolerance of the end
    EXPECT_EQ(normalized.title, song.title);

    Song pause = makeSong(30);
    pause.isPause = true;
    EXPECT_EQ(pause.transportDurationSeconds(), 30);
    // The track has an empty media path and so counts as having no media; the song therefore has
    // nothing to play, whatever its duration says.
    EXPECT_EQ(makeSong(30, {makeTrack(TrackKind::audioMono, "")}).transportDurationSeconds(), 0);

    song.title = "Hello";
    EXPECT_EQ(song.tagLine(), ""); // no tags
    // The title tag repeats the song's title here too, but together with the artist it is still
    // shown.
    song.tags = std::vector<SongTag>{{"artist", "Band"}, {"title", "Hello"}};
    EXPECT_EQ(song.tagLine(), "Band \u2013 Hello");
    // The case differs from the song's title and the tag still counts as a repeat, so the
    // comparison ignores case.
    song.tags = std::vector<SongTag>{{"title", "hello"}};
    EXPECT_EQ(song.tagLine(), ""); // only repeats the song's title
}

} // namespace
} // namespace cadenzio
