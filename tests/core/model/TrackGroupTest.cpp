/*
 * Checks how a TrackGroup derives its output channels from its layout, its optional patch
 * (outputChannels) and routing.outputChannelStart, and how TrackGroupAssignment matches tracks to
 * groups. Without a patch the channels count up from the start; with one, even an empty one, the
 * patch decides and -1 marks a side without a channel. setOutputChannels and setLayout store a
 * patch of the layout's length and move the start along with it, while JSON reading keeps a patch
 * exactly as given. Most tests are tables whose group numbers are the arguments of testId.
 */
#include "core/model/TrackGroup.hpp"
#include "core/model/TrackDefinition.hpp"
#include "core/model/TrackGroupAssignment.hpp"

#include "support/JsonTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

using testing::readJson;
using testing::testId;
using testing::writeJson;
using Channels = std::vector<int>;

// Puts the patch in without normalizing it, so a test can start from patches that
// setOutputChannels would never store, such as {-7} or three channels in a stereo group.
TrackGroup group(int id, GroupOutputLayout layout, int channelStart, std::optional<Channels> patch = std::nullopt) {
    return TrackGroup{testId(id), "Group", {std::nullopt, channelStart}, layout, {1, 0, false}, std::move(patch)};
}

TEST(TrackGroup, ChannelsOfAPatchOrOfTheChannelStart) {
    // resolvedOutputChannels always has the layout's length: {2, 3, 4} in stereo is cut to {2, 3},
    // and {-7} becomes {-1, -1}. outputChannel is not bound to the layout: side 2 of that first
    // patch still gives 4, and without a patch side -1 of start 4 gives 3. An empty patch yields
    // -1 and does not fall back to the start.
    const struct {
        TrackGroup group;
        Channels resolved;
        Channels sides; // outputChannel of sides -1, 0, 1, 2
    } cases[] = {
        {group(1, GroupOutputLayout::mono, 4), {4}, {3, 4, 5, 6}},
        {group(1, GroupOutputLayout::stereo, 4), {4, 5}, {3, 4, 5, 6}},
        {group(1, GroupOutputLayout::stereo, 0, Channels{2, 3, 4}), {2, 3}, {-1, 2, 3, 4}},
        {group(1, GroupOutputLayout::stereo, 0, Channels{-7}), {-1, -1}, {-1, -1, -1, -1}},
        {group(1, GroupOutputLayout::mono, 0, Channels{}), {-1}, {-1, -1, -1, -1}},
        {group(1, GroupOutputLayout::stereo, 9, Channels{-1, 6}), {-1, 6}, {-1, -1, 6, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(writeJson(c.group));
        EXPECT_EQ(c.group.resolvedOutputChannels(), c.resolved);
        EXPECT_EQ(c.group.channelCount(), static_cast<int>(c.resolved.size()));
        Channels sides;
        for (int side = -1; side <= 2; ++side) sides.push_back(c.group.outputChannel(side));
        EXPECT_EQ(sides, c.sides);
    }
}

// Adding to the largest int would be signed overflow, which is undefined in C++, so the sum has to
// stop at the top value.
TEST(TrackGroup, ChannelsNearTheEndOfTheIntegerRangeDoNotOverflow) {
    constexpr int top = std::numeric_limits<int>::max();
    const auto stereo = group(1, GroupOutputLayout::stereo, top);
    EXPECT_EQ(stereo.resolvedOutputChannels(), (Channels{top, top}));
    EXPECT_EQ(stereo.outputChannel(top), top);
    auto mono = group(1, GroupOutputLayout::mono, top);
    // The limit is exclusive, so no channel can follow top and the new right side becomes -1. The
    // existing left channel is kept although it is not below the limit itself.
    mono.setLayout(GroupOutputLayout::stereo, top);
    EXPECT_EQ(mono.outputChannels, (Channels{top, -1}));
}

TEST(TrackGroup, SetOutputChannelsNormalizesAndMovesTheChannelStart) {
    // The given list is cut or padded with -1 to the layout's length, and every negative entry
    // becomes -1. The start then moves to the first stored channel that is not negative: {-1, 6}
    // gives 6.
    const struct {
        GroupOutputLayout layout;
        Channels given, stored;
        int start;
    } cases[] = {
        {GroupOutputLayout::mono, {3, 4}, {3}, 3},           {GroupOutputLayout::mono, {}, {-1}, 11},
        {GroupOutputLayout::mono, {-5}, {-1}, 11},           {GroupOutputLayout::stereo, {-1, 6}, {-1, 6}, 6},
        {GroupOutputLayout::stereo, {9}, {9, -1}, 9},        {GroupOutputLayout::stereo, {70, 71, 72}, {70, 71}, 70},
        {GroupOutputLayout::stereo, {-3, -2}, {-1, -1}, 11},
    };
    for (const auto& c : cases) {
        // 11 occurs in none of the given lists, so a row that still expects 11 shows that the
        // start is left alone when no usable channel remains.
        auto g = group(1, c.layout, 11);
        g.setOutputChannels(c.given);
        EXPECT_EQ(g.outputChannels, c.stored);
        EXPECT_EQ(g.routing.outputChannelStart, c.start);
    }
}

TEST(TrackGroup, SetLayoutRepatches) {
    // Going from mono to stereo adds the channel after the current one if it is below maxChannels:
    // 7 gives {7, 8} with 9 channels but {7, -1} with 8. Going to mono keeps the left side even
    // when it is -1, so {-1, 5} becomes {-1} and the 5 is dropped. Setting the same layout again
    // keeps the patch, yet still moves the start from 0 to 2.
    const struct {
        TrackGroup before;
        GroupOutputLayout layout;
        int maxChannels;
        Channels patch;
        int start;
    } cases[] = {
        {group(1, GroupOutputLayout::mono, 4), GroupOutputLayout::stereo, 8, {4, 5}, 4},
        {group(1, GroupOutputLayout::mono, 0, Channels{7}), GroupOutputLayout::stereo, 8, {7, -1}, 7},
        {group(1, GroupOutputLayout::mono, 0, Channels{7}), GroupOutputLayout::stereo, 9, {7, 8}, 7},
        {group(1, GroupOutputLayout::mono, 0, Channels{-1}), GroupOutputLayout::stereo, 8, {-1, -1}, 0},
        {group(1, GroupOutputLayout::mono, 3), GroupOutputLayout::stereo, 0, {3, -1}, 3},
        {group(1, GroupOutputLayout::stereo, 0, Channels{2, 3}), GroupOutputLayout::mono, 8, {2}, 2},
        {group(1, GroupOutputLayout::stereo, 5, Channels{-1, 5}), GroupOutputLayout::mono, 8, {-1}, 5},
        {group(1, GroupOutputLayout::stereo, 0, Channels{2, 6}), GroupOutputLayout::stereo, 8, {2, 6}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(writeJson(c.before));
        auto g = c.before;
        g.setLayout(c.layout, c.maxChannels);
        EXPECT_EQ(g.outputLayout, c.layout);
        EXPECT_EQ(g.outputChannels, c.patch);
        EXPECT_EQ(g.routing.outputChannelStart, c.start);
    }
}

TEST(TrackGroup, JsonKeepsThePatchAsReadAndLeavesAnAbsentOneOut) {
    // Three channels in a stereo group are one too many on purpose: reading and writing must not
    // trim the patch.
    const auto patched = group(7, GroupOutputLayout::stereo, 2, Channels{2, 3, 4});
    const std::string text = R"({"id":"00000000-0000-0000-0000-000000000007","name":"Group",)"
                             R"("routing":{"outputChannelStart":2},"outputLayout":"stereo",)"
                             R"("mix":{"volume":1,"pan":0,"isMuted":false},"outputChannels":[2,3,4]})";
    EXPECT_EQ(writeJson(patched), text);
    EXPECT_EQ(readJson<TrackGroup>(text), patched);

    const auto unpatched = group(7, GroupOutputLayout::mono, 2);
    EXPECT_EQ(writeJson(unpatched).find("outputChannels"), std::string::npos);
    EXPECT_EQ(readJson<TrackGroup>(writeJson(unpatched)), unpatched);
    // The two have to stay distinct in JSON because they resolve differently: the empty patch
    // gives channel -1, the absent one gives channel 2.
    const auto empty = group(7, GroupOutputLayout::mono, 2, Channels{});
    EXPECT_NE(empty, unpatched);
    EXPECT_EQ(readJson<TrackGroup>(writeJson(empty)), empty);

    using K = JsonErrorKind;
    // The opening of an object without its closing brace; each row supplies the rest, so the error
    // lies in the part written there.
    const std::string start =
        R"({"id":"00000000-0000-0000-0000-000000000007","name":"G","routing":{"outputChannelStart":0},)";
    testing::expectReadErrors<TrackGroup>({
        {start + R"("outputLayout":"Stereo","mix":{"volume":1,"pan":0,"isMuted":false}})", K::dataCorrupted,
         "outputLayout"},
        {start + R"("outputLayout":"mono","mix":{"volume":1,"isMuted":false}})", K::keyNotFound, "mix"},
        {start + R"("mix":{"volume":1,"pan":0,"isMuted":false}})", K::keyNotFound, ""},
        {start + R"("outputLayout":"mono","mix":{"volume":1,"pan":0,"isMuted":false},"outputChannels":[1,"2"]})",
         K::typeMismatch, "outputChannels[1]"},
    });
}

TEST(TrackGroupAssignment, PreferredGroupByKind) {
    const std::vector<TrackGroup> mixed{group(1, GroupOutputLayout::stereo, 0), group(2, GroupOutputLayout::mono, 2),
                                        group(3, GroupOutputLayout::stereo, 4), group(4, GroupOutputLayout::mono, 6)};
    const std::vector<TrackGroup> monoOnly{group(5, GroupOutputLayout::mono, 0), group(6, GroupOutputLayout::mono, 1)};
    const std::vector<TrackGroup> stereoOnly{group(7, GroupOutputLayout::stereo, 0)};
    // Mono audio, timecode and click prefer the first mono group, the other kinds the first stereo
    // one. If no group has the preferred layout, the first in the list is used, hence 5 and 7.
    // MIDI gets a preferred group although it cannot be assigned to one, so
    // supportsGroupAssignment has to be asked separately.
    const struct {
        TrackKind kind;
        int inMixed, inMonoOnly, inStereoOnly;
        bool assignable, downmixInMono;
    } cases[] = {
        {TrackKind::audioMono, 2, 5, 7, true, false},   {TrackKind::audioStereo, 1, 5, 7, true, true},
        {TrackKind::midi, 1, 5, 7, false, false},       {TrackKind::timecodeLTC, 2, 5, 7, true, false},
        {TrackKind::timecodeMTC, 2, 5, 7, true, false}, {TrackKind::video, 1, 5, 7, true, true},
        {TrackKind::click, 2, 5, 7, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.rawValue());
        EXPECT_EQ(TrackGroupAssignment::preferredGroupID(c.kind, mixed), testId(c.inMixed));
        EXPECT_EQ(TrackGroupAssignment::preferredGroupID(c.kind, monoOnly), testId(c.inMonoOnly));
        EXPECT_EQ(TrackGroupAssignment::preferredGroupID(c.kind, stereoOnly), testId(c.inStereoOnly));
        EXPECT_EQ(TrackGroupAssignment::preferredGroupID(c.kind, {}), std::nullopt);
        EXPECT_EQ(TrackGroupAssignment::supportsGroupAssignment(c.kind), c.assignable);
        EXPECT_EQ(TrackGroupAssignment::isDownmixAssignment(c.kind, GroupOutputLayout::mono), c.downmixInMono);
        EXPECT_FALSE(TrackGroupAssignment::isDownmixAssignment(c.kind, GroupOutputLayout::stereo));
        // The group list is empty here, so the answer can come only from the track's kind.
        const TrackDefinition track(testId(99), "T", c.kind, std::nullopt, {}, {});
        EXPECT_EQ(TrackGroupAssignment::isTrackPanApplicable(track, {}), c.kind.supportsStereoPanControl());
    }
}

TEST(TrackGroupAssignment, AssignedGroupAndGroupPan) {
    const std::vector<TrackGroup> groups{group(1, GroupOutputLayout::mono, 0), group(2, GroupOutputLayout::stereo, 2)};
    // A track without a group id falls back to the first group, but an id that matches no group
    // (9) gives null and not the first group.
    const struct {
        std::optional<int> groupID;
        std::vector<TrackGroup> groups;
        std::optional<int> expected;
    } cases[] = {
        {std::nullopt, groups, 1},        {2, groups, 2},        {9, groups, std::nullopt},
        {std::nullopt, {}, std::nullopt}, {2, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        TrackDefinition track(testId(99), "T", TrackKind::audioStereo, std::nullopt, {}, {});
        if (c.groupID) track.groupID = testId(*c.groupID);
        const TrackGroup* found = TrackGroupAssignment::assignedGroup(track, c.groups);
        ASSERT_EQ(found != nullptr, c.expected.has_value()) << c.groupID.value_or(-1);
        if (found) {
            EXPECT_EQ(found->id, testId(*c.expected));
            // The result must point into the caller's vector and not to a copy, so it is valid
            // only as long as that vector lives and does not reallocate.
            EXPECT_TRUE(found >= c.groups.data() && found < c.groups.data() + c.groups.size());
        }
    }
    // Group pan needs two sides to balance, so it applies to the stereo group and not to the mono
    // one.
    EXPECT_FALSE(TrackGroupAssignment::isGroupPanApplicable(groups[0]));
    EXPECT_TRUE(TrackGroupAssignment::isGroupPanApplicable(groups[1]));
}

} // namespace
} // namespace cadenzio
