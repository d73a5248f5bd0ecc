/*
 * Checks how the look of a lane header is derived from a row's inputs and the design tokens. Each
 * test changes a sample row, computes a fresh look from it and compares symbols, colours, fonts,
 * opacities and texts. The first test runs a table of situations in both themes; the second
 * changes a single row step by step, so its later expectations build on the earlier changes.
 */
#include "ui/lanes/OrvoLaneHeaderLook.hpp"

#include "ui/lanes/LaneFixtures.hpp"
#include "ui/theme/SystemColors.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::sampleRow;
using Look = OrvoLaneHeaderLook;

TEST(OrvoLaneHeaderLookTest, NumberButtonShowsTheEntrysSituation) {
    struct Case {
        const char* name;
        // Left empty for the plain sample row.
        std::function<void(OrvoLaneRowInputs&)> setUp;
        std::optional<LaneSymbol> symbol;
        std::string number;
        // A function and not a colour, because the expected value must come from the tokens of
        // whichever theme is being run.
        std::function<RgbaColor(const DesignTokens&)> color;
    };
    // The selection has three states: unset shows the number or a playback symbol, true a check
    // mark and false an empty circle. Among the playback symbols, preparing wins over playing, so
    // the speaker waits until the song is ready.
    const std::vector<Case> cases = {
        {"current, stopped or paused", [](auto& row) { row.isCurrent = true; }, LaneSymbol::play, "",
         [](auto& t) { return t.accent(); }},
        {"current and playing", [](auto& row) { row.isCurrent = row.isPlaying = true; }, LaneSymbol::speakerWave, "",
         [](auto& t) { return t.meterYellow(); }},
        {"current, playing, its song still being prepared",
         [](auto& row) { row.isCurrent = row.isPlaying = row.isPreparing = true; }, LaneSymbol::play, "",
         [](auto& t) { return t.accent(); }},
        {"another entry", {}, std::nullopt, "3", [](auto& t) { return t.textSecondary(); }},
        {"the preselected entry", [](auto& row) { row.isPreselected = true; }, std::nullopt, "3",
         [](auto& t) { return t.playlistNext(); }},
        {"selecting, selected", [](auto& row) { row.selection = true; }, LaneSymbol::checkmarkCircle, "",
         [](auto& t) { return t.accent(); }},
        {"selecting, not selected", [](auto& row) { row.selection = false; }, LaneSymbol::circle, "",
         [](auto& t) { return t.textSecondary(); }},
        {"selecting, selected but playing",
         [](auto& row) {
             // The playing entry shows an empty, faded circle even though it is marked as
             // selected.
             row.selection = true;
             row.isCurrent = row.isPlaying = true;
         },
         LaneSymbol::circle, "", [](auto& t) { return t.textSecondary().fadedTo(0.3); }},
    };
    for (const AppTheme theme : {AppTheme::dark, AppTheme::light}) {
        const DesignTokens tokens(theme);
        for (const Case& testCase : cases) {
            SCOPED_TRACE(testCase.name);
            OrvoLaneRowInputs row = sampleRow();
            // Calling an empty std::function throws, so the case without a set-up has to be
            // skipped here.
            if (testCase.setUp) testCase.setUp(row);
            const Look::NumberButton button = Look::of(row, tokens).numberButton;
            EXPECT_EQ(button.symbol, testCase.symbol);
            EXPECT_EQ(button.number, testCase.number);
            EXPECT_EQ(button.color, testCase.color(tokens));
            // The fill depends on being current alone: the selected and playing case gets the full
            // opacity too, while its symbol is faded.
            EXPECT_EQ(button.fill, tokens.surfaceElevated().fadedTo(row.isCurrent ? 1 : 0.6));
            EXPECT_EQ(button.font.size, row.isSelecting() ? 17 : 12);
            EXPECT_EQ(button.tooltip,
                      row.isPreselected ? "Chosen as the next song – Enter goes there now" : "Play now");
        }
    }
}

TEST(OrvoLaneHeaderLookTest, SkippedEntriesAndTheCaptionLine) {
    const DesignTokens tokens(AppTheme::light);
    OrvoLaneRowInputs row = sampleRow();
    Look look = Look::of(row, tokens);
    // The sample keeps 216 s, which reads 3:36.
    EXPECT_EQ(look.caption, (std::vector<Look::TextRun>{{"3:36", tokens.textSecondary()}})) << "no dot without a gain";
    EXPECT_EQ(look.skipButton.symbol, LaneSymbol::eye);
    EXPECT_FALSE(look.skipButton.ring);
    EXPECT_EQ(look.skipButton.tooltip, "Skip the song in this set");

    row.lane.isSkipped = true;
    row.lane.gainCaption = "+3.0 dB";
    // A look is a snapshot, so it has to be computed again after each change to the row.
    look = Look::of(row, tokens);
    EXPECT_EQ(look.caption, (std::vector<Look::TextRun>{{"3:36", tokens.textSecondary()},
                                                        {" · ", tokens.textSecondary()},
                                                        {"+3.0 dB", tokens.meterYellow()}}));
    EXPECT_EQ(look.nameOpacity, 0.45);
    EXPECT_EQ(look.previewOpacity, 0.35);
    EXPECT_EQ(look.skipButton.symbol, LaneSymbol::eyeSlash);
    EXPECT_EQ(look.skipButton.symbolColor, tokens.danger());
    EXPECT_EQ(look.skipButton.ring, tokens.danger().fadedTo(0.6));
    EXPECT_EQ(look.skipButton.tooltip, "Put the song back into the set");
    EXPECT_TRUE(look.skipButton.visible);

    row.lane.captionIsWarning = true;
    // Index 2 is the gain, after the time and the dot; a warning turns it from yellow to orange.
    EXPECT_EQ(Look::of(row, tokens).caption[2].color, systemOrange(AppTheme::light));

    // Until its song sounds, the entry says that it is being prepared, in place of its caption.
    row.isPreparing = true;
    EXPECT_EQ(Look::of(row, tokens).caption, (std::vector<Look::TextRun>{{"Preparing…", tokens.accent()}}));
    {
        // The block limits Czech to this one expectation; at its end the guard returns to English.
        const test::InterfaceLanguage czech(AppLanguage::czech);
        EXPECT_EQ(Look::of(row, tokens).caption, (std::vector<Look::TextRun>{{"Připravuje se…", tokens.accent()}}));
    }
    row.isPreparing = false;

    // A skipped entry that is current is not dimmed, and its skip button is gone.
    row.isCurrent = true;
    // The row is still marked as skipped here, so full opacity shows that being current takes
    // precedence.
    look = Look::of(row, tokens);
    EXPECT_EQ(look.nameOpacity, 1);
    EXPECT_EQ(look.previewOpacity, 1);
    EXPECT_FALSE(look.skipButton.visible);
}

} // namespace
} // namespace cadenzio
