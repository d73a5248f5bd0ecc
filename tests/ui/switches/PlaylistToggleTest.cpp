/*
 * Checks the playlist's mode and loop switches, first as plain row descriptions and then as
 * widgets. The row tests compare captions, choices and tooltips in English and Czech. The widget
 * tests click and press keys, and show that a view only asks its owner for a new value and changes
 * once the owner passes it back. The last test renders both views in every theme and probes pixels
 * for the switch's state.
 */
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/switches/PlaylistToggleRow.hpp"
#include "ui/switches/qt/PlaylistToggleRowView.hpp"

#include "core/localization/Localization.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;

/// Runs with the interface in Czech and puts English back.
struct CzechInterface {
    // The destructor also runs when the test ends early, so later tests still find English in
    // force.
    CzechInterface() { Loc::setLanguageForTesting(AppLanguage::czech); }
    ~CzechInterface() { Loc::setLanguageForTesting(AppLanguage::english); }
};

TEST(PlaylistToggleTest, TheChoiceInForceIsEmphasised) {
    // False is the off choice, Single, so that side is emphasised and Full is not.
    const auto single = PlaylistToggleRow::mode(false);
    EXPECT_EQ(single.caption, "Mode");
    EXPECT_EQ(single.offChoice, (PlaylistToggleChoice{"Single", true}));
    EXPECT_EQ(single.onChoice, (PlaylistToggleChoice{"Full", false}));
    EXPECT_EQ(single.tooltip, "Playlist mode");
    EXPECT_TRUE(PlaylistToggleRow::mode(true).onChoice.isEmphasised);

    // The first argument is the value and the second says whether the switch can be used. Here the
    // loop is on but disabled: the on side stays emphasised and the tooltip gives the reason.
    const auto looping = PlaylistToggleRow::loop(true, false);
    EXPECT_EQ(looping.offChoice, (PlaylistToggleChoice{"Normal", false}));
    EXPECT_EQ(looping.onChoice, (PlaylistToggleChoice{"\u221E", true})) << "the labels follow the value when disabled";
    EXPECT_FALSE(looping.isSwitchEnabled);
    EXPECT_EQ(looping.tooltip, "The loop works only in the Full mode");
    // The tooltip follows the second argument: once the switch is enabled it explains the loop,
    // even though the loop is off.
    EXPECT_EQ(PlaylistToggleRow::loop(false, true).tooltip,
              "Loop: after the last song the playlist starts again from the first one");
}

TEST(PlaylistToggleTest, CzechTextsComeFromTheTableAndTheSymbolStays) {
    // Declared ahead of the rows so that they are made while Czech is in force.
    CzechInterface czech;
    const auto mode = PlaylistToggleRow::mode(false);
    const auto loop = PlaylistToggleRow::loop(false, true);
    // Checks first that the table has the text. Without that, a missing entry that came back in
    // English on both sides would compare as equal.
    auto czechOf = [](const char* english) {
        EXPECT_TRUE(Loc::hasCzechTranslation(english)) << english;
        return Loc::translate(english, AppLanguage::czech);
    };
    EXPECT_EQ(mode.caption, czechOf("Mode"));
    EXPECT_EQ(mode.tooltip, czechOf("Playlist mode"));
    EXPECT_EQ(mode.offChoice.text, czechOf("Single"));
    EXPECT_EQ(loop.caption, czechOf("Playlist"));
    EXPECT_EQ(loop.offChoice.text, czechOf("Normal"));
    EXPECT_EQ(loop.onChoiceAccessibilityLabel, czechOf("Loop"));
    EXPECT_EQ(loop.tooltip, czechOf("Loop: after the last song the playlist starts again from the first one"));
    // The disabled loop has a tooltip of its own, which needs its own entry in the table.
    EXPECT_EQ(PlaylistToggleRow::loop(false, false).tooltip, czechOf("The loop works only in the Full mode"));
    EXPECT_EQ(loop.onChoice.text, "\u221E");
}

