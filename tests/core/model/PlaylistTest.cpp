/*
 * Exercises playlists: finding the next or previous playable entry, duplicating items, the labels
 * of the advance modes, and the JSON form of a playlist and its slot. The navigation tests build
 * lists from short patterns with random ids, while the JSON tests use the fixed ids below so that
 * whole texts can be compared. Most checks run over tables of cases, and each case is named in the
 * failure message so that a broken row can be found.
 */
#include "core/model/Playlist.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/json/JsonText.hpp"
#include "core/localization/Localization.hpp"
#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <unordered_set>

namespace cadenzio {
namespace {

// The ids are fixed because the JSON texts below repeat them literally. Each literal must parse,
// since the result of fromString is dereferenced without a check.
const Uuid kPlaylistID = *Uuid::fromString("11111111-2222-4333-8444-555555555555");
const Uuid kItemID = *Uuid::fromString("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
const Uuid kSongID = *Uuid::fromString("01234567-89AB-4CDE-8F01-23456789ABCD");
// These two names follow the labels "Full" and "Single" that modeToggleLabel returns for the
// modes.
constexpr auto kFull = PlaylistAdvanceMode::automatic;
constexpr auto kSingle = PlaylistAdvanceMode::manual;
// The extreme indexes show that stepping forward from the largest value or back from the smallest
// must not overflow.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

/// A playlist from a pattern of entries: 'o' playable, 'x' skipped.
Playlist playlist(std::string_view entries, PlaylistAdvanceMode mode = kSingle, bool loops = false) {
    // The values go in by field order: no crossfade, no items yet, no slot, then the looping flag,
    // loudness evening off and no loudness target.
    Playlist list{kPlaylistID, "Set", mode, 0, {}, std::nullopt, loops, false, std::nullopt};
    for (const char entry : entries)
        list.items.push_back(PlaylistItem{Uuid::random(), Uuid::random(), std::nullopt, entry == 'x'});
    return list;
}

TEST(Playlist, Navigation) {
    // The enumeration is unscoped so that it can be streamed as a number in the failure message: 0
    // is next, 1 is following and 2 is previous.
    enum Operation { next, following, previous };
    struct Case {
        std::string_view entries;
        PlaylistAdvanceMode mode;
        bool loops;
        Operation operation;
        // The index may lie outside the list. For example, -1 stands before the first entry, so
        // next can then return entry 0 if it is playable.
        std::int64_t index;
        // An empty value means that no playable entry was found in that direction.
        std::optional<std::int64_t> expected;
    };
    const std::optional<std::int64_t> none;
    // In "oxo", next from 0 passes the skipped entry 1 and gives 2. Only following may wrap, and
    // only when the mode is automatic and the list loops: from 2 it then gives 0. An index past
    // the end is still usable, so previous from 10 in "ooo" starts at the last entry and gives 2,
    // while next from kMax gives nothing.
    const Case cases[] = {
        {"", kFull, true, next, -1, none},
        {"", kFull, true, following, 0, none},
        {"", kFull, true, previous, 0, none},
        {"oxo", kSingle, false, next, 0, 2},
        {"oxo", kSingle, false, previous, 2, 0},
        {"oxo", kSingle, false, previous, 0, none},
        {"oxo", kSingle, false, next, 2, none},
        {"oxo", kFull, true, following, 2, 0},
        {"oxo", kSingle, true, following, 2, none}, // loops only in Full mode
        {"oxo", kFull, false, following, 2, none},
        {"oxo", kFull, true, following, 0, 2},
        {"oxo", kFull, true, next, 2, none},     // next never wraps
        {"oxo", kFull, true, previous, 0, none}, // previous never wraps
        {"xxx", kFull, true, next, -1, none},
        {"xxx", kFull, true, following, 1, none},
        {"xxx", kFull, true, previous, 3, none},
        {"xox", kFull, true, following, 1, 1}, // the only playable entry follows itself
        {"ooo", kSingle, false, previous, 10, 2},
        {"xoo", kSingle, false, next, -1, 1},
        {"xoo", kSingle, false, next, -7, 1},
        {"oo", kFull, true, following, 5, 0}, // past the end of a looping list
        {"oo", kFull, true, following, kMax, 0},
        {"oo", kSingle, false, next, kMax, none},
        {"oo", kSingle, false, previous, kMin, none},
        {"oo", kSingle, false, previous, kMax, 1},
    };
    for (const auto& c : cases) {
        const Playlist list = playlist(c.entries, c.mode, c.loops);
        // The operation picks one of the three navigation methods, and all three take the same
        // kind of index.
        const auto got = c.operation == next        ? list.nextPlayableIndex(c.index)
                         : c.operation == following ? list.followingPlayableIndex(c.index)
                                                    : list.previousPlayableIndex(c.index);
        EXPECT_EQ(got, c.expected) << '"' << c.entries << "\" operation " << c.operation << " at " << c.index
                                   << (isFullPlaylistPlayback(c.mode) ? " full" : " single")
                                   << (c.loops ? " looping" : "");
    }
}

TEST(Playlist, LoopingAndSkippedCount) {
    EXPECT_TRUE(playlist("o", kFull, true).isLooping());
    // The loops flag alone is not enough, because isLooping also needs the automatic mode.
    EXPECT_FALSE(playlist("o", kSingle, true).isLooping());
    EXPECT_FALSE(playlist("o", kFull, false).isLooping());
    EXPECT_EQ(playlist("").skippedCount(), 0);
    EXPECT_EQ(playlist("oxoxx").skippedCount(), 3);
}

TEST(Playlist, ItemsDuplicatedGetNewIdsAndMappedSongs) {
    Playlist list = playlist("oxo");
    // A value on one item only shows that the lead time is copied item by item and not filled in
    // from a default.
    list.items[0].preloadLeadSeconds = 12;
    const Uuid newSong = Uuid::random();
    // The map goes from old song ids to new ones. Only the middle song is in it, so the other two
    // copies must keep pointing at their original songs.
    const auto copies = list.itemsDuplicated({{list.items[1].songID, newSong}});
    // The size is asserted, not just expected, because the loop below indexes both lists by
    // position.
    ASSERT_EQ(copies.size(), 3u);
    std::unordered_set<Uuid> ids;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        ids.insert(list.items[i].id);
        ids.insert(copies[i].id);
        EXPECT_EQ(copies[i].preloadLeadSeconds, list.items[i].preloadLeadSeconds);
        EXPECT_EQ(copies[i].isSkipped, list.items[i].isSkipped);
    }
    // Three original ids and three new ones make six, so a reused or repeated id would give a
    // smaller set.
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(copies[0].songID, list.items[0].songID);
    EXPECT_EQ(copies[1].songID, newSong);
    EXPECT_EQ(copies[2].songID, list.items[2].songID);

    const auto unmapped = list.itemsDuplicated({});
    for (std::size_t i = 0; i < unmapped.size(); ++i) {
        EXPECT_EQ(unmapped[i].songID, list.items[i].songID);
        EXPECT_NE(unmapped[i].id, list.items[i].id);
    }
}

TEST(PlaylistAdvanceMode, FullPlaybackAndToggleLabels) {
    EXPECT_TRUE(isFullPlaylistPlayback(kFull));
    EXPECT_FALSE(isFullPlaylistPlayback(kSingle));
    EXPECT_EQ(advanceModeFromFullPlaylistPlayback(true), kFull);
    EXPECT_EQ(advanceModeFromFullPlaylistPlayback(false), kSingle);
    for (const auto language : {AppLanguage::english, AppLanguage::czech}) {
        // The language is shared by the whole process, so it is set back to English after the loop
        // for the tests that follow. Both languages must give the same labels.
        Loc::setLanguageForTesting(language);
        EXPECT_EQ(modeToggleLabel(kFull), "Full");
        EXPECT_EQ(modeToggleLabel(kSingle), "Single");
    }
    Loc::setLanguageForTesting(AppLanguage::english);
}

TEST(Playlist, JsonKeysInOrderWithOptionalsLeftOut) {
    Playlist list{kPlaylistID,
                  "Late set",
                  kFull,
                  4000,
                  {PlaylistItem{kItemID, kSongID, 12.5, true}},
                  PlaylistSlot::endsAt(22, 30),
                  true,
                  true,
                  -16};
    // This part of the item is the same in both expected texts. It stops after the comma so that
    // either the lead time or the skipped flag can follow.
    const std::string itemText =
        R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","songID":"01234567-89AB-4CDE-8F01-23456789ABCD",)";
    EXPECT_EQ(writeJsonText(encodeJson(list)),
              R"({"id":"11111111-2222-4333-8444-555555555555","name":"Late set","advanceMode":"automatic",)"
              R"("crossfadeMilliseconds":4000,"items":[)" +
                  itemText +
                  R"("preloadLeadSeconds":12.5,"isSkipped":true}],"slot":{"endsAt":{"hour":22,"minute":30}},)"
                  R"("loops":true,"evensLoudness":true,"loudnessTargetLUFS":-16})");
    EXPECT_EQ(decodeJson<Playlist>(encodeJson(list)), list);

    // With the three optional values cleared, their keys must vanish from the text instead of
    // being written as null. The flags and the crossfade stay.
    list.slot.reset();
    list.loudnessTargetLUFS.reset();
    list.items[0].preloadLeadSeconds.reset();
    list.advanceMode = kSingle;
    EXPECT_EQ(writeJsonText(encodeJson(list)),
              R"({"id":"11111111-2222-4333-8444-555555555555","name":"Late set","advanceMode":"manual",)"
              R"("crossfadeMilliseconds":4000,"items":[)" +
                  itemText + R"("isSkipped":true}],"loops":true,"evensLoudness":true})");
    EXPECT_EQ(decodeJson<Playlist>(encodeJson(list)), list);

    // JSON has no way to write NaN, so encoding has to fail and name the field that holds it.
    list.crossfadeMilliseconds = std::numeric_limits<double>::quiet_NaN();
    const auto error = testing::encodingError(list);
    ASSERT_TRUE(error) << "a crossfade that is not a number was written";
    EXPECT_EQ(error->codingPath(), "crossfadeMilliseconds");
}

TEST(Playlist, DecodingFillsDefaults) {
    // The item id is in lower case here and must still equal kItemID. Null for the slot or the
    // loudness target reads as absent, the missing flags read as false, and the unknown "comment"
    // key is ignored.
    const Playlist read = decodeJson<Playlist>(parseJsonText(
        R"({"id":"11111111-2222-4333-8444-555555555555","name":"Set","advanceMode":"manual","crossfadeMilliseconds":0,)"
        R"("items":[{"id":"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee","songID":"01234567-89AB-4CDE-8F01-23456789ABCD"}],)"
        R"("slot":null,"loudnessTargetLUFS":null,"comment":"from a newer writer"})"));
    const Playlist expected{
        kPlaylistID,  "Set", kSingle, 0,           {PlaylistItem{kItemID, kSongID, std::nullopt, false}},
        std::nullopt, false, false,   std::nullopt};
    EXPECT_EQ(read, expected);
    // Equal playlists must hash alike, or lookups in hashed containers would miss them.
    EXPECT_EQ(std::hash<Playlist>()(read), std::hash<Playlist>()(expected));
}

TEST(Playlist, DecodingFailsWithTheCodingPath) {
    // The object is left open after the name, so each case appends the remaining members and the
    // closing brace.
    const std::string head = R"({"id":"11111111-2222-4333-8444-555555555555","name":"Set",)";
    const std::string item =
        R"({"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","songID":"01234567-89AB-4CDE-8F01-23456789ABCD"})";
    struct Case {
        std::string json;
        JsonErrorKind kind;
        // The path names the faulty value, as in "slot.duration.minutes". For a missing key it
        // names the object that lacks it, so an item without a song gives "items[1]", counted from
        // zero, and a missing top-level key gives an empty path.
        const char* path;
    };
    const Case cases[] = {
        {head + R"("advanceMode":"Automatic","crossfadeMilliseconds":0,"items":[]})", JsonErrorKind::dataCorrupted,
         "advanceMode"},
        {head + R"("advanceMode":"manual","items":[]})", JsonErrorKind::keyNotFound, ""},
        {head + R"("advanceMode":"manual","crossfadeMilliseconds":"0","items":[]})", JsonErrorKind::typeMismatch,
         "crossfadeMilliseconds"},
        {head + R"("advanceMode":"manual","crossfadeMilliseconds":0,"items":[)" + item +
             R"(,{"id":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"}]})",
         JsonErrorKind::keyNotFound, "items[1]"},
        {head + R"("advanceMode":"manual","crossfadeMilliseconds":0,"items":[],"loops":1})",
         JsonErrorKind::typeMismatch, "loops"},
        {head + R"("advanceMode":"manual","crossfadeMilliseconds":0,"items":[],"slot":{"duration":{"minutes":1.5}}})",
         JsonErrorKind::dataCorrupted, "slot.duration.minutes"},
        {head + R"("advanceMode":"manual","crossfadeMilliseconds":0,"items":{}})", JsonErrorKind::typeMismatch,
         "items"},
    };
    for (const auto& c : cases) {
        const auto error = testing::decodingError<Playlist>(c.json);
        // Stops the test here, because the lines below dereference the error.
        ASSERT_TRUE(error) << "decoded: " << c.json;
        EXPECT_EQ(error->kind(), c.kind) << c.json;
        EXPECT_EQ(error->codingPath(), c.path) << c.json;
    }
}

