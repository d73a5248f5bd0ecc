/*
 * Covers the rules for a show's groups: the defaults of a new show, filling up to 16, the limit of
 * 64, when a group may be removed, and how groups stored in songs move to the show. Migration
 * takes the show's groups and its songs and returns both, with the songs' own groups emptied and
 * each track pointing at a show group. Group names depend on the language, which is shared state,
 * so the fixture sets it around every test.
 */
#include "core/model/ShowGroupDefaults.hpp"

#include "core/localization/Localization.hpp"
#include "support/JsonTestSupport.hpp"
#include "support/SongFixtures.hpp"

#include <gtest/gtest.h>

#include <set>

namespace cadenzio {
namespace {

using testing::makeSong;
using testing::makeTrack;
using testing::testId;
using Channels = std::vector<int>;

class ShowGroupDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { Loc::setLanguageForTesting(AppLanguage::english); }
    // Runs even when an ASSERT ends a test early, so a switch to Czech cannot leak into later
    // tests.
    void TearDown() override { Loc::setLanguageForTesting(AppLanguage::english); }
};

// The device, volume, pan and mute all differ from the values of a default group, so a migration
// that rebuilt the group instead of moving it would fail the comparison.
TrackGroup legacyGroup(int id, std::string name, GroupOutputLayout layout, int channel) {
    return TrackGroup{testId(id), std::move(name), {"jack:old", channel}, layout, {0.5, 0.25, true}, std::nullopt};
}

TEST_F(ShowGroupDefaultsTest, DefaultGroupsOfANewShow) {
    const auto groups = ShowGroupDefaults::makeDefaultGroups(16);
    ASSERT_EQ(groups.size(), 16u);
    std::set<Uuid> ids;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const TrackGroup& group = groups[i];
        // Names count from 1 while the vector counts from 0.
        const int k = static_cast<int>(i) + 1;
        SCOPED_TRACE(k);
        ids.insert(group.id);
        EXPECT_EQ(group.name, "Group " + std::to_string(k));
        // The first group is a pair on channels 0 and 1. Each later one has a single channel equal
        // to its number, so group 2 is on channel 2 and no channel is shared.
        EXPECT_EQ(group.resolvedOutputChannels(), (k == 1 ? Channels{0, 1} : Channels{k}));
        // No explicit channel list is stored, so the resolved channels above have to come from the
        // routing and the layout.
        EXPECT_FALSE(group.outputChannels);
        EXPECT_FALSE(group.routing.deviceUID);
        EXPECT_EQ(group.mix, (GroupMixState{1, 0, false}));
    }
    EXPECT_EQ(ids.size(), 16u);

    // A request for 100 groups is cut to 64. Channels stop at 63, so group 63 and group 64 both
    // end up there.
    const auto many = ShowGroupDefaults::makeDefaultGroups(100);
    ASSERT_EQ(many.size(), 64u);
    EXPECT_EQ(many[62].resolvedOutputChannels(), Channels{63});
    EXPECT_EQ(many[63].resolvedOutputChannels(), Channels{63});
    // Zero and negative counts give an empty list instead of an error.
    EXPECT_TRUE(ShowGroupDefaults::makeDefaultGroups(0).empty());
    EXPECT_TRUE(ShowGroupDefaults::makeDefaultGroups(-3).empty());

    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(ShowGroupDefaults::makeDefaultGroups(2)[1].name, "Skupina 2");
}

