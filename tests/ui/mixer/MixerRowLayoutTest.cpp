/*
 * Covers the arithmetic and the small decisions behind the mixer row, with no widgets involved.
 * The layout tests divide a width among strips, empty slots and the add button. The removal tests
 * follow a request from the menu entry through the dialog to the host's callback, and the scroll
 * test feeds a sequence of row states to an object that remembers the previous one. In those last
 * two the order of calls is part of what is checked.
 */
#include "ui/mixer/MixerRowLayout.hpp"
#include "ui/mixer/MixerRowRemoval.hpp"
#include "ui/mixer/MixerRowScrollFollow.hpp"
#include "ui/mixer/MixerStripLayout.hpp"

#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cadenzio {
namespace {

TEST(MixerRowLayoutTest, SharesTheWidthAmongUpToSixteenSlots) {
    // The usable width is the row less 10 pt at either end, and less 30 pt for the add button with
    // its gap. Strips need at least 68 pt and stand 4 pt apart. At 1000 pt that leaves 950, room
    // for 13, each (950 - 12 * 4) / 13 wide. At 2000 pt the limit of sixteen applies, giving (1980
    // - 15 * 4) / 16 = 120. At 1190 pt only 15 of 16 groups fit, so the row scrolls. At 100 pt
    // even one minimum strip is too wide, so it scrolls with no groups.
    const struct {
        double width;
        int groups;
        bool canAdd;
        int visible;
        double stripWidth;
        int emptySlots;
        bool scrolls;
    } cases[] = {
        {1000, 0, true, 13, 902.0 / 13, 13, false},
        {100, 0, true, 1, 68, 1, true},
        {2000, 3, false, 16, 120, 13, false},
        {1264, 16, true, 16, 72.125, 0, false},
        {1190, 16, true, 15, (1170.0 - 30 - 14 * 4) / 15, 0, true},
        {800, 64, true, 10, 71.4, 0, true},
        {0, 2, false, 1, 68, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " pt, " << c.groups << " groups");
        const MixerRowLayout row = MixerRowLayout::make(c.width, 228, c.groups, c.canAdd);
        EXPECT_EQ(row.visibleSlots, c.visible);
        EXPECT_NEAR(row.stripWidth, c.stripWidth, 1e-9);
        EXPECT_EQ(row.emptySlots, c.emptySlots);
        EXPECT_EQ(row.totalSlots, std::max(c.groups, c.visible));
        EXPECT_EQ(row.scrolls, c.scrolls);
        // The slots are 20 pt lower than the row's 228.
        EXPECT_EQ(row.slotHeight, 208);
    }
    // No groups at 1000 pt: the empty slots and the add button fill the usable width exactly.
    const MixerRowLayout empty = MixerRowLayout::make(1000, 228, 0, true);
    EXPECT_NEAR(empty.addButton().maxX(), 990, 1e-9);
    EXPECT_EQ(empty.contentWidth, 1000);
    // Three groups at 2000 pt without the add button: 1980 pt of slots, not scrolling.
    EXPECT_NEAR(MixerRowLayout::make(2000, 228, 3, false).slot(15).maxX(), 1990, 1e-9);
    // 64 groups at 800 pt: every strip keeps the shared width and the content scrolls past the add button.
    const MixerRowLayout many = MixerRowLayout::make(800, 228, 64, true);
    // A strip of 71.4 pt and its gap of 4 make a step of 75.4 pt.
    EXPECT_NEAR(many.slot(63).x, 10 + 63 * 75.4, 1e-9);
    // The 64 steps include the gap before the add button, which adds 26 pt, and the last 10 pt are
    // the end margin.
    EXPECT_NEAR(many.contentWidth, 10 + 64 * 75.4 + 26 + 10, 1e-9);
    EXPECT_EQ(MixerStripLayout::occupiedHeight, 248);
}

TEST(MixerRowLayoutTest, WidthsWithoutAFiniteFitShowOneSlot) {
    for (const double width :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -500.0}) {
        const MixerRowLayout row = MixerRowLayout::make(width, 228, 3, true);
        EXPECT_EQ(row.visibleSlots, 1) << width;
        EXPECT_EQ(row.stripWidth, 68) << width;
        // Dividing an infinite or undefined width would spread to the positions. With the minimum
        // width the third slot starts at 10 + 2 * 72 = 154.
        EXPECT_TRUE(std::isfinite(row.slot(2).x));
    }
}