TEST(PlaylistSlot, JsonCases) {
    struct Case {
        const char* json;
        std::optional<PlaylistSlot> expected; // absent: decoding fails with one case key expected
    };
    // Exactly one known case key must be present. An unknown key such as "note" does not count, so
    // "duration" with "note" is read, while two known keys, none at all, or "Duration" with a
    // capital letter all fail with the same message.
    const Case cases[] = {
        {R"({"duration":{"minutes":45}})", PlaylistSlot::duration(45)},
        {R"({"endsAt":{"hour":22,"minute":30}})", PlaylistSlot::endsAt(22, 30)},
        {R"({"duration":{"minutes":45},"note":1})", PlaylistSlot::duration(45)},
        {R"({"duration":{"minutes":45},"endsAt":{"hour":22,"minute":0}})", std::nullopt},
        {R"({})", std::nullopt},
        {R"({"Duration":{"minutes":45}})", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.expected) {
            EXPECT_EQ(decodeJson<PlaylistSlot>(parseJsonText(c.json)), *c.expected) << c.json;
            continue;
        }
        const auto error = testing::decodingError<PlaylistSlot>(c.json);
        ASSERT_TRUE(error) << "decoded: " << c.json;
        EXPECT_EQ(error->kind(), JsonErrorKind::typeMismatch) << c.json;
        EXPECT_EQ(error->description(), "Invalid number of keys found, expected one.") << c.json;
    }
    EXPECT_EQ(writeJsonText(encodeJson(PlaylistSlot::duration(45))), R"({"duration":{"minutes":45}})");
    EXPECT_EQ(writeJsonText(encodeJson(PlaylistSlot::endsAt(22, 30))), R"({"endsAt":{"hour":22,"minute":30}})");
    // The numbers are the same, so only the kind of slot can tell these two apart.
    EXPECT_NE(PlaylistSlot::duration(0), PlaylistSlot::endsAt(0, 0));
    // The kind of slot must also enter the hash, since 5 minutes and 5:00 share the number 5.
    EXPECT_NE(std::hash<PlaylistSlot>()(PlaylistSlot::duration(5)),
              std::hash<PlaylistSlot>()(PlaylistSlot::endsAt(5, 0)));
}

} // namespace
} // namespace cadenzio