TEST_F(ShowGroupDefaultsTest, PaddingAddingAndRemovingGroups) {
    // An empty list stays empty, so padding alone never creates the groups of a new show.
    EXPECT_TRUE(ShowGroupDefaults::paddedToFullCount({}).empty());
    const auto three = ShowGroupDefaults::makeDefaultGroups(3);
    const auto padded = ShowGroupDefaults::paddedToFullCount(three);
    ASSERT_EQ(padded.size(), 16u);
    // The existing groups must come first and unchanged, since tracks refer to them by id.
    EXPECT_EQ(std::vector<TrackGroup>(padded.begin(), padded.begin() + 3), three);
    for (std::size_t i = 3; i < padded.size(); ++i) {
        EXPECT_EQ(padded[i].name, "Group " + std::to_string(i + 1));
        EXPECT_EQ(padded[i].outputLayout, GroupOutputLayout::mono);
        // Filled-in groups store an explicit channel list of -1, unlike the default groups, which
        // store none and resolve to real channels.
        EXPECT_EQ(padded[i].outputChannels, Channels{-1});
        EXPECT_EQ(padded[i].routing.outputChannelStart, 0);
    }
    const auto seventeen = ShowGroupDefaults::makeDefaultGroups(17);
    // A list that already exceeds 16 is neither cut nor extended.
    EXPECT_EQ(ShowGroupDefaults::paddedToFullCount(seventeen), seventeen);

    const TrackGroup added = ShowGroupDefaults::makeAddedGroup(17);
    EXPECT_EQ(added.name, "Group 17");
    EXPECT_EQ(added.resolvedOutputChannels(), Channels{-1});

    // With 63 groups there is room for one more, and with 64 there is none.
    EXPECT_TRUE(ShowGroupDefaults::canAddGroup(ShowGroupDefaults::makeDefaultGroups(63)));
    EXPECT_FALSE(ShowGroupDefaults::canAddGroup(ShowGroupDefaults::makeDefaultGroups(64)));

    const auto sixteen = ShowGroupDefaults::makeDefaultGroups(16);
    const Uuid last = seventeen.back().id;
    // This track uses the first group, so it does not stand in the way of removing the
    // seventeenth.
    const std::vector<Song> unused{makeSong(10, {makeTrack(TrackKind::audioMono, {}, seventeen[0].id)})};
    const std::vector<Song> using17{makeSong(10, {makeTrack(TrackKind::audioMono, {}, last)})};
    // Removal needs all three: the group is the last one, it lies beyond the first 16, and no
    // track refers to it. An id that is not in the list is refused as well.
    EXPECT_FALSE(ShowGroupDefaults::canRemoveGroup(sixteen.back().id, sixteen, unused));  // the first 16 stay
    EXPECT_FALSE(ShowGroupDefaults::canRemoveGroup(last, seventeen, using17));            // a track uses it
    EXPECT_FALSE(ShowGroupDefaults::canRemoveGroup(seventeen[15].id, seventeen, unused)); // not the last
    EXPECT_FALSE(ShowGroupDefaults::canRemoveGroup(testId(99), seventeen, unused));
    EXPECT_TRUE(ShowGroupDefaults::canRemoveGroup(last, seventeen, unused));
}

TEST_F(ShowGroupDefaultsTest, ShowGroupsAreKeptAndSongGroupsStripped) {
    const auto show = ShowGroupDefaults::makeDefaultGroups(2);
    // The three tracks cover a group of the show, a group that only the song has, and no group at
    // all.
    Song song = makeSong(10, {makeTrack(TrackKind::audioMono, {}, show[1].id),
                              makeTrack(TrackKind::audioMono, {}, testId(42)), makeTrack(TrackKind::midi)});
    song.groups = {legacyGroup(42, "Old", GroupOutputLayout::mono, 3)};

    const auto migrated = ShowGroupDefaults::migrateLegacyGroups(show, {song});
    EXPECT_EQ(migrated.groups, show); // not filled up to 16
    const Song& result = migrated.songs.at(0);
    EXPECT_TRUE(result.groups.empty());
    EXPECT_EQ(result.tracks[0].groupID, show[1].id);
    EXPECT_EQ(result.tracks[1].groupID, show[0].id); // unknown group: the first show group
    EXPECT_EQ(result.tracks[2].groupID, show[0].id);
}

