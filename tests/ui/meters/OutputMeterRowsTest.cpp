/*
 * Covers three ways of showing several output channels: a compact strip, a bar with optional
 * controls, and a view with captions. For each, a layout class turns sizes, levels and flags into
 * rectangles, and the tests check those numbers directly. The rendering tests then build a layout
 * matching the widget's state and use it to find the pixels to probe. Lists shorter than the
 * channel count are valid input throughout, with defaults filling the rest.
 */
#include "ui/meters/CompactOutputMeterStripLayout.hpp"
#include "ui/meters/LEDMeterLayout.hpp"
#include "ui/meters/OutputMeterViewLayout.hpp"
#include "ui/meters/OutputMetersBarLayout.hpp"
#include "ui/meters/qt/CompactOutputMeterStripView.hpp"
#include "ui/meters/qt/OutputMeterView.hpp"
#include "ui/meters/qt/OutputMetersBarView.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(CompactOutputMeterStripTest, ColumnsStandOnOneLineUnderTheirNumbersAndDots) {
    // Without channels the width is the 34 pt before the first column plus 2 pt at the end.
    const CompactOutputMeterStripLayout empty({}, {}, 11);
    EXPECT_TRUE(empty.columns().empty());
    EXPECT_EQ(empty.width(), 36) << "the scale alone";
    EXPECT_EQ(CompactOutputMeterStripLayout::height, 60);

    // The levels cover an ordinary value, one above the range, one below it and NaN; the last two
    // both become 0. The flag list is shorter on purpose.
    const CompactOutputMeterStripLayout strip({0.5, 1.7, -0.2, nan}, {true, false}, 11);
    ASSERT_EQ(strip.columns().size(), 4u);
    const auto& first = strip.columns()[0];
    EXPECT_EQ(first.number, "1");
    EXPECT_EQ(strip.columns()[3].number, "4");
    EXPECT_TRUE(first.clipping);
    EXPECT_FALSE(strip.columns()[2].clipping) << "no flag for the third channel";
    EXPECT_EQ(strip.columns()[1].level, 1);
    EXPECT_EQ(strip.columns()[2].level, 0);
    EXPECT_EQ(strip.columns()[3].level, 0);
    // Content 56 pt high, centred in 60: every meter ends 2 pt above the bottom.
    EXPECT_EQ(first.meter, (ViewRect{35, 26, 11, 32}));
    EXPECT_EQ(strip.scale(), (ViewRect{0, 26, 28, 32}));
    // Dot and ring share the centre (40.5, 21), which is also the middle of the 11 pt meter
    // starting at x = 35.
    EXPECT_EQ(first.dot, (ViewRect{37.5, 18, 6, 6}));
    EXPECT_EQ(first.ring, (ViewRect{36, 16.5, 9, 9}));
    // Columns repeat every 17 pt: 13 pt of column and 4 pt of space.
    EXPECT_EQ(strip.columns()[1].meter.x, 35 + 17);
    // That is 34 + 52 + 12 + 2 = 100; there are only three spaces between four columns.
    EXPECT_EQ(strip.width(), 34 + 4 * 13 + 3 * 4 + 2);
}

TEST(CompactOutputMeterStripTest, RendersDotsAndMetersInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        CompactOutputMeterStripView strip;
        strip.setTokens(tokens);
        strip.setChannels({1.7, -0.2, 0.6}, {true});
        strip.resize(strip.sizeHint());
        const QColor background = opaque(tokens.transportBar());
        const QImage image = test::renderWidget(strip, background);
        test::saveRender(image, "compact-meter-strip-" + std::string(rawValue(theme)));
        ASSERT_EQ(image.height(), 60);
        const CompactOutputMeterStripLayout layout({1.7, -0.2, 0.6}, {true}, 11);
        auto at = [&](ViewPoint point) { return image.pixelColor(int(point.x), int(point.y)); };
        const auto& columns = layout.columns();
        EXPECT_TRUE(colorsClose(at(columns[0].dot.centre()), opaque(tokens.meterRed())));
        // Half a point inside the ring's right edge lies on its stroke. The curve covers that
        // pixel only partly, hence the tolerance of 40, while the same spot on the second column
        // must match the background exactly.
        EXPECT_TRUE(colorsClose(at({columns[0].ring.maxX() - 0.5, columns[0].ring.midY()}),
                                over(background, tokens.meterRed().fadedTo(0.6)), 40))
            << "the ring around a clipping channel's dot";
        EXPECT_TRUE(colorsClose(at(columns[1].dot.centre()), over(background, tokens.textSecondary().fadedTo(0.2))));
        EXPECT_EQ(at({columns[1].ring.maxX() - 0.5, columns[1].ring.midY()}), background) << "no ring";
        const auto full = *LEDMeterLayout::of(columns[0].meter);
        const auto silent = *LEDMeterLayout::of(columns[1].meter);
        const int top = full.segmentCount() - 1;
        EXPECT_TRUE(colorsClose(at(full.segment(top).centre()), opaque(tokens.meterRed()))) << "1.7 fills the meter";
        const QColor trough = over(background, tokens.meterTrough().fadedTo(0.92));
        EXPECT_TRUE(colorsClose(at(silent.segment(0).centre()), over(trough, tokens.meterGreen().fadedTo(0.16))));
    }
}

