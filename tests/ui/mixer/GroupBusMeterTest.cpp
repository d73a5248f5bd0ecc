/*
 * Checks the level meter of a group bus as a layout and as a widget. GroupBusMeterLayout::make
 * takes the channel arrangement, both levels and clip flags, the size and a request for ticks, and
 * produces one column for mono or two for stereo. The layout tests read bar sizes, travel, labels
 * and spoken values from those columns. The widget test takes the layout back from the view, so
 * its pixel probes use the geometry the view itself reports.
 */
#include "ui/mixer/GroupBusMeterLayout.hpp"
#include "ui/mixer/qt/GroupBusMeterView.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/meters/LEDMeterLayout.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

GroupBusMeterLayout stereo(double width, double height, bool ticks) {
    // Both channels sit at half level without clipping, as the callers look only at geometry and
    // labels.
    return GroupBusMeterLayout::make(GroupOutputLayout::stereo, 0.5, 0.5, false, false, width, height, ticks);
}

TEST(GroupBusMeterLayoutTest, StereoBarsShareTheWidthLessTheTickColumn) {
    // The expected widths fit (width − 4) / 2, with 6 pt taken off first when ticks show: 30 gives
    // 13 or 10. A width of 14 would give 5 or 2, and both are held at 6. Ticks also need a height
    // of 48, so at 47 the request is ignored and the bars regain their full width.
    const struct {
        double width;
        double height;
        bool ticks;
        double barWidth;
        bool showsTicks;
    } cases[] = {
        {30, 62, false, 13, false}, {30, 62, true, 10, true},  {14, 62, false, 6, false},
        {14, 62, true, 6, true},    {30, 47, true, 13, false}, {30, 48, true, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.ticks ? " with ticks" : ""));
        const GroupBusMeterLayout meter = stereo(c.width, c.height, c.ticks);
        ASSERT_EQ(meter.columnCount(), 2);
        EXPECT_EQ(meter.column(0).bar.width, c.barWidth);
        EXPECT_EQ(meter.column(1).bar.width, c.barWidth);
        EXPECT_EQ(meter.ticks().has_value(), c.showsTicks);
        // The 16 pt beyond the bar height hold the clip dot above it and the channel mark below.
        EXPECT_EQ(meter.frame().height, c.height + 16);
        // The columns stand on the frame's bottom, the clip dots cut by 2 pt at its top.
        EXPECT_EQ(meter.column(0).markFrame.maxY(), c.height + 16);
        EXPECT_EQ(meter.column(0).clipDot.y, -2);
        EXPECT_EQ(meter.column(0).bar.height, c.height);
        EXPECT_EQ(meter.column(1).bar.x - meter.column(0).bar.maxX(), 2);
    }
    const GroupBusMeterLayout ticked = stereo(30, 62, true);
    EXPECT_EQ(ticked.ticks()->width, 4);
    EXPECT_EQ(ticked.ticks()->maxY(), 78) << "the tick column stands on the row's bottom edge too";
    // The 4 pt of ticks and these 2 pt make up the 6 pt that the bars give up.
    EXPECT_EQ(ticked.column(0).bar.x - ticked.ticks()->maxX(), 2);
}

TEST(GroupBusMeterLayoutTest, MonoShowsTheLouderChannelAndEitherClip) {
    // The louder level is clamped to 0 ... 1, and a clip on either side is enough. NaN does not
    // act the same on both sides: on the left it gives 0 even beside 0.5, on the right it leaves
    // the left level of 0.4 in place.
    const struct {
        double left, right;
        bool leftClip, rightClip;
        double travel;
        bool clipping;
    } cases[] = {
        {0.3, 0.7, false, false, 0.7, false}, {0.7, 0.3, false, true, 0.7, true}, {nan, 0.5, true, false, 0, true},
        {0.4, nan, false, false, 0.4, false}, {-0.5, -1, false, false, 0, false}, {1.7, 0.2, false, false, 1, false},
    };
    for (const auto& c : cases) {
        const GroupBusMeterLayout meter =
            GroupBusMeterLayout::make(GroupOutputLayout::mono, c.left, c.right, c.leftClip, c.rightClip, 40, 52, false);
        ASSERT_EQ(meter.columnCount(), 1);
        EXPECT_EQ(meter.column(0).travel, c.travel) << c.left << " / " << c.right;
        EXPECT_EQ(meter.column(0).isClipping, c.clipping);
        EXPECT_EQ(meter.column(0).bar.width, 40);
        EXPECT_TRUE(meter.column(0).channelMark.empty());
        EXPECT_EQ(meter.column(0).label, "Group level");
    }
    // With ticks the mono column keeps the whole width: the row is 6 pt wider than the frame, centred.
    const GroupBusMeterLayout ticked =
        GroupBusMeterLayout::make(GroupOutputLayout::mono, 0, 0, false, false, 40, 52, true);
    // The row is 4 + 2 + 40 = 46 pt wide in a 40 pt frame, so it reaches 3 pt past both edges,
    // from −3 to 43.
    EXPECT_EQ(ticked.ticks()->x, -3);
    EXPECT_EQ(ticked.column(0).bar.maxX(), 43);
}

