/*
 * Tests reading and writing of whole show documents and of the manifest inside them. Reading fills
 * in defaults, clamps the output trim and moves groups stored in songs up to the show, while
 * writing leaves out defaults and gives each track a show group. Most texts start from one minimal
 * manifest, which withMember and documentText alter or wrap, so a case differs from a valid
 * document in just the part under test. Broken input must fail with a kind and path, and a
 * document in memory must not change when it is written.
 */
#include "core/model/ShowDocument.hpp"

#include "core/io/SafeRelativePath.hpp"
#include "core/localization/Localization.hpp"
#include "support/JsonTestSupport.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using testing::makeAudioSong;
using testing::makeTrack;
using testing::readJson;
using testing::testId;
using testing::withMember;
using testing::writeJson;

// The members stand in the order in which the writer puts them, because one test compares this
// text with the written manifest character by character.
constexpr std::string_view kMinimalManifest =
    R"({"schemaVersion":1,"showID":"00000000-0000-0000-0000-000000000001","name":"Library",)"
    R"("sampleRate":48000,"bitDepth":24,"network":{"role":"master","masterPort":9001}})";

// Wraps the minimal manifest, the given songs and an empty playlist array into a document. Empty
// groupsText leaves the "groups" key out altogether, which is a different case from passing "null"
// or "[]".
std::string documentText(std::string_view songsText, std::string_view groupsText = {}) {
    std::string text = R"({"manifest":)" + std::string(kMinimalManifest);
    if (!groupsText.empty()) text += R"(,"groups":)" + std::string(groupsText);
    return text + R"(,"songs":)" + std::string(songsText) + R"(,"playlists":[]})";
}

TEST(ShowManifest, MinimalManifestReadsWithDefaultsAndWritesBackTheSameKeys) {
    const auto manifest = readJson<ShowManifest>(kMinimalManifest);
    EXPECT_EQ(manifest.schemaVersion, 1);
    // The role and port in the minimal text equal the defaults of NetworkSettings, so the two
    // compare equal.
    EXPECT_EQ(manifest.network, NetworkSettings{});
    EXPECT_TRUE(manifest.videoPlaceholderEnabled);
    EXPECT_FALSE(manifest.usesRehearsalPlaceholderAudio);
    EXPECT_FALSE(manifest.videoPlaceholderBeforePlaylist);
    EXPECT_FALSE(manifest.preferredAudioBufferFrames);
    EXPECT_EQ(manifest.outputTrimDecibels, 0);
    // Values filled in on reading must not appear in the output, so a file does not grow by being
    // opened and saved.
    EXPECT_EQ(writeJson(manifest), kMinimalManifest);

    ShowManifest fresh;
    // Only the id and the name are set, so the remaining defaults of a new manifest must agree
    // with those used on reading.
    fresh.showID = testId(1);
    fresh.name = "Library";
    EXPECT_EQ(fresh, manifest); // what a new document starts with
    EXPECT_EQ(std::hash<ShowManifest>()(fresh), std::hash<ShowManifest>()(manifest));
}

TEST(ShowManifest, FieldsAtTheirDefaultAreLeftOutAndOthersWrittenInOrder) {
    // Each optional field below gets a value other than its default, as a field left at its
    // default would be missing from the text.
    ShowManifest manifest = readJson<ShowManifest>(kMinimalManifest);
    manifest.preferredOutputDeviceUID = "alsa:PCH,0";
    manifest.preferredOutputDeviceName = "Built-in";
    manifest.preferredAudioBufferFrames = 256;
    manifest.usesRehearsalPlaceholderAudio = true;
    manifest.videoPlaceholderRelativePath = "video/placeholder.mov";
    manifest.videoPlaceholderSourceRelativePath = "video/source.png";
    manifest.videoPlaceholderName = "Logo";
    manifest.videoPlaceholderEnabled = false;
    manifest.videoPlaceholderBeforePlaylist = true;
    manifest.outputTrimDecibels = -3.5;
    manifest.androidOutputDevice = "usb";
    // Cutting off the last character removes the closing brace, so more members can be appended.
    // The writer escapes each slash as \/, and it puts the placeholder's name before its source
    // path, unlike the assignments above.
    EXPECT_EQ(writeJson(manifest),
              std::string(kMinimalManifest.substr(0, kMinimalManifest.size() - 1)) +
                  R"(,"preferredOutputDeviceUID":"alsa:PCH,0","preferredOutputDeviceName":"Built-in",)"
                  R"("preferredAudioBufferFrames":256,"usesRehearsalPlaceholderAudio":true,)"
                  R"("videoPlaceholderRelativePath":"video\/placeholder.mov","videoPlaceholderName":"Logo",)"
                  R"("videoPlaceholderSourceRelativePath":"video\/source.png","videoPlaceholderEnabled":false,)"
                  R"("videoPlaceholderBeforePlaylist":true,"outputTrimDecibels":-3.5,"androidOutputDevice":"usb"})");
    EXPECT_EQ(readJson<ShowManifest>(writeJson(manifest)), manifest);
    EXPECT_NE(std::hash<ShowManifest>()(manifest), std::hash<ShowManifest>()(readJson<ShowManifest>(kMinimalManifest)));
}

