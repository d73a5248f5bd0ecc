/*
 * Pins down the JSON form and value semantics of the transport snapshot. Writing emits each member
 * that holds a value, in a fixed order, while reading needs just five keys and fills in the rest
 * from defaults, so the two directions are tested separately. A default snapshot and a fully
 * filled one serve as the two extremes. The remaining tests cover lenient reading, the kind and
 * path of failures, and equality and hashing, nested performance figures included.
 */
#include "core/transport/TransportSnapshot.hpp"

#include "JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using testing::decodingError;
using testing::fromJsonText;
using testing::jsonText;

// Holds exactly the five keys that reading requires, each with the value a default snapshot has.
constexpr std::string_view kSmallest =
    R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000})";

// Fills each optional and moves the other members off their defaults, so a member skipped by
// writing or reading shows up as a difference. The two sample rates differ on purpose: 44100 for
// the transport and 48000 inside the statistics, so mixing them up can't go unnoticed.
TransportSnapshot everythingSet() {
    // The statistics left unset here are expected to be written as 0.
    PerformanceStats stats;
    stats.audioLoad = 0.25;
    stats.bufferFrames = 256;
    stats.sampleRate = 48000;
    stats.isAudioRunning = true;
    TransportSnapshot snapshot;
    snapshot.state = TransportState::playing;
    snapshot.samplePosition = 96000;
    snapshot.playlistIndex = 2;
    snapshot.currentSongID = Uuid::fromString("11111111-2222-3333-4444-555555555555");
    snapshot.masterVolume = 0.5;
    snapshot.sampleRate = 44100;
    snapshot.activePlaylistID = Uuid::fromString("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    snapshot.nextSongIndex = 3;
    snapshot.isFadingOut = true;
    snapshot.isClickEnabled = false;
    snapshot.countInRemainingSeconds = 1.5;
    snapshot.performance = stats;
    snapshot.stopAfterItemID = Uuid::fromString("0000000A-000B-000C-000D-00000000000E");
    return snapshot;
}

TEST(TransportSnapshot, StartsStoppedAtUnityWithTheClickOnAndReadsBackFromTheSmallestObject) {
    const TransportSnapshot starting;
    // Writing is fuller than the smallest readable object: the fading flag, click flag and
    // count-in are written even at their defaults, whereas empty optionals such as currentSongID
    // leave no key at all.
    EXPECT_EQ(jsonText(starting), R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1,)"
                                  R"("sampleRate":48000,"isFadingOut":false,"isClickEnabled":true,)"
                                  R"("countInRemainingSeconds":0})");
    // The three members missing from the text must come back as false, true and 0 for this to be
    // equal. A click flag that fell back to false would fail here.
    EXPECT_EQ(fromJsonText<TransportSnapshot>(kSmallest), starting);
}

TEST(TransportSnapshot, WritesEveryKeyInOrderAndReadsBackEqual) {
    const TransportSnapshot snapshot = everythingSet();
    EXPECT_EQ(jsonText(snapshot),
              R"({"state":"playing","samplePosition":96000,"playlistIndex":2,)"
              R"("currentSongID":"11111111-2222-3333-4444-555555555555","masterVolume":0.5,"sampleRate":44100,)"
              R"("activePlaylistID":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","nextSongIndex":3,"isFadingOut":true,)"
              R"("isClickEnabled":false,"countInRemainingSeconds":1.5,"performance":{"audioLoad":0.25,"audioPeak":0,)"
              R"("cpuLoad":0,"memoryBytes":0,"physicalMemoryBytes":0,"songMemoryBytes":0,"dropoutCount":0,)"
              R"("bufferFrames":256,"sampleRate":48000,"isAudioRunning":true},)"
              R"("stopAfterItemID":"0000000A-000B-000C-000D-00000000000E"})");
    // Equality after the round trip covers the nested statistics and the identifiers too, beyond
    // what the text comparison shows.
    EXPECT_EQ(fromJsonText<TransportSnapshot>(jsonText(snapshot)), snapshot);
}

TEST(TransportSnapshot, ReadsLenientlyWithItsDefaults) {
    TransportSnapshot paused;
    paused.state = TransportState::paused;
    paused.samplePosition = 10;
    paused.playlistIndex = 1;
    paused.masterVolume = 0.5;
    paused.sampleRate = 44100;
    TransportSnapshot clickOff;
    clickOff.isClickEnabled = false;
    TransportSnapshot playing;
    playing.state = TransportState::playing;

    // A null for a member outside the required five means the same as leaving it out:
    // isClickEnabled given as null reads as true, not false. An explicit false is kept. Unknown
    // keys such as "volume" and "isLooping" are skipped and don't disturb masterVolume.
    const std::pair<std::string_view, TransportSnapshot> cases[] = {
        {R"({"state":"paused","samplePosition":10,"playlistIndex":1,"masterVolume":0.5,"sampleRate":44100})", paused},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000,)"
         R"("isClickEnabled":false})",
         clickOff},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000,)"
         R"("isClickEnabled":null,"isFadingOut":null,"countInRemainingSeconds":null,"currentSongID":null,)"
         R"("performance":null,"nextSongIndex":null,"activePlaylistID":null,"stopAfterItemID":null})",
         TransportSnapshot()},
        {R"({"state":"playing","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000,)"
         R"("volume":3,"isLooping":true})",
         playing},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(fromJsonText<TransportSnapshot>(json), expected);
    }
}

