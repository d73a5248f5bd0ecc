/*
 * Renders LED meters to images and compares single pixels with colours composed from the theme's
 * tokens. The expected positions come from LEDMeterLayout, built for the same rectangle as the
 * drawing, so a probe follows the geometry instead of repeating it. Some tests go through the
 * LEDMeterBar widget, the others call LEDMeterPainter::draw directly on a painter. The last test
 * compares the trough with a reference shape over the whole image.
 */
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/meters/qt/LEDMeterBar.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

/// The colour an LED shows over the trough, on the background.
QColor ledOverTrough(QColor background, const LEDMeterColors& colors, const RgbaColor& led, bool lit) {
    // The order of the layers matters: the trough is blended onto the background first, and an
    // unlit LED is then blended onto that result. A lit LED is opaque, so nothing below it
    // contributes.
    const QColor trough = over(background, colors.trough.fadedTo(LEDMeterLayout::troughOpacity));
    return lit ? opaque(led) : over(trough, led.fadedTo(LEDMeterLayout::unlitOpacity));
}

/// The centre pixel of segment i of a meter drawn at (0, 0).
QPoint segmentCentre(const LEDMeterLayout& layout, int i) {
    const ViewRect segment = layout.segment(i);
    // Truncation picks the pixel that contains the centre, which holds for the non-negative
    // coordinates used here.
    return QPoint(static_cast<int>(segment.midX()), static_cast<int>(segment.midY()));
}

TEST(LEDMeterPainterTest, LitAndUnlitSegmentsAndTheTroughInBothThemes) {
    // A meter 12 × 100: 33 segments; at level 0.5 the lowest 17 are lit (centre 16.5 / 33 = 0.5).
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(rawValue(theme));
        const DesignTokens tokens(theme);
        const LEDMeterColors colors = LEDMeterColors::from(tokens);
        const QColor background = opaque(tokens.background());
        LEDMeterBar bar;
        bar.setTokens(tokens);
        bar.resize(12, 100);
        bar.setLevel(0.5);
        const QImage image = test::renderWidget(bar, background);
        test::saveRender(image, "led-meter-half-" + std::string(rawValue(theme)));

        const auto layout = *LEDMeterLayout::of({0, 0, 12, 100});
        ASSERT_EQ(layout.segmentCount(), 33);
        EXPECT_TRUE(colorsClose(image.pixelColor(segmentCentre(layout, 0)),
                                ledOverTrough(background, colors, colors.green, true)));
        // Segments 16 and 17 bracket the level: 16.5 / 33 equals 0.5 and is lit, 17.5 / 33 is
        // about 0.53 and stays dark.
        EXPECT_TRUE(colorsClose(image.pixelColor(segmentCentre(layout, 16)),
                                ledOverTrough(background, colors, colors.green, true)));
        EXPECT_TRUE(colorsClose(image.pixelColor(segmentCentre(layout, 17)),
                                ledOverTrough(background, colors, colors.green, false)));
        // The centres of segments 25 and 32 lie at about 77 % and 98 % of the height, inside the
        // yellow and red zones. Both are above the level, so they show the faint colours.
        EXPECT_TRUE(colorsClose(image.pixelColor(segmentCentre(layout, 25)),
                                ledOverTrough(background, colors, colors.yellow, false)));
        EXPECT_TRUE(colorsClose(image.pixelColor(segmentCentre(layout, 32)),
                                ledOverTrough(background, colors, colors.red, false)));
        // The trough shows at the inset column and in the gaps.
        const QColor trough = over(background, colors.trough.fadedTo(LEDMeterLayout::troughOpacity));
        // At a width of 12 the LEDs are inset by 1 pt, which leaves the column x = 0 to the
        // trough.
        EXPECT_TRUE(colorsClose(image.pixelColor(0, 50), trough, 4));
        // The gap below segment 10 runs from about y = 69.2 to 70.2, so its middle falls in row
        // 69. The lit segment still covers about a fifth of that row, hence the wide tolerance of
        // 40.
        const int gapY = static_cast<int>(layout.segment(10).maxY() + 0.5);
        EXPECT_TRUE(colorsClose(image.pixelColor(6, gapY), trough, 40)) << "gap row between two segments";
    }
}