TEST(OutputMetersBarTest, ChannelWidthsAndNumbering) {
    struct Case {
        double available;
        int channels;
        double width, total;
    };
    // The width is (available − 2 × (channels − 1)) / channels, held between 3 and 14. For 46 and
    // 4 channels that is 40 / 4 = 10. For 200 and 64 it would be about 1.2, so 3 applies and the
    // total of 318 exceeds the space available. No channels count as one, and a NaN width falls
    // back to the minimum.
    for (const Case& c : {Case{300, 2, 14, 30}, Case{200, 64, 3, 318}, Case{300, 0, 14, 14}, Case{nan, 8, 3, 38},
                          Case{100, 4, 14, 62}, Case{46, 4, 10, 46}}) {
        const OutputMetersBarLayout layout(c.available, 34, c.channels);
        EXPECT_EQ(layout.channelWidth(), c.width) << c.available << " / " << c.channels;
        EXPECT_EQ(layout.metersWidth(), c.total) << c.available << " / " << c.channels;
    }
    const OutputMetersBarLayout narrow(200, 34, 64);
    int numbered = 0;
    for (int i = 0; i < 64; ++i) numbered += narrow.showsNumber(i);
    // Narrow channels are numbered at every eighth index, 0, 8 and so on up to 56.
    EXPECT_EQ(numbered, 8);
    EXPECT_TRUE(narrow.showsNumber(56));
    EXPECT_FALSE(narrow.showsNumber(57));
    const OutputMetersBarLayout wide(46, 34, 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(wide.showsNumber(i)) << "every channel from a width of 10";
    // In the 34 pt bar each meter is 23 pt high: 9 segments with 0.5 pt gaps.
    EXPECT_EQ(wide.meter(1), (ViewRect{12, 11, 10, 23}));
    const auto meter = *LEDMeterLayout::of(wide.meter(1));
    EXPECT_EQ(meter.segmentCount(), 9);
    EXPECT_DOUBLE_EQ(meter.step(), 23.0 / 9);
    EXPECT_EQ(meter.gap(), 0.5);
    EXPECT_EQ(wide.clipMark(1), (ViewRect{12, 11, 10, 2}));
    // The centre is half of the 14 pt channel, and 11 + 23 / 2 = 22.5 down the meter's height.
    EXPECT_EQ(OutputMetersBarLayout(300, 34, 0).reliefCentre(), (ViewPoint{7, 22.5})) << "centred on one channel";
}

TEST(OutputMetersBarTest, KnobAndIndicatorOnlyWhenAsked) {
    OutputMetersBarView bar([](double) {}, [] {});
    bar.resize(600, 34);
    OutputMetersBarView::Values values;
    values.levels = {0.5, 0.5};
    // Trim is enabled and statistics are present, yet neither control may appear: the knob depends
    // on a trim value and the indicator on showsPerformance. The second round disables trim and
    // still expects the knob.
    values.isTrimEnabled = true;
    values.performance.stats = PerformanceStats{};
    bar.setValues(values);
    EXPECT_EQ(bar.trimKnob(), nullptr) << "no trim value";
    EXPECT_EQ(bar.performanceIndicator(), nullptr) << "not asked for, whatever the statistics";
    values.trimDecibels = -3;
    values.isTrimEnabled = false;
    values.showsPerformance = true;
    bar.setValues(values);
    // Both pointers are asserted because the geometry checks below dereference them.
    ASSERT_NE(bar.trimKnob(), nullptr);
    ASSERT_NE(bar.performanceIndicator(), nullptr);
    // Right to left: the knob at the margin, the indicator 8 pt before it, the meter area up to 8 pt before that.
    EXPECT_EQ(bar.trimKnob()->geometry().right() + 1, 600 - 12);
    EXPECT_EQ(bar.performanceIndicator()->geometry().right() + 1 + 8, bar.trimKnob()->geometry().left());
    // This right() needs no added 1; the half point allows for rounding to whole pixels in the
    // indicator's geometry.
    EXPECT_NEAR(bar.meterArea().right() + 8, bar.performanceIndicator()->geometry().left(), 0.5);
}

TEST(OutputMetersBarTest, RendersMetersClipMarksNumbersAndTheOfflineRelief) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        OutputMetersBarView bar([](double) {}, [] {});
        bar.setTokens(tokens);
        bar.resize(420, 34);
        OutputMetersBarView::Values values;
        // Fifteen channels stay silent and the first is full, so its clip mark can be compared
        // with an unclipped neighbour.
        values.levels = std::vector<double>(16, 0.0);
        values.levels[0] = 1;
        values.clipping = {true};
        values.trimDecibels = 1.5;
        bar.setValues(values);
        const QImage online = test::renderWidget(bar, Qt::black);
        // Only the offline flag changes between the two images, so any differing pixel belongs to
        // the relief.
        values.isOffline = true;
        bar.setValues(values);
        const QImage offline = test::renderWidget(bar, Qt::black);
        test::saveRender(offline, "output-meters-bar-offline-" + std::string(rawValue(theme)));
        // Both 16-channel images are taken before the values are reused for 64 channels, and this
        // third picture is saved without pixel checks.
        values.levels.assign(64, 0.8);
        values.isOffline = false;
        bar.setValues(values);
        test::saveRender(test::renderWidget(bar, Qt::black), "output-meters-bar-64-" + std::string(rawValue(theme)));

        // The area is read after the switch to 64 channels but serves the 16-channel images, so it
        // must not depend on the channel count.
        const QPointF origin = bar.meterArea().topLeft();
        const OutputMetersBarLayout layout(bar.meterArea().width(), 34, 16);
        const ViewRect first = layout.meter(0);
        // Layout coordinates start at the meter area, so its origin is added to reach image
        // pixels.
        auto at = [&](const QImage& image, double x, double y) {
            return image.pixelColor(int(origin.x() + x), int(origin.y() + y));
        };
        const QColor bar_ = opaque(tokens.transportBar());
        EXPECT_TRUE(colorsClose(at(online, first.midX(), first.minY() + 1), opaque(tokens.meterRed())))
            << "the clip mark along the meter's top";
        const ViewRect second = layout.meter(1);
        EXPECT_FALSE(colorsClose(at(online, second.midX(), second.minY() + 1), opaque(tokens.meterRed()), 30));
        int numberPixels = 0;
        // Numbers sit above the meters, which begin at y = 11, so these rows contain no LED
        // colours.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x) numberPixels += at(online, x, y) != bar_;
        EXPECT_GT(numberPixels, 3) << "channel 1 is numbered";
        int reliefPixels = 0;
        for (int y = 11; y < 34; ++y)
            for (int x = 0; x < int(bar.meterArea().width()); ++x)
                reliefPixels += at(online, x, y) != at(offline, x, y);
        EXPECT_GT(reliefPixels, 100) << "the lettering lies over the meters";
    }
}

