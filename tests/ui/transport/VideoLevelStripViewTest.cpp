/*
 * Checks the strip with the picture level slider and the fade button at three depths: pure slider
 * geometry, pure text formatting, then the live widget under simulated mouse input and pixel
 * probes. The widget cases build VerticalLevelSliderGeometry from the real slider's height, so
 * pointer positions and probed pixels come from the same arithmetic as the first case checks. The
 * strip holds no truth of its own: it is built from host values and reports through two callbacks,
 * and the cases prove that it does not change itself after reporting.
 */
#include "ui/transport/qt/VideoLevelStripView.hpp"

#include "ui/drawing/qt/DrawListButton.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/transport/VerticalLevelSliderGeometry.hpp"
#include "ui/transport/qt/VerticalLevelSlider.hpp"

#include <QTest>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::opaque;
using test::over;

// As an expected result this would never match, because NaN equals nothing. It serves only as
// input that must be turned into a defined value.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Travel is the height less the thumb, 100 - 14 = 86, and y grows downwards. Value 0.5 puts the
// centre at 93 - 0.5 * 86 = 50. The fill reaches from the thumb centre to the bottom edge, so its
// height is 100 minus the centre: 7 at value 0, not 0. Values outside 0 to 1 are clamped, and NaN
// counts as 0.
TEST(VerticalLevelSliderGeometryTest, TheThumbTravelsBetweenTheEnds) {
    const VerticalLevelSliderGeometry slider({42, 100}, 14);
    EXPECT_EQ(slider.travel(), 86);
    const struct {
        double value, centre, fill;
    } positions[] = {{0, 93, 7}, {1, 7, 93}, {0.5, 50, 50}, {-2, 93, 7}, {3, 7, 93}, {nan, 93, 7}};
    for (const auto& p : positions) {
        EXPECT_EQ(slider.thumbCentreY(p.value), p.centre) << p.value;
        EXPECT_EQ(slider.fill(p.value).height, p.fill) << p.value;
        EXPECT_EQ(slider.fill(p.value).maxY(), 100);
    }
    // The inverse mapping: y 50 gives (93 - 50) / 86 = 0.5. Positions past either end clamp, which
    // a drag that leaves the slider relies on.
    const struct { double y, value; } presses[] = {{7, 1}, {93, 0}, {50, 0.5}, {-40, 1}, {140, 0}, {nan, 0}};
    for (const auto& p : presses) EXPECT_EQ(slider.valueAt(p.y), p.value) << p.y;
    EXPECT_EQ(slider.thumb(0.5), (DrawRect{8, 43, 26, 14}));
    EXPECT_EQ(slider.track(), (DrawRect{18.5, 0, 5, 100}));
    // A height of 5 would give a travel of -9. The lower bound of 1 keeps the division in valueAt
    // away from zero and its sign right.
    EXPECT_EQ(VerticalLevelSliderGeometry({42, 15}, 14).travel(), 1) << "no taller than the thumb plus 1 pt";
    EXPECT_EQ(VerticalLevelSliderGeometry({42, 5}, 14).travel(), 1);
}

// Levels are shown in percent: 0.125 becomes 12.5 and rounds to 13, and -0.005 becomes -0.5 and
// rounds to -1. The text is not clamped to 0 to 100, as 1.2 shows, but NaN and infinity have fixed
// texts and a huge level stops at the largest 64-bit integer.
TEST(VideoLevelStripLayoutTest, NumberRoundsHalvesAwayAndFadeShowsOneDecimal) {
    const std::pair<double, const char*> levels[] = {
        {0.125, "13"},
        {0.005, "1"},
        {0.004, "0"},
        {1, "100"},
        {1.2, "120"},
        {-0.005, "-1"},
        {nan, "0"},
        {std::numeric_limits<double>::infinity(), "100"},
        {1e300, "9223372036854775807"},
    };
    for (const auto& [level, text] : levels) EXPECT_EQ(VideoLevelStripLayout::levelText(level), text) << level;
    EXPECT_EQ(VideoLevelStripLayout::fadeText(4), "4.0 s");
    EXPECT_EQ(VideoLevelStripLayout::fadeText(12.5), "12.5 s");
}

