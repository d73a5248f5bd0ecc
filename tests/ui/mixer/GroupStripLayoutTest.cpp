/*
 * Checks the strip's geometry, the levels of its meters and the editing of its name without
 * creating a widget. Layouts are made from plain inputs with fixed text metrics, so sizes do not
 * depend on installed fonts, and the tests then query rectangles, hit areas, tooltips and the list
 * of draw items. The level and name tests change one object step by step, so their later
 * expectations depend on what earlier steps left in it.
 */
#include "ui/mixer/GroupStripLayout.hpp"
#include "ui/mixer/GroupPostFaderLevels.hpp"
#include "ui/mixer/GroupStripNameDraft.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

// Group index 3 appears as "G4". The inputs and metrics live only for this call; the tests read
// the returned layout after both are gone.
GroupStripLayout stripOf(double width, int tracks = 0, GroupOutputLayout layout = GroupOutputLayout::stereo) {
    test::FixedTextMetrics metrics;
    GroupStripLayout::Inputs inputs;
    inputs.group.name = "Band";
    inputs.group.outputLayout = layout;
    inputs.groupIndex = 3;
    inputs.stripWidth = width;
    inputs.height = 208;
    inputs.tracksOnBus = tracks;
    inputs.faderHeight = 20;
    return GroupStripLayout::make(inputs, DesignTokens(), metrics);
}

// Compares whole text items, so "0" does not match a longer text that merely contains the digit.
bool hasText(const GroupStripLayout& strip, const std::string& text) {
    for (const DrawItem& item : strip.items())
        if (const auto* drawn = std::get_if<DrawText>(&item); drawn && drawn->text == text) return true;
    return false;
}