TEST(LEDMeterPainterTest, LightThemeDrawsItsOwnMeterColours) {
    const LEDMeterColors dark = LEDMeterColors::from(DesignTokens(AppTheme::dark));
    const LEDMeterColors light = LEDMeterColors::from(DesignTokens(AppTheme::light));
    // One neutral grey serves both themes, so a difference between the two images can come only
    // from the meter colours.
    const QColor background(128, 128, 128);
    auto litPixels = [&](const LEDMeterColors& colors) {
        return test::renderPainter(QSize(12, 100), background, [&](QPainter& painter) {
            LEDMeterPainter::draw(painter, QRectF(0, 0, 12, 100), 1.0, colors);
        });
    };
    const QImage darkImage = litPixels(dark), lightImage = litPixels(light);
    const auto layout = *LEDMeterLayout::of({0, 0, 12, 100});
    // One segment from the green, yellow and red zone in turn; at level 1.0 all of them are lit.
    for (int i : {0, 25, 32}) {
        const QPoint at = segmentCentre(layout, i);
        const RgbaColor& expectedLight = light.of(layout.zone(i));
        EXPECT_TRUE(colorsClose(lightImage.pixelColor(at), opaque(expectedLight))) << i;
        EXPECT_FALSE(colorsClose(darkImage.pixelColor(at), lightImage.pixelColor(at), 6)) << i;
    }
}

TEST(LEDMeterPainterTest, AnEmptyRectangleDrawsNothingNotEvenTheTrough) {
    const LEDMeterColors colors = LEDMeterColors::from(DesignTokens());
    const QColor background(40, 200, 40);
    // The level is full, so a painter that ignored the missing width or height would leave visible
    // marks. The comparison is exact and covers the area around the rectangle too.
    for (const QRectF& rect : {QRectF(0, 0, 0, 50), QRectF(0, 0, 12, 0)}) {
        const QImage image = test::renderPainter(
            QSize(16, 60), background, [&](QPainter& painter) { LEDMeterPainter::draw(painter, rect, 1.0, colors); });
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixelColor(x, y), background) << x << "," << y;
    }
}

TEST(LEDMeterPainterTest, AMeterTwoPointsHighStillDrawsOneSegment) {
    const LEDMeterColors colors = LEDMeterColors::from(DesignTokens());
    const QImage image = test::renderPainter(QSize(20, 40), Qt::black, [&](QPainter& painter) {
        LEDMeterPainter::draw(painter, QRectF(0, 10, 20, 2), 1.0, colors);
    });
    // One segment 1.5 pt high from y = 10.25: the row y = 10 is mostly covered, with the green of the zone.
    EXPECT_GT(image.pixelColor(10, 10).green(), 100);
    // The rectangle ends at y = 12, so row 13 must keep the background.
    EXPECT_EQ(image.pixelColor(10, 13), QColor(Qt::black));
}

TEST(LEDMeterPainterTest, TallTroughsArePaintedExactlyAsOneRoundedShape) {
    // The painter fills tall troughs in bands of rows; the bands must not show.
    const LEDMeterColors troughOnly{{0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0.9, 0.2, 0.1, 1}};
    // Fractional edges and heights put partly covered rows at the ends, where bands could differ
    // from one shape. The 23 pt case adds a short trough.
    for (const QRectF& rect : {QRectF(3.5, 2.25, 11, 300), QRectF(0, 0, 4, 77.3), QRectF(1, 1, 14, 23)}) {
        const QSize size(20, 310);
        const QImage banded = test::renderPainter(
            size, Qt::black, [&](QPainter& painter) { LEDMeterPainter::draw(painter, rect, 0, troughOnly); });
        const QImage whole = test::renderPainter(size, Qt::black, [&](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(troughOnly.trough.fadedTo(LEDMeterLayout::troughOpacity)));
            // This repeats the trough's corner rule: a third of the width, at most 2 pt, so the 4
            // pt wide case gets about 1.33.
            const double radius = std::min(rect.width() / 3, 2.0);
            painter.drawRoundedRect(rect, radius, radius);
        });
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                ASSERT_TRUE(colorsClose(banded.pixelColor(x, y), whole.pixelColor(x, y), 1))
                    << rect.height() << " at " << x << "," << y;
    }
}

} // namespace
} // namespace cadenzio