TEST(ShowManifest, OutputTrimIsClampedOnReading) {
    // The trim is kept between -24 and 12, so 30 becomes 12 and -40 becomes -24, while -3.5 passes
    // unchanged. An empty text makes withMember drop the key, which like null gives 0.
    const struct {
        std::string_view text;
        double trim;
    } cases[] = {{"30", 12}, {"-40", -24}, {"", 0}, {"null", 0}, {"-3.5", -3.5}, {"12", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(readJson<ShowManifest>(withMember(kMinimalManifest, "outputTrimDecibels", c.text)).outputTrimDecibels,
                  c.trim)
            << c.text;
}

TEST(ShowManifest, RequiredKeysAndSchemaVersion) {
    using K = JsonErrorKind;
    // A number that does not fit the field, such as 1e300 for the bit depth, counts as corrupted
    // data, while a value of the wrong JSON type is a mismatch. Optional keys are checked too: 0
    // is not accepted as false.
    testing::expectReadErrors<ShowManifest>({
        {withMember(kMinimalManifest, "bitDepth", ""), K::keyNotFound, ""},
        {withMember(kMinimalManifest, "schemaVersion", ""), K::keyNotFound, ""},
        {withMember(kMinimalManifest, "network", ""), K::keyNotFound, ""},
        {withMember(kMinimalManifest, "bitDepth", "1e300"), K::dataCorrupted, "bitDepth"},
        {withMember(kMinimalManifest, "sampleRate", R"("48k")"), K::typeMismatch, "sampleRate"},
        {withMember(kMinimalManifest, "network", R"({"role":"fohController","masterPort":9001})"), K::dataCorrupted,
         "network.role"},
        {withMember(kMinimalManifest, "videoPlaceholderEnabled", "0"), K::typeMismatch, "videoPlaceholderEnabled"},
    });
    // The manifest keeps the version as a plain number, so 2 is read without an error even though
    // SchemaVersion itself refuses it below.
    EXPECT_EQ(readJson<ShowManifest>(withMember(kMinimalManifest, "schemaVersion", "2")).schemaVersion, 2);
    EXPECT_EQ(readJson<ShowManifest>(withMember(kMinimalManifest, "network", R"({"role":"foh","masterPort":9001})"))
                  .network.role,
              NetworkSettings::Role::fohController);

    EXPECT_EQ(SchemaVersion::fromRawValue(1), SchemaVersion::initial);
    EXPECT_FALSE(SchemaVersion::fromRawValue(2));
    EXPECT_EQ(writeJson(SchemaVersion(SchemaVersion::initial)), "1");
    EXPECT_EQ(readJson<SchemaVersion>("1"), SchemaVersion::initial);
    EXPECT_EQ(testing::readError<SchemaVersion>("2")->kind(), K::dataCorrupted);
    EXPECT_EQ(testing::readError<SchemaVersion>(R"("1")")->kind(), K::typeMismatch);
}

TEST(ShowDocument, ReadingMigratesLegacyGroupsToTheShow) {
    // The default group names depend on the language, and "Group 1" is the English form.
    Loc::setLanguageForTesting(AppLanguage::english);
    // No "groups", or null, reads as an empty list, which the migration fills with the defaults.
    for (std::string_view groups : {"", "null", "[]"}) {
        const auto document = readJson<ShowDocument>(documentText("[]", groups));
        ASSERT_EQ(document.groups.size(), 16u) << groups;
        EXPECT_EQ(document.groups[0].name, "Group 1");
    }

    // Here the group belongs to the song, as in older documents, and the track refers to it by id
    // 20. The document around it has no groups of its own.
    const std::string legacySong =
        R"([{"id":"00000000-0000-0000-0000-000000000010","title":"Old","durationSeconds":60,)"
        R"("groups":[{"id":"00000000-0000-0000-0000-000000000020","name":"Drums","routing":{"outputChannelStart":6},)"
        R"("outputLayout":"mono","mix":{"volume":0.8,"pan":0,"isMuted":false}}],)"
        R"("tracks":[{"id":"00000000-0000-0000-0000-000000000030","name":"Kick","kind":"audio_mono",)"
        R"("groupID":"00000000-0000-0000-0000-000000000020","routing":{"outputChannelStart":0},)"
        R"("mix":{"volume":1,"pan":0,"isMuted":false}}]}])";
    const auto document = readJson<ShowDocument>(documentText(legacySong));
    ASSERT_EQ(document.groups.size(), 16u);
    // The song's group becomes the first show group and keeps its id, so the track's reference
    // stays valid. Fifteen more groups fill the list up to 16.
    EXPECT_EQ(document.groups[0].id, testId(20));
    EXPECT_EQ(document.groups[0].name, "Drums");
    EXPECT_TRUE(document.songs.at(0).groups.empty());
    EXPECT_EQ(document.songs[0].tracks.at(0).groupID, testId(20));
}

TEST(ShowDocument, WritingAssignsEveryTrackAShowGroupWithoutTouchingTheDocument) {
    ShowDocument document{readJson<ShowManifest>(kMinimalManifest), {}, {}, {}};
    // The show has groups 1 and 2, while the song below also carries its own group 3, which must
    // not be written.
    document.groups = {TrackGroup{testId(1), "Main", {}, GroupOutputLayout::stereo, {}, std::nullopt},
                       TrackGroup{testId(2), "Keys", {}, GroupOutputLayout::mono, {}, std::nullopt}};
    Song song = makeAudioSong(120);
    song.tracks.push_back(makeTrack(TrackKind::audioMono, "media/keys.wav", testId(2)));
    song.groups = {TrackGroup{testId(3), "Own", {}, GroupOutputLayout::mono, {}, std::nullopt}};
    document.songs = {song};

    const JsonValue json = encodeJson(document);
    const JsonValue& written = json["songs"][0];
    EXPECT_EQ(written["groups"], JsonValue::array());
    // The song's first track is written with the first show group, while the second already names
    // show group 2 and keeps it.
    EXPECT_EQ(written["tracks"][0]["groupID"], testId(1).string());
    EXPECT_EQ(written["tracks"][1]["groupID"], testId(2).string());
    EXPECT_EQ(document.songs[0], song); // the document in memory keeps its song groups

    // Reading the written text must not add or alter groups, because the show already has some.
    const auto back = decodeJson<ShowDocument>(json);
    EXPECT_EQ(back.groups, document.groups);
    EXPECT_EQ(back.manifest, document.manifest);
    EXPECT_TRUE(back.songs.at(0).groups.empty());
    EXPECT_EQ(back.songs[0].tracks[0].groupID, testId(1));
}

TEST(ShowDocument, SongLookupTakesTheFirstMatch) {
    Song first = makeAudioSong(10);
    Song duplicate = first;
    duplicate.title = "Second";
    // Both songs share one id and differ only in title, so the title shows which of them was
    // found.
    const ShowDocument document{{}, {}, {first, duplicate}, {}};
    ASSERT_TRUE(document.song(first.id));
    EXPECT_EQ(document.song(first.id)->title, "Song");
    EXPECT_FALSE(document.song(testId(404)));
}

TEST(ShowDocument, CorruptOrHostileDocumentsAreRefusedOrKeptHarmless) {
    using K = JsonErrorKind;
    // The song and track texts are left open so that each case can add the member under test and
    // then close the brackets itself.
    const std::string song = R"({"id":"00000000-0000-0000-0000-000000000010","title":"S","durationSeconds":60,)";
    const std::string track = R"("tracks":[{"id":"00000000-0000-0000-0000-000000000030","name":"T",)"
                              R"("routing":{"outputChannelStart":0},"mix":{"volume":1,"pan":0,"isMuted":false},)";
    // Paths run through arrays by index, as in "songs[0].tracks[0].kind". An array in place of the
    // whole document has no key to name, so its path is empty.
    testing::expectReadErrors<ShowDocument>({
        {withMember(documentText("[]"), "playlists", ""), K::keyNotFound, ""},
        {withMember(documentText("[]"), "manifest", ""), K::keyNotFound, ""},
        {documentText("{}"), K::typeMismatch, "songs"},
        {documentText("[]", "{}"), K::typeMismatch, "groups"},
        {documentText("[" + song + track + R"("kind":"Audio"}]}])"), K::dataCorrupted, "songs[0].tracks[0].kind"},
        {documentText("[" + song + R"("tracks":[],"countInBars":1e300}])"), K::dataCorrupted, "songs[0].countInBars"},
        {withMember(documentText("[]"), "manifest", R"({"schemaVersion":"1"})"), K::typeMismatch,
         "manifest.schemaVersion"},
        {withMember(documentText("[]"), "playlists", R"([{"id":1}])"), K::typeMismatch, "playlists[0].id"},
        {"[1,2]", K::typeMismatch, ""},
    });

    // A media path that leaves the show folder is stored as read, but never joined to it.
    const auto document = readJson<ShowDocument>(
        documentText("[" + song + track + R"("kind":"audio_mono","mediaRelativePath":"../../etc/passwd"}]}])"));
    const auto& path = document.songs.at(0).tracks.at(0).mediaRelativePath;
    EXPECT_EQ(path, "../../etc/passwd");
    EXPECT_FALSE(SafeRelativePath::join("/shows/Gig.cadenzio", *path));

    // A number that is not finite cannot be written, and the error names where it is.
    ShowDocument broken = document;
    broken.songs[0].durationSeconds = std::numeric_limits<double>::quiet_NaN();
    const auto error = testing::encodingError(broken);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->codingPath(), "songs[0].durationSeconds");
}

} // namespace
} // namespace cadenzio
