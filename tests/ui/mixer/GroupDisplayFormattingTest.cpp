/*
 * Pins the colours and texts that stand for a group in the mixer. The groups carry zero-based
 * channels while the expected labels count from one, so an index printed unchanged fails. The
 * label depends on layout and channels, and the menu title puts name and layout before it and a
 * mark after it for some kinds of track. One test switches the language, which is shared state,
 * and sets it back.
 */
#include "ui/mixer/GroupDisplayFormatting.hpp"

#include "core/localization/Localization.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace cadenzio {
namespace {

TrackGroup patched(GroupOutputLayout layout, std::vector<int> channels) {
    TrackGroup group;
    group.name = "Keys";
    group.outputLayout = layout;
    group.outputChannels = std::move(channels);
    return group;
}

TEST(GroupDisplayFormattingTest, StripColourIsThePaletteEntryOfTheIndexMagnitude) {
    const RgbaColor palette[] = {{0.85, 0.35, 0.55}, {0.25, 0.72, 0.58}, {0.45, 0.52, 0.95}, {0.95, 0.62, 0.28},
                                 {0.55, 0.78, 0.95}, {0.72, 0.48, 0.92}, {0.92, 0.78, 0.32}, {0.42, 0.82, 0.72}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GroupDisplayFormatting::stripColor(i), palette[i]) << i;
    // The sign is dropped before wrapping by eight: -9 becomes 9, and 9 % 8 is 1. INT_MIN has no
    // positive int counterpart, so its magnitude 2147483648 needs a wider or unsigned type;
    // 2147483648 % 8 is 0.
    const std::pair<int, int> wrapped[] = {{9, 1}, {-1, 1}, {-9, 1}, {63, 7}, {INT_MIN, 0}, {INT_MAX, 7}};
    for (const auto& [index, position] : wrapped)
        EXPECT_EQ(GroupDisplayFormatting::stripColor(index), palette[position]) << index;
}

TEST(GroupDisplayFormattingTest, OutputLabelNamesThePatchedOutputsOneBased) {
    // Only a right channel directly after the left is written as a range. {4, 7} and the swapped
    // {5, 4} are listed left first, and a negative channel leaves its side unpatched.
    const struct {
        TrackGroup group;
        const char* label;
    } cases[] = {
        {patched(GroupOutputLayout::stereo, {4, 5}), "Out 5\u20136"},
        {patched(GroupOutputLayout::stereo, {4, 7}), "Out 5 + 8"},
        {patched(GroupOutputLayout::stereo, {5, 4}), "Out 6 + 5"},
        {patched(GroupOutputLayout::stereo, {-1, 3}), "Out 4 (R only)"},
        {patched(GroupOutputLayout::stereo, {2, -1}), "Out 3 (L only)"},
        {patched(GroupOutputLayout::stereo, {-1, -1}), "Not patched"},
        {patched(GroupOutputLayout::stereo, {-7, -2}), "Not patched"},
        {patched(GroupOutputLayout::mono, {0}), "Out 1"},
        {patched(GroupOutputLayout::mono, {-3}), "Not patched"},
        {patched(GroupOutputLayout::mono, {}), "Not patched"},
    };
    for (const auto& c : cases) EXPECT_EQ(GroupDisplayFormatting::outputLabel(c.group), c.label) << c.label;

    TrackGroup routed; // no explicit patch: the channels from the routing's start
    routed.routing.outputChannelStart = 2;
    EXPECT_EQ(GroupDisplayFormatting::outputLabel(routed), "Out 3\u20134");

    // The expectations do not end the test when they fail, so English is restored for the tests
    // that follow.
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(GroupDisplayFormatting::outputLabel(patched(GroupOutputLayout::stereo, {-1, 3})), "V\u00FDst. 4 (jen R)");
    EXPECT_EQ(GroupDisplayFormatting::outputLabel(patched(GroupOutputLayout::mono, {-1})), L("Not patched"));
    Loc::setLanguageForTesting(AppLanguage::english);
}

TEST(GroupDisplayFormattingTest, MenuTitleMarksTracksThatAMonoGroupFoldsDown) {
    const TrackGroup mono = patched(GroupOutputLayout::mono, {2});
    for (const TrackKind kind : {TrackKind::audioStereo, TrackKind::video})
        EXPECT_EQ(GroupDisplayFormatting::menuTitle(mono, kind), "Keys \u00B7 Mono \u00B7 Out 3 \u2193mix");
    for (const TrackKind kind : {TrackKind::audioMono, TrackKind::click, TrackKind::midi})
        EXPECT_EQ(GroupDisplayFormatting::menuTitle(mono, kind), "Keys \u00B7 Mono \u00B7 Out 3");
    EXPECT_EQ(GroupDisplayFormatting::menuTitle(patched(GroupOutputLayout::stereo, {0, 1}), TrackKind::audioStereo),
              "Keys \u00B7 Stereo \u00B7 Out 1\u20132");
}

} // namespace
} // namespace cadenzio