TEST(GroupBusMeterLayoutTest, AccessibilityValueIsTheLevelOfTheClampedTravel) {
    // Only the left level varies, and the text is read from the left column.
    const auto value = [](double travel) {
        return GroupBusMeterLayout::make(GroupOutputLayout::stereo, travel, 0, false, false, 30, 62, false)
            .column(0)
            .accessibilityValue();
    };
    // Travel below 0 and NaN both end at the bottom of the scale, −60 dB. The 0.45 case checks a
    // point between the ends, where the scale reads −18 dB.
    EXPECT_EQ(value(-0.5), "-60.0 dBFS");
    EXPECT_EQ(value(1.7), "0.0 dBFS");
    EXPECT_EQ(value(0.45), "-18.0 dBFS");
    EXPECT_EQ(value(nan), "-60.0 dBFS");
    const GroupBusMeterLayout meter = stereo(30, 62, false);
    EXPECT_EQ(meter.column(0).label, "Group L");
    EXPECT_EQ(meter.column(1).label, "Group R");
    EXPECT_EQ(meter.column(0).channelMark, "L");
    EXPECT_EQ(meter.column(1).channelMark, "R");
}

TEST(GroupBusMeterViewTest, DrawsLitSegmentsClipDotsAndLettersInBothThemes) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        // Full and clipping on the left, silent on the right, so one image shows the lit and unlit
        // state of LEDs and clip dots.
        GroupBusMeterView view({GroupOutputLayout::stereo, 1.0, 0.0, true, false, 40, 62, true});
        view.setTokens(tokens);
        view.resize(view.sizeHint());
        const QColor background = opaque(tokens.surfaceElevated());
        const QImage image = test::renderWidget(view, background);
        // Only the saved picture is enlarged; the probes below read the image at its original
        // size.
        test::saveRender(image.scaled(image.size() * 4), "group-bus-meter-" + std::string(rawValue(theme)));
        const GroupBusMeterLayout& meter = view.meter();
        const auto pixel = [&](double x, double y) { return image.pixelColor(int(x), int(y)); };
        const GroupBusMeterColumn& left = meter.column(0);
        const GroupBusMeterColumn& right = meter.column(1);
        // Left full: its top segment lit red, bottom segment lit green; right empty: unlit green at the bottom.
        const auto leds = LEDMeterLayout::of({left.bar.x, left.bar.y, left.bar.width, left.bar.height});
        const ViewRect top = leds->segment(leds->segmentCount() - 1);
        const ViewRect bottom = leds->segment(0);
        const QColor trough = over(background, tokens.meterTrough().fadedTo(LEDMeterLayout::troughOpacity));
        EXPECT_TRUE(colorsClose(pixel(top.midX(), top.midY()), opaque(tokens.meterRed())));
        EXPECT_TRUE(colorsClose(pixel(bottom.midX(), bottom.midY()), opaque(tokens.meterGreen())));
        // Both bars have the same size, so shifting by the distance between them lands on the
        // right bar's lowest segment without a second LED layout.
        EXPECT_TRUE(colorsClose(pixel(bottom.midX() + right.bar.x - left.bar.x, bottom.midY()),
                                over(trough, tokens.meterGreen().fadedTo(LEDMeterLayout::unlitOpacity)), 4));
        // Clip dots: the clipping left one red, the right one faint.
        EXPECT_TRUE(colorsClose(pixel(left.clipDot.x + 2.5, 1), opaque(tokens.meterRed()), 8));
        EXPECT_TRUE(
            colorsClose(pixel(right.clipDot.x + 2.5, 1), over(background, tokens.textSecondary().fadedTo(0.2)), 8));
        // The letters under the bars.
        EXPECT_TRUE(test::regionHolds(
            image,
            QRect(int(left.markFrame.x), int(left.markFrame.y), int(left.markFrame.width), int(left.markFrame.height)),
            over(background, tokens.textSecondary().fadedTo(0.85)), 40));
        // The widget is a single accessible element, so both columns' labels and values are joined
        // with commas, left first.
        EXPECT_EQ(view.accessibleName().toStdString(), "Group L, Group R");
        EXPECT_EQ(view.accessibleDescription().toStdString(), "0.0 dBFS, -60.0 dBFS");
    }
}

} // namespace
} // namespace cadenzio
