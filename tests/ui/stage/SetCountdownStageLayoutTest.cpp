/*
 * Checks the stage screen's layout as plain data, without opening a window. A test takes the state
 * from showState(), changes a few fields and passes it through layOut() to
 * SetCountdownStageLayout::make, then searches the resulting draw lists by text or colour. The
 * time is an argument, so the blink phase is chosen by the test and not by the clock. Fixed text
 * metrics make positions simple sums that the expectations spell out. The interface language is
 * global, so the fixture sets it back to English after each test.
 */
#include "ui/stage/SetCountdownStageLayout.hpp"

#include "core/localization/Localization.hpp"
#include "ui/stage/SlotFormatColor.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using Arrangement = SetCountdownStageLayout::Arrangement;

// Blink phase on at the reference date, off 0.4 s later.
const Date kPhaseOn{0};
const Date kPhaseOff{0.4};

// The values are picked so that each clock prints a different text and can be found by it: 245 s
// is 4:05, 20 s is 0:20, 3725 s is 1:02:05 and 125 s is 2:05. Elapsed and remaining time add up to
// the song's total, 225 + 20 = 245.
SetCountdownDisplayState showState() {
    SetCountdownDisplayState state = SetCountdownDisplayState::empty();
    state.playlistName = "Summer Tour";
    state.currentSongTitle = "Amazing Grace";
    state.nextSongTitle = "How Great";
    state.songTotalSeconds = 245;
    state.songRemainingSeconds = 20;
    state.songElapsedSeconds = 225;
    state.playlistTotalSeconds = 3725;
    state.playlistRemainingSeconds = 125;
    state.lyrics = "{Verse}\n[G]Amazing grace";
    return state;
}

class SetCountdownStageLayoutTest : public testing::Test {
protected:
    // Runs even when an assertion ends a test early, so a Czech test can't change the texts the
    // next one expects.
    void TearDown() override { Loc::setLanguageForTesting(AppLanguage::english); }

    SetCountdownStageLayout layOut(const SetCountdownDisplayState& state, Date now = kPhaseOn,
                                   DrawSize size = {1280, 720}) {
        return SetCountdownStageLayout::make(state, now, size, tokens, metrics);
    }

    const DesignTokens tokens{AppTheme::dark};
    // The expectations rely on these metrics: a character is half the font size wide, a line is as
    // tall as its size and the baseline lies 0.8 of the size below the top. "How Great", 9
    // characters at 22 pt, is thus 99 wide.
    test::FixedTextMetrics metrics;
};

// Matches the whole string and returns a copy of the first hit, so the result outlives a temporary
// layout. It may be dereferenced only where the text is sure to be drawn; otherwise test it for a
// value first.
std::optional<DrawText> findText(const DrawList& list, std::string_view text) {
    for (const DrawItem& item : list)
        if (const auto* found = std::get_if<DrawText>(&item); found && found->text == text) return *found;
    return std::nullopt;
}

/// The texts drawn with this string, in drawing order.
std::vector<DrawText> allTexts(const DrawList& list, std::string_view text) {
    // For texts whose number of appearances matters, which findText() can't tell.
    std::vector<DrawText> found;
    for (const DrawItem& item : list)
        if (const auto* drawn = std::get_if<DrawText>(&item); drawn && drawn->text == text) found.push_back(*drawn);
    return found;
}

// Looks at filled shapes only and needs an exact colour match, opacity included; a text in the
// same colour doesn't count.
bool hasFill(const DrawList& list, RgbaColor color) {
    return std::any_of(list.begin(), list.end(), [&](const DrawItem& item) {
        const auto* fill = std::get_if<DrawFill>(&item);
        return fill && fill->color == color;
    });
}