TEST(OutputMeterViewTest, ColumnsShareTheWidthAndFallBackToNumbers) {
    const auto columns = OutputMeterViewLayout::columns(300, {0.2, 0.5, 0.9}, {"L", "R"}, 13);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].caption, "L");
    EXPECT_EQ(columns[1].caption, "R");
    EXPECT_EQ(columns[2].caption, "3");
    // Margins of 12 pt and two 6 pt spaces leave 300 − 24 − 12 = 264, or 88 per column.
    // Vertically, 12 + 103 + 4 + 13 + 12 adds up to the height of 144.
    EXPECT_EQ(columns[0].meter, (ViewRect{12, 12, 88, 103}));
    EXPECT_EQ(columns[2].meter.x, 12 + 2 * 94);
    EXPECT_EQ(columns[1].captionFrame.y, 12 + 103 + 4);

    const DesignTokens tokens(AppTheme::light);
    OutputMeterView view;
    view.setTokens(tokens);
    view.setChannels({0.2, 0.5, 0.9}, {"L", "R"});
    view.resize(300, 144);
    const QImage image = test::renderWidget(view, Qt::black);
    test::saveRender(image, "output-meter-view-light");
    EXPECT_TRUE(colorsClose(image.pixelColor(5, 70), opaque(tokens.surface())));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black)) << "the rounded corner";
    // The layout is computed again with the real caption font height, because the 13 used above
    // need not match the font on the machine.
    const auto drawn = OutputMeterViewLayout::columns(300, {0.2, 0.5, 0.9}, {"L", "R"},
                                                      QFontMetricsF(viewFont(TextStyle::caption2)).height());
    const auto meter = *LEDMeterLayout::of(drawn[2].meter);
    // About 80 % up lies inside the yellow zone and below the level of 0.9. With 34 segments this
    // picks index 27, whose centre is at 27.5 / 34, about 0.81.
    const ViewPoint lit = meter.segment(meter.segmentCount() * 8 / 10).centre();
    EXPECT_TRUE(colorsClose(image.pixelColor(int(lit.x), int(lit.y)), opaque(tokens.meterYellow())));
}

} // namespace
} // namespace cadenzio
