/*
 * Checks the geometry and patching rules of the output matrix, and the draft text of a group's
 * name, as plain values without a widget. A layout is built from groups, a channel count, channel
 * names and a flag that widens the label column; each side of a group is a row and each output a
 * column. The tests ask it for positions, the cell under a point, usage and labels. A click yields
 * a PatchChange holding the group's whole new channel list and leaves the layout as it was.
 * Channels count from zero, and -1 means unpatched.
 */
#include "ui/patch/PatchMatrixLayout.hpp"
#include "ui/patch/GroupNameDraft.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

// Gives each group a fresh random id, so that rows and changes can be matched to it. Passing {}
// for the channels leaves them unset, which differs from an explicit -1.
TrackGroup group(GroupOutputLayout layout, std::optional<std::vector<int>> channels, std::string name = "Group") {
    TrackGroup result;
    result.id = Uuid::random();
    result.name = std::move(name);
    result.outputLayout = layout;
    result.outputChannels = std::move(channels);
    return result;
}

TEST(PatchMatrixLayoutTest, ColumnsComeInBanksOfEightAndGroupsStandApart) {
    // Columns are 31 pt apart, and each full bank of eight adds 8 pt: column 8 starts at 8 * 31 +
    // 8 = 256.
    EXPECT_EQ(PatchMatrixLayout::columnX(0), 0);
    EXPECT_EQ(PatchMatrixLayout::columnX(2), 62);
    EXPECT_EQ(PatchMatrixLayout::columnX(7), 217);
    EXPECT_EQ(PatchMatrixLayout::columnX(8), 256);
    // The width ends with the last 28 pt square: 16 columns give 15 * 31 + 8 + 28 = 501. A count
    // of zero is laid out as one column.
    for (auto [count, width] : {std::pair{0, 28.0}, {1, 28.0}, {2, 59.0}, {9, 284.0}, {16, 501.0}, {64, 2037.0}}) {
        const PatchMatrixLayout layout({}, count, {}, false);
        EXPECT_EQ(layout.columnCount(), std::max(count, 1));
        EXPECT_EQ(layout.gridWidth(), width) << count;
    }
    const PatchMatrixLayout layout({group(GroupOutputLayout::stereo, {}), group(GroupOutputLayout::mono, {}),
                                    group(GroupOutputLayout::stereo, {})},
                                   4, {}, false);
    ASSERT_EQ(layout.rows().size(), 5u);
    // Rows are 24 pt high with 3 pt between the sides of a group and 9 pt between groups. Row 2
    // therefore starts at 27 + 24 + 9 = 60, and the content ends at 120 + 24 = 144.
    for (auto [row, y] : {std::pair{0, 0.0}, {1, 27.0}, {2, 60.0}, {3, 93.0}, {4, 120.0}})
        EXPECT_EQ(layout.rowY(row), y);
    EXPECT_EQ(layout.contentHeight(), 144);
    EXPECT_EQ(layout.rows()[1].id(), layout.rows()[1].group.id.string() + "-1");
    EXPECT_EQ(layout.channelTag(0), "L");
    EXPECT_EQ(layout.channelTag(1), "R");
    EXPECT_EQ(layout.channelTag(2), "");
    EXPECT_EQ(PatchMatrixLayout({}, 2, {}, false).contentHeight(), 0);
    EXPECT_EQ(PatchMatrixLayout({}, 2, {}, true).labelColumnWidth(), 190);
    EXPECT_EQ(PatchMatrixLayout({}, 2, {}, false).labelColumnWidth(), 28);
}