TEST_F(SetCountdownStageLayoutTest, ChoosesTheTextArrangementsOnlyForLyricsWithText) {
    // The last two rows mark the border of "has text": a no-break space and a line separator are
    // still blank, while a lone chord is enough to bring up the reader.
    const struct {
        StageContent content;
        const char* lyrics;
        Arrangement arrangement;
    } cases[] = {
        {StageContent::times, "la", Arrangement::times},
        {StageContent::text, "la", Arrangement::text},
        {StageContent::both, "la", Arrangement::textWithTimes},
        {StageContent::text, "", Arrangement::times},
        {StageContent::both, " \n\t\r\n\u00A0\u2028", Arrangement::times},
        {StageContent::text, "\n\n  [G]\n", Arrangement::text},
    };
    for (const auto& c : cases) {
        SetCountdownDisplayState state = showState();
        state.content = c.content;
        state.lyrics = c.lyrics;
        const SetCountdownStageLayout layout = layOut(state);
        EXPECT_EQ(layout.arrangement, c.arrangement) << c.content.rawValue() << " «" << c.lyrics << "»";
        // The reader's rectangle exists exactly when lyrics are shown, so a caller can use it to
        // decide whether a reader is needed.
        EXPECT_EQ(layout.readerRect.has_value(), c.arrangement != Arrangement::times);
    }
}

TEST_F(SetCountdownStageLayoutTest, WarningClocksBlinkAndRunOutInThePrimaryColour) {
    const SetCountdownStageLayout on = layOut(showState(), kPhaseOn);
    const SetCountdownStageLayout off = layOut(showState(), kPhaseOff);
    EXPECT_EQ(findText(on.items, "0:20")->color, tokens.danger());
    EXPECT_EQ(findText(off.items, "0:20")->color, tokens.danger().withOpacity(0.22));
    // The set has 125 s left of a 600 s threshold: it blinks too, in step.
    EXPECT_EQ(findText(off.items, "2:05")->color, tokens.danger().withOpacity(0.22));
    // The song's total sits beside a warning clock but keeps the normal colour.
    EXPECT_EQ(findText(on.items, "4:05")->color, tokens.textPrimary());

    SetCountdownDisplayState calm = showState();
    // Just over the song's warning limit, and printed as 0:30 because fractions of a second are
    // dropped. A set warning of 0 s turns that clock's warning off.
    calm.songRemainingSeconds = 30.5;
    calm.playlistWarningSeconds = 0;
    EXPECT_EQ(findText(layOut(calm).items, "0:30")->color, tokens.textPrimary());
    EXPECT_EQ(findText(layOut(calm).items, "2:05")->color, tokens.textPrimary());
    SetCountdownDisplayState over = showState();
    // Time run over is shown as 0:00 and doesn't blink: even in the off phase the colour is the
    // full primary one.
    over.songRemainingSeconds = -3;
    EXPECT_EQ(findText(layOut(over, kPhaseOff).items, "0:00")->color, tokens.textPrimary());

    // The compact bar blinks the same way.
    SetCountdownDisplayState both = showState();
    both.content = StageContent::both;
    EXPECT_EQ(findText(layOut(both, kPhaseOff).items, "0:20")->color, tokens.danger().withOpacity(0.22));
    EXPECT_EQ(findText(layOut(both, kPhaseOn).items, "0:20")->color, tokens.danger());
}

TEST_F(SetCountdownStageLayoutTest, SongPanelSitsInARowWhenItFitsAndStacksWhenItDoesNot) {
    // Wall-clock bar 84 high, a divider, then the panel's content 20 below its top.
    const SetCountdownStageLayout wide = layOut(showState());
    const DrawText title = *findText(wide.items, "Amazing Grace");
    const DrawText next = *findText(wide.items, "How Great");
    const DrawText pairTotal = *findText(wide.items, "4:05");
    EXPECT_EQ(title.origin.x, 28);
    // Left padding 28, the title's 13 characters at 32 pt, which are 208 wide, and a gap of 20.
    EXPECT_EQ(pairTotal.origin.x, 28 + 208 + 20);
    EXPECT_EQ(next.origin.x + 99, 1280 - 28);                 // right-aligned at the trailing edge
    // The row is as tall as its 34 pt clocks, so the 32 pt title moves down by 1 and the 22 pt
    // next title by 6.
    EXPECT_DOUBLE_EQ(title.origin.y, 85 + 20 + 1 + 0.8 * 32); // centred in the 34 pt row
    EXPECT_DOUBLE_EQ(next.origin.y, 85 + 20 + 6 + 0.8 * 22);
    EXPECT_EQ(next.color, tokens.textSecondary());

    // Less the padding of 28 on both sides, 344 pt remain. The title (208), the gap (20), one
    // clock (68) and the next title (99) would already take 395, so the parts go under one
    // another.
    const SetCountdownStageLayout narrow = layOut(showState(), kPhaseOn, {400, 720});
    const DrawText stackedTitle = *findText(narrow.items, "Amazing Grace");
    const DrawText stackedPair = *findText(narrow.items, "4:05");
    const DrawText stackedNext = *findText(narrow.items, "How Great");
    EXPECT_EQ(stackedTitle.origin.x, 28);
    EXPECT_EQ(stackedPair.origin.x, 28);
    EXPECT_EQ(stackedNext.origin.x, 28); // left-aligned
    // Each stacked part starts 8 below the one before it: the title is 32 tall and the clocks 34.
    EXPECT_DOUBLE_EQ(stackedPair.origin.y, 85 + 20 + 32 + 8 + 0.8 * 34);
    EXPECT_DOUBLE_EQ(stackedNext.origin.y, 85 + 20 + 32 + 8 + 34 + 8 + 0.8 * 22);
}