TEST_F(ShowGroupDefaultsTest, LegacyGroupsMigrateByPosition) {
    const TrackGroup a = legacyGroup(1, "A", GroupOutputLayout::stereo, 4);
    const TrackGroup b = legacyGroup(2, "B", GroupOutputLayout::mono, 7);
    Song first = makeSong(10, {makeTrack(TrackKind::audioStereo, {}, a.id), makeTrack(TrackKind::audioMono, {}, b.id)});
    first.groups = {a, b};

    // Together with the loop below, this song has 20 groups. The loop gives ids 12 to 29, so id 29
    // is the last, at index 19.
    std::vector<TrackGroup> secondGroups{legacyGroup(3, "C", GroupOutputLayout::mono, 1),
                                         legacyGroup(4, "D", GroupOutputLayout::stereo, 2)};
    for (int i = 2; i < 20; ++i) secondGroups.push_back(legacyGroup(10 + i, "E", GroupOutputLayout::mono, i));
    Song second = makeSong(10, {makeTrack(TrackKind::audioMono, {}, testId(3)),    // its own group C
                                makeTrack(TrackKind::audioMono, {}, testId(4)),    // its own group D
                                makeTrack(TrackKind::audioMono, {}, testId(29)),   // its own 20th group
                                makeTrack(TrackKind::audioMono, {}, b.id),         // already a show group
                                makeTrack(TrackKind::audioMono, {}, testId(77))}); // nowhere
    second.groups = secondGroups;

    // With no show groups passed in, the first song's groups A and B become the show's, and
    // default groups fill places 3 to 16.
    const auto migrated = ShowGroupDefaults::migrateLegacyGroups({}, {first, second});
    ASSERT_EQ(migrated.groups.size(), 16u);
    EXPECT_EQ(migrated.groups[0], a); // whole: id, name, routing, layout, mix and patch
    EXPECT_EQ(migrated.groups[1], b);
    EXPECT_EQ(migrated.groups[2].name, "Group 3");
    EXPECT_EQ(migrated.groups[15].name, "Group 16");

    const auto groupIDs = [](const Song& song) {
        std::vector<std::optional<Uuid>> ids;
        for (const auto& track : song.tracks) ids.push_back(track.groupID);
        return ids;
    };
    EXPECT_EQ(groupIDs(migrated.songs[0]), (std::vector<std::optional<Uuid>>{a.id, b.id}));
    // C and D stand at positions 0 and 1 of their song and so map to A and B. Index 19 has no
    // counterpart among the 16 show groups, so that track falls back to A, as does the one with
    // the unknown id 77. The track that already names B keeps it.
    EXPECT_EQ(groupIDs(migrated.songs[1]), (std::vector<std::optional<Uuid>>{a.id, b.id, a.id, b.id, a.id}));
    for (const Song& song : migrated.songs) EXPECT_TRUE(song.groups.empty());
}

TEST_F(ShowGroupDefaultsTest, NoGroupsAndNoSongsGiveTheDefaults) {
    const auto migrated = ShowGroupDefaults::migrateLegacyGroups({}, {});
    EXPECT_TRUE(migrated.songs.empty());
    ASSERT_EQ(migrated.groups.size(), 16u);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(migrated.groups[i].name, "Group " + std::to_string(i + 1));
    // These match the groups of a new show, where the second group is on channel 2, not the padded
    // ones with -1.
    EXPECT_EQ(migrated.groups[1].resolvedOutputChannels(), Channels{2});

    // A first song with more than 16 groups of its own gives the first 16 of them.
    std::vector<TrackGroup> many;
    // Eighteen groups are two more than the show takes over, so those with ids 17 and 18 are left
    // out.
    for (int i = 0; i < 18; ++i) many.push_back(legacyGroup(i + 1, "L", GroupOutputLayout::mono, i));
    Song song = makeSong(10);
    song.groups = many;
    EXPECT_EQ(ShowGroupDefaults::migrateLegacyGroups({}, {song}).groups,
              std::vector<TrackGroup>(many.begin(), many.begin() + 16));
}

} // namespace
} // namespace cadenzio
