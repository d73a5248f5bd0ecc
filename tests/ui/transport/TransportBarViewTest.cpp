/*
 * Checks the transport bar: the clock text worked out from a sample position and a rate, the row
 * of buttons with their closures, and the painted result in both themes. The bar keeps no
 * transport state, so a press calls the button's closure whatever was pressed before. Frames come
 * from the layout object, which the picture test uses to find the pixels it reads.
 */
#include "ui/transport/qt/TransportBarView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/transport/TransportStripLayout.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

TransportSnapshot at(std::int64_t position, double rate) {
    TransportSnapshot snapshot;
    snapshot.samplePosition = position;
    snapshot.sampleRate = rate;
    return snapshot;
}

TEST(TransportBarLayoutTest, ClockShowsMinutesSecondsAndCutThousandths) {
    // The time is position / rate: 178824000 / 48000 = 3725.5 s, so 62 min 5.5 s, with no hours
    // and at least two digits for the minutes. 3026400 / 48000 is 63.05, which a double holds
    // slightly below, so cutting gives 049. A rate below 1 or not a number counts as 1, so 48000
    // samples at rate 0 read 800 minutes. The largest position must leave exactly 7 s, which
    // rounding it to a double would turn into 8.
    const struct {
        std::int64_t position;
        double rate;
        const char* text;
    } cases[] = {
        {0, 48000, "00:00.000"},
        {2880000, 48000, "01:00.000"},
        {178824000, 48000, "62:05.500"},
        {3026400, 48000, "01:03.049"},
        {48000, 0, "800:00.000"},
        {90, 1, "01:30.000"},
        {90, -44100, "01:30.000"},
        {90, std::numeric_limits<double>::quiet_NaN(), "01:30.000"},
        {std::numeric_limits<std::int64_t>::max(), 0.5, "153722867280912930:07.000"},
    };
    for (const auto& c : cases) EXPECT_EQ(TransportBarLayout::clockText(at(c.position, c.rate)), c.text) << c.text;
    EXPECT_EQ(TransportStripLayout::totalHeight, 124);
}

TEST(TransportBarViewTest, EveryButtonCallsItsOwnClosureOncePerPress) {
    std::vector<std::string> calls;
    // The closure copies the name pointer, because the parameter is gone by the time it runs, and
    // refers to the one shared list so that the order of calls is kept.
    const auto record = [&](const char* name) { return [&calls, name] { calls.emplace_back(name); }; };
    TransportBarView bar(at(0, 48000),
                         {record("play"), record("pause"), record("stop"), record("cue next"), record("panic")});
    bar.resize(640, 60);
    bar.show();
    for (const auto& button : TransportBarLayout::buttons) QTest::mouseClick(bar.button(button.action), Qt::LeftButton);
    EXPECT_EQ(calls, (std::vector<std::string>{"play", "pause", "stop", "cue next", "panic"}));
    // The bar knows no state: Pause while stopped and Play twice still call.
    QTest::mouseClick(bar.button(TransportBarLayout::Action::play), Qt::LeftButton);
    QTest::mouseClick(bar.button(TransportBarLayout::Action::play), Qt::LeftButton);
    // Five first presses and two more of Play.
    EXPECT_EQ(calls.size(), 7u);
    const std::vector<std::string> titles{"Play", "Pause", "Stop", "Cue Next", "Panic"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const DrawListButton* button = bar.button(TransportBarLayout::buttons[i].action);
        EXPECT_EQ(button->toolTip().toStdString(), titles[i]);
        EXPECT_EQ(button->accessibleName().toStdString(), titles[i]);
        EXPECT_TRUE(button->isEnabled());
    }
    // The language is global, so it is set before the second bar is built and put back at the end;
    // otherwise later tests in this process would see Czech titles. L("Pause") is read while Czech
    // is still set.
    Loc::setLanguageForTesting(AppLanguage::czech);
    TransportBarView czech(at(0, 48000), {});
    EXPECT_EQ(czech.button(TransportBarLayout::Action::pause)->toolTip().toStdString(), L("Pause"));
    Loc::setLanguageForTesting(AppLanguage::english);
}

TEST(TransportBarViewTest, RendersTintedCirclesAndTheClockInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        TransportBarView bar(at(178824000, 48000), {});
        bar.setTokens(tokens);
        bar.resize(520, 60);
        const QColor background = opaque(tokens.transportBar());
        const QImage image = test::renderWidget(bar, background);
        test::saveRender(image, "transport-bar-" + std::string(rawValue(theme)));
        const TransportBarLayout& layout = bar.layout();
        const QColor panel = opaque(tokens.surfaceElevated());
        EXPECT_TRUE(colorsClose(image.pixelColor(200, 4), panel)) << "the panel";
        EXPECT_TRUE(colorsClose(image.pixelColor(0, 0), background, 6)) << "its rounded corner";
        // A circle's rim (outside the symbol) in its tint; the symbol in the full colour.
        const DrawRect play = layout.buttonFrame(0);
        // This point, 18 in from the frame's left and 3 below its top, lies in the circle but
        // above the symbol. The tint is translucent, so the expected colour is the tint laid over
        // the panel.
        EXPECT_TRUE(colorsClose(image.pixelColor(int(play.x + 18), int(play.y + 3)),
                                over(panel, tokens.accent().fadedTo(0.18))));
        EXPECT_TRUE(colorsClose(image.pixelColor(int(play.x + 16), int(play.y + 18)), opaque(tokens.accent()), 6));
        const DrawRect panic = layout.buttonFrame(4);
        // Panic ends 12 before the right edge of the 520 wide bar, at 508.
        EXPECT_EQ(panic.maxX(), 520 - 12);
        EXPECT_TRUE(colorsClose(image.pixelColor(int(panic.x + 18), int(panic.y + 3)),
                                over(panel, tokens.danger().fadedTo(0.2))));
        EXPECT_TRUE(colorsClose(image.pixelColor(int(panic.x + 12), int(panic.y + 18)), opaque(tokens.danger()), 6));
        EXPECT_EQ(layout.buttonFrame(1).x - layout.buttonFrame(0).maxX(), 12);
        // The clock right before Panic, in the secondary text colour.
        EXPECT_EQ(layout.clock().maxX(), panic.x - 12);
        const DrawRect clock = layout.clock();
        // Which pixels the digits cover depends on the font, so the clock's whole frame is
        // searched for the text colour.
        EXPECT_TRUE(test::regionHolds(image, QRect(int(clock.x), int(clock.y), int(clock.width), int(clock.height)),
                                      over(panel, tokens.textSecondary()), 24));
    }
}

} // namespace
} // namespace cadenzio