TEST_F(SetCountdownStageLayoutTest, SetPanelClockGrowsWithThePanelButNotBelowItsSmallestSize) {
    // The set panel starts below the song panel (85 + 74) and takes the rest of the screen.
    const struct {
        DrawSize size;
        // At 720 pt the set panel is 720 - 159 = 561 high, which gives a size of 112.2. At 400 pt
        // only 241 remain and the same formula gives 48.2, so the smallest size, 96, applies.
        double baseSize;
    } cases[] = {
        {{1280, 720}, 2 * 0.55 * 561 / 5.5},
        {{1280, 400}, 96},
    };
    for (const auto& c : cases) {
        SetCountdownDisplayState state = showState();
        state.songRemainingSeconds = 40;
        const SetCountdownStageLayout layout = layOut(state, kPhaseOn, c.size);
        std::vector<DrawText> totals = allTexts(layout.items, "1:02:05");
        // Stops here if the clock is missing or drawn twice, since the next line reads the first
        // element.
        ASSERT_EQ(totals.size(), 1u);
        EXPECT_NEAR(totals[0].font.size, c.baseSize, 1e-9) << c.size.width << "x" << c.size.height;
    }

    // Long clock texts shrink the size; a pair wider than the panel shrinks to fit.
    SetCountdownDisplayState long_ = showState();
    // 3,600,000 s is 1000 hours, a text of 10 characters. At the bound of 250 pt tested below it
    // would be 1250 wide on a 600 pt screen, so the size has to come out lower.
    long_.playlistTotalSeconds = 36000 * 100;
    const DrawText total = *findText(layOut(long_, kPhaseOn, {600, 2000}).items, "1000:00:00");
    EXPECT_LT(total.font.size, 2 * 600 / (0.48 * 10));
    EXPECT_NEAR(total.origin.x, 24, 1e-9); // the pair fills the panel less its padding
}

TEST_F(SetCountdownStageLayoutTest, SlotLineFollowsTheSlotAndTheTextsTheLanguage) {
    SetCountdownDisplayState state = showState();
    state.nextSongTitle.reset();
    EXPECT_TRUE(findText(layOut(state).items, "\u2014 end of set \u2014"));
    EXPECT_FALSE(findText(layOut(state).items, "Tight +0:20"));

    // 20 s to spare counts as tight and is yellow. An overrun of 75 s below turns to the danger
    // colour and is written as 1:15 with a true minus sign, not a hyphen.
    state.slot = SlotStatus{20, std::nullopt, std::nullopt};
    const DrawText headline = *findText(layOut(state).items, "Tight +0:20");
    EXPECT_EQ(headline.color, tokens.meterYellow());
    EXPECT_EQ(headline.font, (DrawFont{44, DrawFont::Weight::bold, DrawFont::Design::rounded}));
    state.slot = SlotStatus{-75, std::nullopt, std::nullopt};
    EXPECT_EQ(findText(layOut(state).items, "Over \u22121:15 \u2013 skip something")->color, tokens.danger());

    // The compact bar keeps the slot's wording but draws it at half the size, 22 instead of 44.
    state.content = StageContent::both;
    const SetCountdownStageLayout compact = layOut(state);
    EXPECT_EQ(findText(compact.items, "Over \u22121:15 \u2013 skip something")->font.size, 22);
    EXPECT_TRUE(findText(compact.items, "SONG"));
    EXPECT_TRUE(findText(compact.items, "SET"));

    // The same state is laid out again: texts are looked up at layout time, so a change of
    // language needs a new layout but no new state.
    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_TRUE(findText(layOut(state).items, "SKLADBA"));
    EXPECT_TRUE(findText(layOut(state).items, "P\u0159es \u22121:15 \u2013 n\u011Bco vynechte"));
    state.content = StageContent::times;
    EXPECT_TRUE(findText(layOut(state).items, "\u2014 konec setu \u2014"));
}