TEST(PatchMatrixLayoutTest, PointsInTheGapsHitNothing) {
    // Three rows, at 0, 27 and 60, and ten columns, enough to cross both a group boundary and a
    // bank boundary.
    const PatchMatrixLayout layout(
        {group(GroupOutputLayout::stereo, std::vector{0, 1}), group(GroupOutputLayout::mono, std::vector{2})}, 10, {},
        false);
    struct Case {
        ViewPoint point;
        std::optional<PatchMatrixCell> cell;
    };
    const Case cases[] = {
        {{0, 0}, PatchMatrixCell{0, 0}},    {{28, 24}, PatchMatrixCell{0, 0}}, // edges are inclusive
        {{29.5, 10}, std::nullopt},                                            // the 3 pt gap between two squares
        {{31, 10}, PatchMatrixCell{0, 1}},  {{10, 25.5}, std::nullopt},        // between L and R
        {{10, 27}, PatchMatrixCell{1, 0}},  {{10, 54}, std::nullopt},          // the 6 pt gap before the next group
        {{10, 60}, PatchMatrixCell{2, 0}},  {{250, 10}, std::nullopt},         // the 8 pt gap after the eighth column
        {{256, 10}, PatchMatrixCell{0, 8}}, {{10, 90}, std::nullopt},          // below the last row
        {{400, 10}, std::nullopt},                                             // right of the last column
        {{-1, 10}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(layout.cell(c.point), c.cell) << c.point.x << "," << c.point.y;
}

TEST(PatchMatrixLayoutTest, AClickPatchesOrUnpatchesOneChannelOfTheGroup) {
    const TrackGroup mono = group(GroupOutputLayout::mono, std::vector{0});
    const TrackGroup stereo = group(GroupOutputLayout::stereo, std::vector{0, 1});
    struct Case {
        TrackGroup group;
        PatchMatrixCell cell;
        std::vector<int> channels;
    };
    // Already patched to output 1, so that clicking the same cell has to unpatch it, where the
    // mono group on output 0 moves there instead.
    TrackGroup monoOnSecond = mono;
    monoOnSecond.outputChannels = std::vector{1};
    // Has no channel list, only a start of 2, which stands for outputs 2 and 3. Clicking the left
    // side on output 0 must write out both sides, giving 0 and 3.
    TrackGroup stereoFromStart = group(GroupOutputLayout::stereo, std::nullopt);
    stereoFromStart.routing.outputChannelStart = 2;
    const Case cases[] = {
        {mono, {0, 1}, {1}},
        {monoOnSecond, {0, 1}, {-1}},
        {stereo, {1, 1}, {0, -1}},
        {stereo, {1, 0}, {0, 0}}, // the other side keeps its output even when it is the same
        {stereoFromStart, {0, 0}, {0, 3}},
    };
    for (const Case& c : cases) {
        // With a single group in the layout, the cell's row is directly the side of that group: 0
        // for left or mono, 1 for right.
        const PatchMatrixLayout layout({c.group}, 4, {}, false);
        const PatchChange change = layout.toggle(c.cell);
        EXPECT_EQ(change.groupID, c.group.id);
        EXPECT_EQ(change.channels, c.channels);
        EXPECT_EQ(change.layout, c.group.outputLayout);
    }
}

TEST(PatchMatrixLayoutTest, UsageCountsEveryPatchedGroupChannel) {
    // Output 0 is used twice by one group, and both sides count. The -1 of the last group adds to
    // no output.
    const PatchMatrixLayout layout({group(GroupOutputLayout::stereo, std::vector{0, 0}),
                                    group(GroupOutputLayout::mono, std::vector{9}),
                                    group(GroupOutputLayout::stereo, std::vector{-1, 1})},
                                   2, {}, false);
    EXPECT_EQ(layout.usage(0), 2);
    EXPECT_EQ(layout.usage(1), 1);
    EXPECT_EQ(layout.usage(9), 1) << "a patch beyond the last column still counts";
    // The index is a matrix row, not a group: rows 0 and 1 are the first stereo group, row 2 the
    // mono one and row 3 the left side of the last.
    EXPECT_EQ(layout.patchedChannel(2), 9);
    EXPECT_EQ(layout.patchedChannel(3), -1);
}

TEST(PatchMatrixLayoutTest, ChannelNamesThatOnlyRepeatTheNumbersCountAsNone) {
    struct Case {
        std::vector<std::string> names;
        bool hasNames;
    };
    // A name counts as a mere number only in its own place, counted from one: "2" says nothing in
    // second place but is a real name in first. One real name is enough for the taller header.
    for (const Case& c : {Case{{}, false}, Case{{"", ""}, false}, Case{{"1", "2", ""}, false},
                          Case{{"1", "Monitor"}, true}, Case{{"2"}, true}}) {
        const PatchMatrixLayout layout({}, 4, c.names, false);
        EXPECT_EQ(layout.hasChannelNames(), c.hasNames) << testing::PrintToString(c.names);
        EXPECT_EQ(layout.headerHeight(), c.hasNames ? 100 : 32);
    }
    // Blank and absent names fall back to "Output" with the number counted from one, while a name
    // that is just its number is returned as given.
    const PatchMatrixLayout layout({}, 4, {"1", "", "system:playback_3"}, false);
    EXPECT_EQ(layout.channelName(0), "1");
    EXPECT_EQ(layout.channelName(1), "Output 2");
    EXPECT_EQ(layout.channelName(2), "system:playback_3");
    EXPECT_EQ(layout.channelName(3), "Output 4");
}

TEST(PatchMatrixLayoutTest, LevelBarsBrightenAboveTwoPercent) {
    // The limit itself still counts as no signal; a level has to exceed 0.02 to brighten the bar.
    EXPECT_FALSE(PatchMatrixLayout::levelShowsSignal(0.02));
    EXPECT_EQ(PatchMatrixLayout::levelOpacity(0.02), 0.2);
    EXPECT_DOUBLE_EQ(PatchMatrixLayout::levelOpacity(0.3), 0.75);
    EXPECT_EQ(PatchMatrixLayout::levelOpacity(0.8), 1);
}

TEST(GroupNameDraftTest, SubmitsTrimmedNewNamesOnlyAndShowsTheCurrentNameAfterwards) {
    struct Case {
        std::string typed;
        std::optional<std::string> committed;
    };
    // Submitting returns the trimmed text, or nothing when it is blank or equals the current name.
    // The em space after "Bass" shows that trimming has to cover Unicode spaces as well as ASCII
    // ones.
    for (const Case& c : {Case{"  Drums \n", "Drums"}, Case{"Band", std::nullopt}, Case{"", std::nullopt},
                          Case{" \t\n", std::nullopt}, Case{"Bass\u2003", "Bass"}}) {
        GroupNameDraft draft("Band");
        draft.edit(c.typed);
        EXPECT_EQ(draft.submit(), c.committed) << c.typed;
        // The old name shows even after an accepted submission, because the draft takes on a new
        // name only through nameChanged.
        EXPECT_EQ(draft.fieldText(), "Band");
    }
    GroupNameDraft draft("Band");
    draft.edit("");
    EXPECT_EQ(draft.fieldText(), "Band") << "a cleared field shows the name";
    draft.edit("Keys");
    // Only a name that really differs discards the typing, so an update that repeats the current
    // name does not disturb someone in the middle of an edit.
    draft.nameChanged("Band");
    EXPECT_EQ(draft.fieldText(), "Keys") << "the same name passed again keeps the typing";
    draft.nameChanged("Strings");
    EXPECT_EQ(draft.fieldText(), "Strings");
}

} // namespace
} // namespace cadenzio