std::vector<TrackGroup> namedGroups(int count) {
    std::vector<TrackGroup> groups(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        groups[static_cast<std::size_t>(i)].id = Uuid::random();
        groups[static_cast<std::size_t>(i)].name = "G" + std::to_string(i + 1);
    }
    return groups;
}

TEST(MixerRowRemovalTest, OnlyTheLastOfMoreThanSixteenGroupsOffersRemoval) {
    std::vector<Uuid> asked;
    bool removable = true;
    // Keeps the ids it was asked about, so the test can prove when the host is left alone. The
    // answer can be changed through the flag between calls.
    const auto canRemove = [&](const Uuid& id) {
        asked.push_back(id);
        return removable;
    };
    const std::vector<TrackGroup> sixteen = namedGroups(16);
    for (const TrackGroup& group : sixteen)
        EXPECT_EQ(MixerRowRemoval::menuItem(sixteen, group.id, canRemove), MixerRowRemoval::MenuItem::none);
    const std::vector<TrackGroup> seventeen = namedGroups(17);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(MixerRowRemoval::menuItem(seventeen, seventeen[static_cast<std::size_t>(i)].id, canRemove),
                  MixerRowRemoval::MenuItem::none);
    EXPECT_TRUE(asked.empty()) << "the host is asked only for the last strip of a long row";
    EXPECT_EQ(MixerRowRemoval::menuItem(seventeen, seventeen.back().id, canRemove), MixerRowRemoval::MenuItem::remove);
    // A refusal by the host keeps the entry in the menu but disabled, with a title that tells the
    // user what to do first.
    removable = false;
    EXPECT_EQ(MixerRowRemoval::menuItem(seventeen, seventeen.back().id, canRemove),
              MixerRowRemoval::MenuItem::removeDisabled);
    EXPECT_EQ(asked, (std::vector<Uuid>{seventeen.back().id, seventeen.back().id}));
    EXPECT_EQ(MixerRowRemoval::menuItemTitle(MixerRowRemoval::MenuItem::removeDisabled),
              "Remove group \u2013 move its tracks to another group first");
}

TEST(MixerRowRemovalTest, TheDialogRemovesTheGroupCopiedWhenItWasAskedFor) {
    std::vector<Uuid> removed;
    const auto onRemove = [&](const Uuid& id) { removed.push_back(id); };
    TrackGroup group = namedGroups(1).front();
    group.name = "Brass";
    MixerRowRemoval removal;
    removal.request(group);
    // Changes only the caller's group. The title must still show the name held since the request.
    group.name = "Renamed meanwhile";
    EXPECT_EQ(removal.dialogTitle(), "Remove \u201CBrass\u201D?");
    EXPECT_EQ(MixerRowRemoval::dialogMessage(), "No track is in this group. It also disappears from the patch.");
    removal.dismiss();
    removal.confirm(onRemove);
    EXPECT_TRUE(removed.empty()) << "cancelled: nothing to remove";
    removal.request(group);
    removal.confirm(onRemove);
    // The first confirmation clears the request, so a second one finds nothing and the group is
    // removed once.
    removal.confirm(onRemove);
    EXPECT_EQ(removed, std::vector<Uuid>{group.id}) << "confirmed once";
    EXPECT_FALSE(removal.pending());
}

TEST(MixerRowScrollFollowTest, ScrollsToTheEndWhenAScrollingRowGains) {
    // Each call stores its row state, even when the answer is false. True needs a row that was
    // already scrolling at the previous call and has gained a group since, which is why 17
    // followed by 18 scrolls again after a removal, while 10 groups without scrolling followed by
    // 30 do not.
    MixerRowScrollFollow follow;
    EXPECT_FALSE(follow.shouldScrollToEnd(false, 16));
    EXPECT_FALSE(follow.shouldScrollToEnd(true, 17)) << "the group that made the row scroll";
    EXPECT_TRUE(follow.shouldScrollToEnd(true, 18));
    EXPECT_FALSE(follow.shouldScrollToEnd(true, 18));
    EXPECT_FALSE(follow.shouldScrollToEnd(true, 17)) << "removing does not scroll";
    EXPECT_TRUE(follow.shouldScrollToEnd(true, 18));
    EXPECT_FALSE(follow.shouldScrollToEnd(false, 10));
    EXPECT_FALSE(follow.shouldScrollToEnd(true, 30)) << "a row that scrolls again starts afresh";
}

} // namespace
} // namespace cadenzio
