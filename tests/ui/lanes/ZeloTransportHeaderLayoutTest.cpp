/*
 * Checks the geometry and content of the transport header without opening a window. Laid builds a
 * layout from inputs, a width and a theme, measuring text with fixed metrics so that widths are
 * exact numbers. The tests then read back the chosen size variant, the drawn texts and the buttons
 * with their rectangles, colours, symbols and tooltips. A layout is computed once in the
 * constructor, so a test that changes its inputs has to build another Laid.
 */
#include "ui/lanes/ZeloTransportHeaderLayout.hpp"

#include "ui/lanes/LaneFixtures.hpp"
#include "ui/support/FixedTextMetrics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using Control = ZeloTransportHeaderLayout::Control;

ZeloTransportHeaderInputs sampleHeader() {
    ZeloTransportHeaderInputs inputs;
    inputs.songTitle = "Sunrise";
    inputs.playlistName = "Evening";
    inputs.snapshot.sampleRate = 48000;
    inputs.snapshot.samplePosition = 48000 * 30;
    inputs.songDuration = 200;
    inputs.playlistTotalDuration = 3725;
    return inputs;
}

// The layout is built from the two members above it, and members are initialised in the order of
// their declaration. Moving layout up would hand it objects that do not exist yet. The parameter
// has been moved from by then, so the layout has to read the member inputs.
struct Laid {
    test::FixedTextMetrics metrics;
    ZeloTransportHeaderInputs inputs;
    ZeloTransportHeaderLayout layout;

    Laid(ZeloTransportHeaderInputs in, double width, AppTheme theme = AppTheme::dark)
        : inputs(std::move(in)), layout(inputs, {width, 90}, DesignTokens(theme), metrics) {}

    std::vector<std::string> texts() const {
        std::vector<std::string> result;
        for (const DrawItem& item : layout.texts())
            if (const auto* text = std::get_if<DrawText>(&item)) result.push_back(text->text);
        return result;
    }
    // The whole text must match, byte for byte. The playlist name has to be asked for in capitals,
    // as it is drawn, and a title broken over two lines is not found by its full text.
    bool shows(const std::string& text) const {
        const std::vector<std::string> all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    std::vector<Control> controls() const {
        std::vector<Control> result;
        for (const auto& button : layout.buttons()) result.push_back(button.control);
        return result;
    }
};

TEST(ZeloTransportHeaderLayoutTest, TheFirstLayoutThatFitsIsShownAndOnlyTheFullSizeOneHasTheSubtitle) {
    const Laid wide(sampleHeader(), 2000);
    const auto widths = wide.layout.idealWidths();
    // 4 + title 230 + 20 + clocks 5.4 × 28 + 20 + buttons (4 × 36 + 52 + 4 × 10) + 20 + 4
    // + 20 + box ("1:02:05" at 28 pt is 98 wide, "Playlist total" 70, plus 2 × 14) + 4.
    EXPECT_DOUBLE_EQ(widths[0], 835.2);
    // Sorted when read backwards means that no variant is wider than the one before it, which lets
    // the first that fits also be the largest that fits.
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend()));

    struct Case {
        double width;
        std::size_t variant;
    };
    // A width equal to the ideal one still fits, and 0.1 less moves on to the next variant. The
    // last variant has no such limit: it is used at 50 too, however much wider its content is.
    for (const Case& c : std::initializer_list<Case>{
             {2000, 0}, {widths[0], 0}, {widths[0] - 0.1, 1}, {widths[1], 1}, {widths[3] - 0.1, 4}, {50, 4}}) {
        const Laid laid(sampleHeader(), c.width);
        EXPECT_EQ(laid.layout.variantIndex(), c.variant) << c.width;
        EXPECT_EQ(laid.layout.variant().scale, ZeloTransportHeaderLayout::variants[c.variant].scale);
        EXPECT_EQ(laid.shows("48 kHz · Zelo multitrack"), c.variant == 0) << c.width;
        EXPECT_TRUE(laid.shows("EVENING"));
    }
    for (const ZeloTransportHeaderVariant& variant : ZeloTransportHeaderLayout::variants)
        EXPECT_FALSE(variant.showMeters);

    ZeloTransportHeaderInputs named = sampleHeader();
    named.subtitle = "44.1 kHz · Stereo";
    EXPECT_TRUE(Laid(named, 2000).shows("44.1 kHz · Stereo"));
}

TEST(ZeloTransportHeaderLayoutTest, ButtonsStandInOrderAndOnlyWhenTheirInputsAskForThem) {
    const double s = 1;
    ZeloTransportHeaderInputs inputs = sampleHeader();
    const Laid plain(inputs, 2000);
    EXPECT_EQ(plain.controls(),
              (std::vector<Control>{Control::songClock, Control::previous, Control::playPause, Control::stop,
                                    Control::fadeOut, Control::next, Control::playlistTotal}));
    // The next button follows the fade-out button directly, 10 pt apart.
    const auto* fade = plain.layout.button(Control::fadeOut);
    EXPECT_DOUBLE_EQ(plain.layout.button(Control::next)->rect.x, fade->rect.maxX() + 10 * s);
    EXPECT_DOUBLE_EQ(plain.layout.button(Control::playPause)->rect.width, 52);
    EXPECT_DOUBLE_EQ(fade->rect.width, 36);

    // The values are, in order, whether it is armed, whether it is enabled, the tooltip and the
    // action.
    inputs.stopAfterSong = TransportStopAfterSong{true, true, "Stop after “Sunrise”", [] {}};
    inputs.hasClick = true;
    // A known remaining time replaces the total's box at the end of the row with a playlist clock
    // right after the song clock, so the two controls do not appear together.
    inputs.playlistRemaining = 1000;
    const Laid full(inputs, 2000);
    EXPECT_EQ(full.controls(), (std::vector<Control>{Control::songClock, Control::playlistClock, Control::previous,
                                                     Control::playPause, Control::stop, Control::fadeOut,
                                                     Control::stopAfterSong, Control::next, Control::click}));
    EXPECT_FALSE(full.shows("Playlist total"));
    EXPECT_TRUE(full.shows("16:40.0")); // the playlist clock counts down the remaining time
}