TEST(TransportSnapshot, ReadingFailsOnMissingRequiredKeysAndOnWrongTypesEvenWhereADefaultExists) {
    const struct {
        std::string_view json;
        JsonErrorKind kind;
        std::string_view path;
    } cases[] = {
        {R"({"samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000})", JsonErrorKind::keyNotFound,
         ""},
        {R"({"state":"stopped","playlistIndex":0,"masterVolume":1,"sampleRate":48000})", JsonErrorKind::keyNotFound,
         ""},
        {R"({"state":"stopped","samplePosition":0,"masterVolume":1,"sampleRate":48000})", JsonErrorKind::keyNotFound,
         ""},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"sampleRate":48000})", JsonErrorKind::keyNotFound,
         ""},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1})", JsonErrorKind::keyNotFound,
         ""},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":null,"sampleRate":48000})",
         JsonErrorKind::valueNotFound, "masterVolume"},
        {R"({"state":"Playing","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000})",
         JsonErrorKind::dataCorrupted, "state"},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000,)"
         R"("isClickEnabled":1})",
         JsonErrorKind::typeMismatch, "isClickEnabled"},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000,)"
         R"("countInRemainingSeconds":"0"})",
         JsonErrorKind::typeMismatch, "countInRemainingSeconds"},
        {R"({"state":"stopped","samplePosition":0,"playlistIndex":0,"masterVolume":1,"sampleRate":48000,)"
         R"("performance":{"audioLoad":0,"audioPeak":0,"cpuLoad":0,"memoryBytes":0,"physicalMemoryBytes":0,)"
         R"("songMemoryBytes":0,"dropoutCount":0,"sampleRate":48000,"isAudioRunning":false}})",
         JsonErrorKind::keyNotFound, "performance"},
    };
    // A default replaces only an absent or null value, never one of the wrong type: 1 isn't
    // accepted as a boolean, nor "0" as a number. Each of the five required keys is removed in
    // turn, and the path stays empty because the object lacking the key is the root. A required
    // key set to null is a different error, reported at that key. Statistics without bufferFrames
    // fail the whole snapshot, since their members have no defaults when read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto error = decodingError<TransportSnapshot>(c.json);
        // Stops before the optional is dereferenced below.
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind(), c.kind);
        EXPECT_EQ(error->codingPath(), c.path);
    }
}

TEST(TransportSnapshot, ComparesAndHashesEveryField) {
    const std::hash<TransportSnapshot> hash;
    const TransportSnapshot snapshot = everythingSet();
    TransportSnapshot moved = snapshot;
    // One sample is the smallest possible difference, and it must be enough.
    moved.samplePosition += 1;
    EXPECT_NE(moved, snapshot);
    TransportSnapshot statsChanged = snapshot;
    // The dereference relies on everythingSet having filled the optional. The change sits one
    // level down, so equality has to look inside the statistics.
    statsChanged.performance->dropoutCount = 1;
    EXPECT_NE(statsChanged, snapshot);
    TransportSnapshot positiveZero = snapshot;
    positiveZero.countInRemainingSeconds = 0.0;
    TransportSnapshot negativeZero = snapshot;
    negativeZero.countInRemainingSeconds = -0.0;
    EXPECT_EQ(negativeZero, positiveZero);
    // Equal snapshots must hash alike, so the two zeros need the same hash although their sign
    // bits differ.
    EXPECT_EQ(hash(negativeZero), hash(positiveZero));
    EXPECT_EQ(hash(TransportSnapshot(snapshot)), hash(snapshot));
    TransportSnapshot notANumber = snapshot;
    notANumber.masterVolume = std::numeric_limits<double>::quiet_NaN();
    // NaN equals nothing, so the snapshot is unequal even to itself; an address comparison used as
    // a shortcut would break this.
    EXPECT_NE(notANumber, notANumber);
    // JSON can't express NaN, so writing throws and gives no partial text.
    EXPECT_THROW(encodeJson(notANumber), JsonEncodingError);
}

TEST(TransportState, IsCodedByItsExactRawText) {
    const std::pair<TransportState, std::string_view> states[] = {
        {TransportState::stopped, "stopped"}, {TransportState::playing, "playing"}, {TransportState::paused, "paused"}};
    // Both directions are checked for each state, so the mapping has to be one to one.
    for (const auto& [state, raw] : states) {
        EXPECT_EQ(rawValue(state), raw);
        EXPECT_EQ(transportStateFromRawValue(raw), state);
    }
    // Matching is case-sensitive, and unknown text gives an empty optional, not a default state.
    // The snapshot reader shows the same strictness when it rejects "Playing" as corrupted data.
    EXPECT_FALSE(transportStateFromRawValue("Stopped").has_value());
    EXPECT_FALSE(transportStateFromRawValue("").has_value());
}

} // namespace
} // namespace cadenzio