TEST_F(SetCountdownStageLayoutTest, TextArrangementsStackBarNoteAndReader) {
    SetCountdownDisplayState state = showState();
    state.content = StageContent::text;
    state.lyricsFontSize = 40;
    state.transpose = 3;
    state.showChords = false;
    const SetCountdownStageLayout plain = layOut(state);
    // With no note and no bar, the reader gets the whole screen.
    EXPECT_EQ(plain.readerRect, (DrawRect{0, 0, 1280, 720}));
    // The reader gets the elapsed time, 225 s, and the total, while the clocks show the time
    // remaining.
    EXPECT_EQ(plain.reader,
              (LyricsReaderContent{state.lyrics, 225, 245, 40, true, false, 3, {}, LyricsTimeSource::text}));
    EXPECT_FALSE(hasFill(plain.items, tokens.accent()));

    // A single space is enough for the note band, unlike lyrics, where blank text counts as none.
    state.songNote = " ";
    const SetCountdownStageLayout note = layOut(state);
    EXPECT_TRUE(hasFill(note.items, tokens.accent()));
    EXPECT_EQ(note.readerRect->y, 10 + 22 + 10); // the note's size is at least 22 pt

    state.songNote = "Capo 2";
    state.content = StageContent::both;
    const SetCountdownStageLayout both = layOut(state);
    const DrawText capo = *findText(both.items, "Capo 2");
    EXPECT_EQ(capo.color, tokens.textOnAccent());
    EXPECT_EQ(capo.origin.x, 24);
    // Compact bar: 12 + the 45 pt tall times (11 pt label above a 34 pt clock) + 12, a divider, the note band.
    EXPECT_EQ(both.readerRect->y, 69 + 1 + 42);
    EXPECT_EQ(findText(both.items, "Amazing Grace")->font.size, 30);
}

TEST_F(SetCountdownStageLayoutTest, CountInBannerLiesOverTheScreenWhileACountInRuns) {
    // A remainder of a thousandth of a second already counts as finished; rounded up, it would
    // otherwise show a 1.
    for (const double remaining : {0.0, 0.001, -2.0}) {
        SetCountdownDisplayState state = showState();
        state.countInRemainingSeconds = remaining;
        EXPECT_TRUE(layOut(state).overlay.empty()) << remaining;
    }
    SetCountdownDisplayState state = showState();
    // Rounded up, so 3.2 s left reads 4.
    state.countInRemainingSeconds = 3.2;
    const SetCountdownStageLayout layout = layOut(state);
    // The order is the drawing order: the capsule comes first and the text on top of it.
    ASSERT_EQ(layout.overlay.size(), 2u);
    const DrawFill capsule = std::get<DrawFill>(layout.overlay[0]);
    const DrawText banner = std::get<DrawText>(layout.overlay[1]);
    EXPECT_EQ(banner.text, "COUNT-IN 4");
    EXPECT_EQ(banner.color, tokens.textOnAccent());
    // 10 characters at 34 pt, padded 28 and 10: centred, 14 below the top.
    EXPECT_EQ(capsule, (DrawFill{{(1280 - 226) / 2.0, 14, 226, 54}, tokens.accent(), 27}));

    Loc::setLanguageForTesting(AppLanguage::czech);
    EXPECT_EQ(std::get<DrawText>(layOut(state).overlay[1]).text, "N\u00C1PO\u010CET 4");
}

} // namespace
} // namespace cadenzio
