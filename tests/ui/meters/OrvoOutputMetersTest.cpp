/*
 * Checks a stereo output meter made of clip lamps, LED columns, letters and a shared scale. The
 * first test queries OrvoOutputMetersLayout, which pads or cuts the incoming lists to a left and a
 * right column. The second renders the widget and probes pixels through that layout and
 * LEDMeterLayout. The third runs a series of state changes on one widget and expects its repaints
 * to show no mismatch.
 */
#include "ui/meters/qt/OrvoOutputMeters.hpp"
#include "ui/meters/LEDMeterLayout.hpp"
#include "ui/meters/OrvoOutputMetersLayout.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/RepaintSteps.hpp"
#include "ui/support/ViewProbe.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

TEST(OrvoOutputMetersTest, TwoColumnsWhateverTheListsHold) {
    // A missing entry reads as level 0 without clipping, and entries past the second are dropped,
    // including their clip flags.
    const auto short_ = OrvoOutputMetersLayout::columns(100, {0.9}, {true});
    EXPECT_EQ(short_[0].level, 0.9);
    EXPECT_TRUE(short_[0].clipping);
    EXPECT_EQ(short_[1].level, 0);
    EXPECT_FALSE(short_[1].clipping);
    EXPECT_EQ(short_[0].letter, "L");
    EXPECT_EQ(short_[1].letter, "R");
    const auto long_ = OrvoOutputMetersLayout::columns(100, {0.1, 0.2, 0.3}, {false, false, true});
    EXPECT_EQ(long_[1].level, 0.2);
    EXPECT_FALSE(long_[1].clipping);
    // The scale lines up with the meters between the lamp and the letter.
    EXPECT_EQ(long_[0].meter.minY(), OrvoOutputMetersLayout::scale(100).minY());
    EXPECT_EQ(long_[0].meter.maxY(), OrvoOutputMetersLayout::scale(100).maxY());
}

TEST(OrvoOutputMetersTest, LampsMetersAndScaleInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        OrvoOutputMeters meters;
        meters.setTokens(tokens);
        // The layout takes a height but no width, so the widget gets its hinted width for the
        // probed positions to match.
        meters.resize(meters.sizeHint().width(), 100);
        meters.setLevels({0.95}, {true});
        const QColor background = opaque(tokens.transportBar());
        const QImage image = test::renderWidget(meters, background);
        test::saveRender(image, "orvo-output-meters-" + std::string(rawValue(theme)));
        const auto columns = OrvoOutputMetersLayout::columns(100, {0.95}, {true});
        auto centre = [&](const ViewRect& rect) { return image.pixelColor(int(rect.midX()), int(rect.midY())); };
        EXPECT_TRUE(colorsClose(centre(columns[0].lamp), opaque(tokens.meterRed())));
        EXPECT_TRUE(colorsClose(centre(columns[1].lamp), over(background, tokens.meterRed().fadedTo(0.15))));
        const auto left = *LEDMeterLayout::of(columns[0].meter);
        const auto right = *LEDMeterLayout::of(columns[1].meter);
        const int top = left.segmentCount() - 1;
        // With n segments the top centre lies at (n − 0.5) / n, which is above 0.95 for more than
        // 10 segments. The segment below it is reached for up to 30, so that one is probed.
        EXPECT_TRUE(colorsClose(centre(left.segment(top - 1)), opaque(tokens.meterRed()))) << "0.95 lights the red";
        // The opacities are literal numbers here, so a change to how the trough or unlit LEDs fade
        // must be repeated in this test.
        const QColor trough = over(background, tokens.meterTrough().fadedTo(0.92));
        EXPECT_TRUE(colorsClose(centre(right.segment(0)), over(trough, tokens.meterGreen().fadedTo(0.16))))
            << "a missing level shows an unlit meter";
    }
}

TEST(OrvoOutputMetersTest, LevelsLampsAndThemeRepaintWhereTheyChanged) {
    OrvoOutputMeters meters;
    meters.resize(meters.sizeHint().width(), 100);
    const auto levels = [&](std::string name, std::vector<double> values, std::vector<bool> clipping) {
        // The lists are captured by value because the action runs after this helper has returned;
        // the widget is captured by reference and must outlive the steps.
        return test::RepaintStep{std::move(name), [&meters, values, clipping] { meters.setLevels(values, clipping); }};
    };
    // The order matters, since the widget keeps its state between steps. The third channel repeats
    // the left and right values before it, and the shorter lists must clear what earlier steps
    // lit.
    const std::vector<test::RepaintStep> steps = {
        levels("music", {0.5, 0.45}, {false, false}),
        levels("louder", {0.8, 0.7}, {false, false}),
        levels("the left clips", {0.99, 0.7}, {true, false}),
        levels("a third channel changes nothing", {0.99, 0.7, 0.2}, {true, false, true}),
        levels("one channel", {0.3}, {false}),
        levels("silence", {}, {}),
        {"light theme", [&] { meters.setTokens(DesignTokens(AppTheme::light)); }},
    };
    EXPECT_THAT(
        test::repaintMismatches(meters, opaque(DesignTokens().transportBar()), "orvo-output-meters-repaints", steps),
        testing::IsEmpty());
}

} // namespace
} // namespace cadenzio