TEST(ZeloTransportHeaderLayoutTest, ButtonsShowTheirStateInTheirColoursSymbolsAndTooltips) {
    const DesignTokens tokens(AppTheme::light);
    ZeloTransportHeaderInputs inputs = sampleHeader();
    // At position 0 the previous button has neither an earlier song nor a song under way to enable
    // it.
    inputs.snapshot.samplePosition = 0;
    inputs.isPlaying = true;
    inputs.isFadingOut = true;
    inputs.canGoNextSong = false;
    inputs.hasClick = true;
    inputs.clickEnabled = false;
    inputs.clockMode = ZeloTransportClockMode::countDown;
    inputs.stopAfterSong = TransportStopAfterSong{true, false, "Stop after this one", [] {}};
    const Laid laid(inputs, 2000, AppTheme::light);
    const auto& layout = laid.layout;

    const auto* previous = layout.button(Control::previous);
    EXPECT_FALSE(previous->enabled); // at the very start without an earlier song
    EXPECT_EQ(previous->symbol->color, tokens.textSecondary().fadedTo(0.35));
    EXPECT_EQ(previous->plate->fill, tokens.surfaceElevated());
    EXPECT_EQ(previous->plate->border, tokens.borderSubtle());
    EXPECT_EQ(previous->tooltip, "Previous song (after 2 s of playback it first returns to the start of the song)");

    const auto* play = layout.button(Control::playPause);
    EXPECT_EQ(play->symbol->name, "pause.fill");
    EXPECT_EQ(play->tooltip, "Pause");
    EXPECT_EQ(play->plate->fill, tokens.accent());
    // Half of the button's width of 52, which makes the plate a circle.
    EXPECT_EQ(play->plate->cornerRadius, 26);

    const auto* fade = layout.button(Control::fadeOut);
    EXPECT_EQ(fade->plate->fill, tokens.accent());
    EXPECT_EQ(fade->symbol->color, tokens.textOnAccent());

    // Armed and enabled are independent: a button that cannot be pressed still shows the filled
    // symbol on the danger colour. The tooltip is the text from the inputs, while the accessible
    // name is a fixed one.
    const auto* stopAfter = layout.button(Control::stopAfterSong);
    EXPECT_EQ(stopAfter->symbol->name, "stop.circle.fill");
    EXPECT_EQ(stopAfter->plate->fill, tokens.danger());
    EXPECT_FALSE(stopAfter->enabled);
    EXPECT_EQ(stopAfter->tooltip, "Stop after this one");
    EXPECT_EQ(stopAfter->accessibleName, "Stop after this song");

    EXPECT_FALSE(layout.button(Control::next)->enabled);
    EXPECT_EQ(layout.button(Control::next)->symbol->color, tokens.textSecondary().fadedTo(0.35));
    // Off is not the same as disabled. The click button keeps the full text colour on a raised
    // plate, where a disabled one such as next has its symbol faded to 0.35.
    const auto* click = layout.button(Control::click);
    EXPECT_EQ(click->plate->fill, tokens.surfaceElevated());
    EXPECT_EQ(click->symbol->color, tokens.textPrimary());
    EXPECT_EQ(click->tooltip, "Click is off for the whole show – click to turn it on");
    EXPECT_EQ(layout.button(Control::songClock)->tooltip, "Counting down");
    EXPECT_EQ(layout.button(Control::playlistTotal)->tooltip, "Open the set countdown for the stage");
}

TEST(ZeloTransportHeaderLayoutTest, TheTitleTakesTwoLinesOnlyWithoutATagLine) {
    ZeloTransportHeaderInputs inputs = sampleHeader();
    inputs.songTitle = "A very long song title that cannot stand on one line";
    const Laid twoLines(inputs, 2000);
    // Counts title lines by their bold weight. This works as long as the title is the only bold
    // text in the header, so a count-in, which is bold as well, must not be running here.
    const auto titleLines = [](const Laid& laid) {
        return std::count_if(laid.layout.texts().begin(), laid.layout.texts().end(), [](const DrawItem& item) {
            const auto* text = std::get_if<DrawText>(&item);
            return text && text->font.weight == DrawFont::Weight::bold;
        });
    };
    EXPECT_EQ(titleLines(twoLines), 2);
    inputs.songTagLine = "Artist – Title";
    const Laid oneLine(inputs, 2000);
    EXPECT_EQ(titleLines(oneLine), 1);
    EXPECT_TRUE(oneLine.shows("Artist – Title"));
}

TEST(ZeloTransportHeaderLayoutTest, FixedTextsFollowTheInterfaceLanguage) {
    const test::InterfaceLanguage czech(AppLanguage::czech);
    const Laid laid(sampleHeader(), 2000);
    EXPECT_TRUE(laid.shows("Celkový čas playlistu"));
    EXPECT_EQ(laid.layout.button(Control::next)->tooltip, "Další skladba");
    // This label has no words in it, so it reads the same in Czech.
    EXPECT_TRUE(laid.shows("/ 3:20.00"));
}

} // namespace
} // namespace cadenzio