TEST(GroupStripLayoutTest, CompactStripsBelowEightyPointsAreSmaller) {
    // The meter is the strip less the padding on both sides: 100 - 2 * 6 = 88, or 70 - 2 * 4 = 62
    // when compact. The fader is another 2 pt narrower. Both have a lower limit: at 20 pt the sums
    // would give 12 and 10, but 24 and 20 are kept. The pair 80 and 79.9 shows that 80 itself
    // still counts as wide.
    const struct {
        double width;
        bool compact;
        double meterWidth, meterHeight, meterFrame, faderWidth, padding, spacing, knobScale;
    } cases[] = {
        {100, false, 88, 62, 78, 86, 6, 4, 0.92}, {70, true, 62, 52, 68, 60, 4, 3, 0.82},
        {80, false, 68, 62, 78, 66, 6, 4, 0.92},  {79.9, true, 71.9, 52, 68, 69.9, 4, 3, 0.82},
        {20, true, 24, 52, 68, 20, 4, 3, 0.82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const GroupStripLayout strip = stripOf(c.width);
        EXPECT_EQ(strip.compact(), c.compact);
        // Widths taken from 79.9 are not exact in binary and need a tolerance; the heights are
        // compared exactly.
        EXPECT_NEAR(strip.meterFrame().width, c.meterWidth, 1e-9);
        EXPECT_EQ(strip.meter().column(0).bar.height, c.meterHeight);
        EXPECT_EQ(strip.meterFrame().height, c.meterFrame);
        EXPECT_NEAR(strip.fader().width, c.faderWidth, 1e-9);
        EXPECT_EQ(strip.header().x, c.padding);
        EXPECT_EQ(strip.meterFrame().y, strip.header().maxY() + c.spacing);
        EXPECT_EQ(GroupStripLayout::knobScale(c.width), c.knobScale);
        EXPECT_EQ(strip.colourBar().height, c.compact ? 22 : 26);
        EXPECT_EQ(strip.muteButton().width, c.compact ? 20 : 22);
        EXPECT_EQ(strip.monoChip().width, c.compact ? 18 : 20);
    }
}

TEST(GroupStripLayoutTest, HeaderShowsTheNumberAndABadgeOnlyForTracks) {
    EXPECT_TRUE(hasText(stripOf(100, 0), "G4"));
    // An empty group gets no badge at all, rather than one reading zero.
    EXPECT_FALSE(hasText(stripOf(100, 0), "0"));
    EXPECT_TRUE(hasText(stripOf(100, 12), "12"));
    const GroupStripLayout strip = stripOf(100, 12);
    EXPECT_EQ(strip.toolTip(GroupStripLayout::Part::header), "G4");
    EXPECT_EQ(strip.hit({strip.colourBar().x + 1, strip.colourBar().y + 1}), GroupStripLayout::Part::header);
    EXPECT_EQ(strip.hit({strip.nameField().x + 5, strip.nameField().y + 2}), GroupStripLayout::Part::none)
        << "the name field takes its own clicks";
    // No channels were patched, so the caption comes from the default routing.
    EXPECT_EQ(strip.captionText(), "Out 1\u20132");
    // The number is the index plus one, which does not fit an int at the maximum: 2147483647 must
    // be widened before the addition.
    EXPECT_EQ(GroupStripLayout::groupNumber(std::numeric_limits<int>::max()), "G2147483648");
}

TEST(GroupStripLayoutTest, TheChipOfTheCurrentLayoutIsLitAndTheMuteTooltipFollowsTheMix) {
    const DesignTokens tokens;
    const GroupStripLayout stereo = stripOf(100, 0, GroupOutputLayout::stereo);
    // Finds the first fill with exactly this rectangle and ignores other fills that merely overlap
    // it. A default colour comes back when there is none.
    const auto fillAt = [](const GroupStripLayout& strip, const DrawRect& rect) {
        for (const DrawItem& item : strip.items())
            if (const auto* fill = std::get_if<DrawFill>(&item); fill && fill->rect == rect) return fill->color;
        return RgbaColor{};
    };
    EXPECT_EQ(fillAt(stereo, stereo.stereoChip()), tokens.accent());
    EXPECT_EQ(fillAt(stereo, stereo.monoChip()), tokens.surfaceElevated());
    EXPECT_EQ(stereo.toolTip(GroupStripLayout::Part::monoChip), "Output mono / stereo");
    EXPECT_EQ(stereo.toolTip(GroupStripLayout::Part::muteButton), "Mute");
    test::FixedTextMetrics metrics;
    // Built by hand because stripOf() has no parameter for the mix.
    GroupStripLayout::Inputs muted;
    muted.group.mix.isMuted = true;
    muted.stripWidth = 100;
    muted.height = 208;
    const GroupStripLayout mutedStrip = GroupStripLayout::make(muted, tokens, metrics);
    EXPECT_EQ(mutedStrip.toolTip(GroupStripLayout::Part::muteButton), "Unmute");
    EXPECT_EQ(fillAt(mutedStrip, mutedStrip.muteButton()), tokens.danger());
}

TEST(GroupPostFaderLevelsTest, VolumeAndBalanceMoveThePreFaderTravels) {
    const double minus12 = MeterScale::positionFromDecibels(-12);
    // Gives the same reading whatever group or channel is asked for, so differences between the
    // results come from the mix alone.
    const auto travels = [&](const Uuid&, GroupMeterChannel) { return minus12; };
    TrackGroup group;
    group.mix.volume = 1;

    // Panning left by 0.5 leaves the left at full gain and halves the right: 20 * log10(0.5) is
    // about -6.02 dB, so -12 becomes about -18.02 dB before it is turned back into a travel.
    group.mix.pan = -0.5;
    const std::vector<double> panned = GroupPostFaderLevels::levels(group, travels);
    ASSERT_EQ(panned.size(), 2u);
    EXPECT_NEAR(panned[0], minus12, 1e-12) << "the side the pan goes to keeps the full volume";
    EXPECT_NEAR(panned[1], MeterScale::positionFromDecibels(-12 + 20 * std::log10(0.5)), 1e-12);

    // A pan beyond the range acts as 1, hard right: the left gain is zero and its travel 0, while
    // the right is unchanged.
    group.mix.pan = 1.7;
    EXPECT_EQ(GroupPostFaderLevels::levels(group, travels), (std::vector<double>{0, minus12}));
    group.mix.pan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(GroupPostFaderLevels::levels(group, travels), (std::vector<double>{0, minus12})) << "counts as 1";

    // Mute silences the meters whatever the pan, which is still not a number here. The count of
    // values follows the layout: two for stereo, one for mono.
    group.mix.isMuted = true;
    EXPECT_EQ(GroupPostFaderLevels::levels(group, travels), (std::vector<double>{0, 0}));
    group.outputLayout = GroupOutputLayout::mono;
    EXPECT_EQ(GroupPostFaderLevels::levels(group, travels), (std::vector<double>{0}));

    // The pan is still not a number, which would silence the left channel of a stereo group. The
    // mono level nevertheless follows the volume alone, so balance plays no part in it: -12 dB
    // falls to about -18.02 dB.
    group.mix.isMuted = false;
    group.mix.volume = 0.5;
    // Records the channels asked for; the exact comparison below also proves that the reading is
    // taken once.
    std::vector<GroupMeterChannel> asked;
    const auto recording = [&](const Uuid&, GroupMeterChannel channel) {
        asked.push_back(channel);
        return minus12;
    };
    EXPECT_EQ(GroupPostFaderLevels::levels(group, recording),
              std::vector<double>{MeterScale::positionFromDecibels(-12 + 20 * std::log10(0.5))});
    EXPECT_EQ(asked, std::vector<GroupMeterChannel>{GroupMeterChannel::left}) << "a mono group's channel is the left";
}

TEST(GroupStripNameDraftTest, NeverEmptyAndCommitsTheTrimmedName) {
    GroupStripNameDraft draft("Band");
    draft.edit("");
    EXPECT_EQ(draft.draft(), "Group") << "deleting every character shows the placeholder name at once";
    EXPECT_EQ(draft.committedName(), "Group");
    // Blanks stay in the draft while it is edited, since trimming at each change would swallow the
    // space between two words. Only the committed name is trimmed.
    draft.edit("  Horns \t");
    EXPECT_EQ(draft.draft(), "  Horns \t");
    EXPECT_EQ(draft.committedName(), "Horns");
    draft.edit("   ");
    EXPECT_EQ(draft.committedName(), "Group") << "a name of blanks is no name";
    draft.edit("Band"); // the same as the name: still reported
    EXPECT_EQ(draft.committedName(), "Band");
    draft.edit("Strings (unsaved)");
    // The incoming name is compared with the last known name, "Band", and not with the draft, so
    // repeated updates do not wipe out what is being typed.
    draft.nameChanged("Band");
    EXPECT_EQ(draft.draft(), "Strings (unsaved)") << "an unchanged name leaves the edit";
    draft.nameChanged("Choir");
    EXPECT_EQ(draft.draft(), "Choir") << "a rename from elsewhere replaces the edit";
    // The placeholder is looked up in the language current at the edit, so it must not be a fixed
    // English word.
    Loc::setLanguageForTesting(AppLanguage::czech);
    draft.edit("");
    EXPECT_EQ(draft.draft(), L("Group"));
    Loc::setLanguageForTesting(AppLanguage::english);
}

} // namespace
} // namespace cadenzio