TEST(VideoLevelStripViewTest, DragReportsTheValueUnderThePointerAndTheThumbFollowsOnlyTheHost) {
    std::vector<double> reported;
    std::unique_ptr<VideoLevelStripView> strip;
    strip = std::make_unique<VideoLevelStripView>(
        VideoLevelStripView::Values{0.25, 4, false}, [&](double level) { reported.push_back(level); }, [] {});
    strip->resize(42, 240);
    strip->show();
    VerticalLevelSlider* slider = strip->slider();
    const double height = slider->height();
    const VerticalLevelSliderGeometry geometry({42, height}, 14);
    EXPECT_EQ(slider->width(), 42);
    // The int cast drops up to one pixel from the start position, hence the tolerance of one
    // pixel's worth of value, 1 / travel, on the first report.
    test::drag(slider, QPoint(21, int(geometry.thumbCentreY(0.5))), QPoint(21, -30), Qt::NoModifier, 3);
    ASSERT_GE(reported.size(), 3u);
    EXPECT_NEAR(reported.front(), 0.5, 1.0 / geometry.travel()) << "the press itself counts";
    EXPECT_EQ(reported.back(), 1) << "above the top stays 1";
    EXPECT_EQ(slider->value(), 0.25) << "the slider shows what the host gives";
    reported.clear();
    // The position lies 20 below the slider's lower edge, so the press clamps to 0. The exact
    // comparison also proves that the release adds no second report.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(21, int(height) + 20));
    EXPECT_EQ(reported, std::vector<double>{0});
    EXPECT_EQ(slider->toolTip().toStdString(), "Picture brightness: 0 = dark, 100 = full");
    EXPECT_EQ(slider->accessibleName().toStdString(), "Picture brightness");
    EXPECT_EQ(slider->accessibleDescription().toStdString(), "25");
}

TEST(VideoLevelStripViewTest, FadeButtonIsLitWhileFadingAndEveryPressCallsTheHost) {
    for (const AppTheme theme : allAppThemes) {
        for (const bool fading : {false, true}) {
            SCOPED_TRACE(std::string(rawValue(theme)) + (fading ? " fading" : ""));
            const DesignTokens tokens(theme);
            int toggles = 0;
            VideoLevelStripView strip(
                {0.6, 12.5, fading}, [](double) {}, [&] { ++toggles; });
            strip.setTokens(tokens);
            strip.resize(42, 240);
            const QColor background = opaque(tokens.transportBar());
            const QImage image = test::renderWidget(strip, background);
            test::saveRender(image.scaled(image.size() * 3),
                             "video-level-strip-" + std::string(rawValue(theme)) + (fading ? "-fading" : ""));
            const VideoLevelStripLayout& layout = strip.layout();
            const DrawRect button = layout.fadeButton();
            const QColor fill = opaque(fading ? tokens.accent() : tokens.surfaceElevated());
            // Three pixels in from the left and bottom edges, so that the probe meets the button's
            // fill and not its content.
            EXPECT_TRUE(colorsClose(image.pixelColor(3, int(button.maxY()) - 3), fill, 4));
            const QColor content = over(fill, fading ? tokens.textOnAccent() : tokens.textPrimary());
            EXPECT_TRUE(test::regionHolds(image, QRect(0, 0, 42, int(button.height)), content, 24));
            // The slider: accent fill below the thumb, trough above it, thumb at 0.6.
            const DrawRect slider = layout.slider();
            const VerticalLevelSliderGeometry geometry({42, slider.height}, 14);
            // The geometry counts from the slider's own top, so the slider's offset in the strip
            // is added before probing the strip's image. The probes 20 pixels away clear the
            // thumb, which reaches only 7 from its centre.
            const int thumbY = int(slider.y + geometry.thumbCentreY(0.6));
            EXPECT_TRUE(colorsClose(image.pixelColor(21, thumbY + 20), opaque(tokens.accent()), 4));
            EXPECT_TRUE(colorsClose(image.pixelColor(21, thumbY - 20), opaque(tokens.meterTrough()), 4));
            EXPECT_TRUE(colorsClose(image.pixelColor(21, thumbY), opaque(tokens.textPrimary()), 4));
            EXPECT_TRUE(test::regionHolds(image, QRect(0, int(layout.number().y), 42, int(layout.number().height) + 1),
                                          over(background, tokens.textSecondary()), 40));
            QTest::mouseClick(strip.fadeButton(), Qt::LeftButton);
            QTest::mouseClick(strip.fadeButton(), Qt::LeftButton);
            EXPECT_EQ(toggles, 2) << "the strip does not decide what a second press means";
            EXPECT_EQ(strip.fadeButton()->toolTip().toStdString(), "Fade the picture in or out");
        }
    }
}

} // namespace
} // namespace cadenzio