TEST(PlaylistToggleTest, ClickingTheSwitchAsksForTheOtherValue) {
    // Empty means the view has not asked for anything, which differs from asking for false.
    std::optional<bool> asked;
    PlaylistModeToggleView mode(false, [&](bool full) { asked = full; });
    mode.resize(mode.sizeHint());
    mode.show();
    QTest::mouseClick(mode.toggleSwitch(), Qt::LeftButton);
    EXPECT_EQ(asked, true);
    EXPECT_FALSE(mode.toggleSwitch()->isOn()) << "the view shows the value its owner passes back";
    // The owner's answer updates both the switch and the emphasis in the row.
    mode.setFullMode(true);
    EXPECT_TRUE(mode.toggleSwitch()->isOn());
    EXPECT_TRUE(mode.row().onChoice.isEmphasised);

    // Clears the answer from the mode switch, so that a value seen below can only come from the
    // loop switch.
    asked.reset();
    PlaylistLoopToggleView loop(true, false, [&](bool looping) { asked = looping; });
    loop.resize(loop.sizeHint());
    loop.show();
    QTest::mouseClick(loop.toggleSwitch(), Qt::LeftButton);
    QTest::keyClick(loop.toggleSwitch(), Qt::Key_Space);
    // This tests that the optional is empty: neither the click nor the key reached the callback.
    EXPECT_FALSE(asked) << "the loop switch is disabled outside Full mode";
    EXPECT_EQ(loop.toolTip().toStdString(), "The loop works only in the Full mode");
    // The value stays true and only the enabling changes, so the same key now asks for the
    // opposite, false.
    loop.setLooping(true, true);
    QTest::keyClick(loop.toggleSwitch(), Qt::Key_Space);
    EXPECT_EQ(asked, false);
}

TEST(PlaylistToggleTest, RendersTheSwitchStateInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        // The background must be opaque because the probes compare alpha as well.
        const QColor background = opaque(tokens.transportBar());
        PlaylistModeToggleView mode(true, [](bool) {});
        mode.setTokens(tokens);
        mode.resize(mode.sizeHint());
        // On but disabled, so the track would show the full accent if it were not dimmed.
        PlaylistLoopToggleView loop(true, false, [](bool) {});
        loop.setTokens(tokens);
        loop.resize(loop.sizeHint());
        const QImage modeImage = test::renderWidget(mode, background);
        const QImage loopImage = test::renderWidget(loop, background);
        test::saveRender(modeImage, "mode-toggle-full-" + std::string(rawValue(theme)));
        test::saveRender(loopImage, "loop-toggle-disabled-" + std::string(rawValue(theme)));
        // The "on" switch's track shows the accent between its knob and its left end.
        const QRect track = mode.toggleSwitch()->geometry();
        // 5 pixels in from the left end is clear of the knob, which stands at the right when the
        // switch is on.
        EXPECT_TRUE(
            colorsClose(modeImage.pixelColor(track.left() + 5, track.center().y()), opaque(tokens.accent()), 6));
        // The disabled switch is drawn at half strength; the emphasised infinity sign is not dimmed.
        const QRect loopTrack = loop.toggleSwitch()->geometry();
        // The same spot as in the mode view, so the dimming is what makes the colour differ.
        EXPECT_FALSE(colorsClose(loopImage.pixelColor(loopTrack.left() + 5, loopTrack.center().y()),
                                 opaque(tokens.accent()), 6));
        // Counts pixels near the primary text colour, starting 8 pixels past the switch's right
        // edge so that the switch itself adds none. The tolerance of 30 lets in slightly blended
        // edges of the thin sign, and more than 3 hits are needed so that a few stray pixels do
        // not pass.
        int strongPixels = 0;
        for (int y = 0; y < loopImage.height(); ++y)
            for (int x = loopTrack.right() + 8; x < loopImage.width(); ++x)
                strongPixels += colorsClose(loopImage.pixelColor(x, y), opaque(tokens.textPrimary()), 30);
        EXPECT_GT(strongPixels, 3) << "the infinity sign is drawn in the primary text colour";
    }
}

} // namespace
} // namespace cadenzio
