/*
 * Checks the trim overlay of a lane at three levels: the rectangles it computes, the pixels they
 * give, and the mouse clicks that must go through it. The overlay is four layers, a dark shade
 * before the trim start, one after the trim end, and a line on each trim. Their order matters,
 * since later layers blend over earlier ones. The pixel tests paint them over a known background
 * and compare with colours blended by hand. The last test stacks the overlay widget on another one
 * and counts the presses that arrive below.
 */
#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"
#include "ui/lanes/qt/TimelineTrimMarkersOverlayView.hpp"
#include "ui/lanes/qt/TimelineTrimMarkersPainter.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

using Layer = TimelineTrimMarkersOverlay::Layer;

// A lane 512 pt wide over 64 s: 8 pt per second.
TimelineTrimMarkersOverlay overlay(double trimStart, double trimEnd, double duration = 64) {
    // Filled by position: width, height, duration, trim start, trim end.
    return {512, 60, duration, trimStart, trimEnd};
}

TEST(TimelineTrimMarkersOverlayTest, ShadesAndLinesFollowTheTrimsHeldInsideTheLane) {
    struct Case {
        const char* name;
        TimelineTrimMarkersOverlay overlay;
        double headWidth, tailX, tailWidth, startLineX, endLineX;
    };
    // At 8 pt per second, trims of 8 and 56 s fall on x 64 and 448, so the tail shade is 512 - 448
    // = 64 wide. Lines are 2 pt wide and start 1 pt to the left, at 63 and 447. A trim of -3 s is
    // held at x 0 and one of 90 s at x 512. Without a duration both trims fall on x 0, which
    // leaves the whole lane to the tail shade.
    const std::vector<Case> cases = {
        {"trims inside the source", overlay(8, 56), 64, 448, 64, 63, 447},
        {"the whole source: no shade, lines centred on both edges", overlay(0, 64), 0, 512, 0, -1, 511},
        {"a trim end past the duration and a negative trim start stay at the edges", overlay(-3, 90), 0, 512, 0, -1,
         511},
        {"no duration: no head shade, the tail shade covers the lane, both lines at -1", overlay(8, 56, 0), 0, 0, 512,
         -1, -1},
        {"no width", {0, 60, 64, 8, 56}, 0, 0, 0, -1, -1},
    };
    const DesignTokens tokens;
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto layers = testCase.overlay.layers(tokens);
        // The index is the painting order: head shade, tail shade, start line, end line.
        EXPECT_EQ(layers[0].rect, (LaneRect{0, 0, testCase.headWidth, 60}));
        EXPECT_EQ(layers[1].rect, (LaneRect{testCase.tailX, 0, testCase.tailWidth, 60}));
        EXPECT_EQ(layers[2].rect, (LaneRect{testCase.startLineX, 0, 2, 60}));
        EXPECT_EQ(layers[3].rect, (LaneRect{testCase.endLineX, 0, 2, 60}));
    }
}

QColor over(QColor top, double opacity, QColor bottom) {
    // Blends one 8-bit channel: black at 0.55 over a value of 200 gives 200 * 0.45 = 90. The
    // bottom colour is taken as opaque.
    const auto mix = [&](int a, int b) { return static_cast<int>(std::lround(a * opacity + b * (1 - opacity))); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

// The overlay over a lane of the timeline background with a band of accent
// colour through its middle, as a waveform would be.
QImage render(const TimelineTrimMarkersOverlay& trims, const DesignTokens& tokens) {
    QImage image(512, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(toQColor(tokens.timelineBackground()));
    QPainter painter(&image);
    // The band covers rows 22 to 37. Probes at y 5 therefore see the plain lane and probes at y 30
    // the band.
    painter.fillRect(QRect(0, 22, 512, 16), toQColor(tokens.accent()));
    paintTimelineTrimMarkers(painter, trims, tokens);
    return image;
}

TEST(TimelineTrimMarkersOverlayTest, PixelsShowShadesOutsideTheTrimsAndTheTwoLines) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        const QImage image = render(overlay(8, 56), tokens);
        test::saveRender(image, "trim-markers-" + std::string(rawValue(theme)));

        const QColor lane = toQColor(tokens.timelineBackground());
        const QColor shaded = over(Qt::black, 0.55, lane);
        // Opacity is set to 1 here because the line's 0.95 is applied later by over(), and must
        // not count twice.
        const QColor green = toQColor(tokens.meterGreen().withOpacity(1));
        const QColor yellow = toQColor(tokens.meterYellow().withOpacity(1));
        struct Probe {
            int x;
            QColor expected;
        };
        // Both lines straddle the edge of a shade, so their two columns have different colours: 63
        // and 448 lie over the shade, 64 and 447 over the bare lane.
        for (const Probe& probe : {
                 Probe{10, shaded},                    // head shade
                 Probe{62, shaded},                    // last shaded pixel before the start line
                 Probe{63, over(green, 0.95, shaded)}, // start line, its left half over the shade
                 Probe{64, over(green, 0.95, lane)},   // start line, its right half in the played region
                 Probe{65, lane},                      // the played region is untouched
                 Probe{300, lane},
                 Probe{447, over(yellow, 0.95, lane)},
                 Probe{448, over(yellow, 0.95, shaded)},
                 Probe{449, shaded}, // tail shade
                 Probe{511, shaded},
             }) {
            EXPECT_TRUE(test::colorsClose(image.pixelColor(probe.x, 5), probe.expected))
                << "x " << probe.x << ": " << image.pixelColor(probe.x, 5).name().toStdString() << " instead of "
                << probe.expected.name().toStdString();
        }
        // The band through the middle darkens too.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(10, 30), over(Qt::black, 0.55, toQColor(tokens.accent()))));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(300, 30), toQColor(tokens.accent())));
    }
}

TEST(TimelineTrimMarkersOverlayTest, UntrimmedAndEmptySourcesDrawOnlyWhatTheyShould) {
    const DesignTokens tokens;
    const QColor lane = toQColor(tokens.timelineBackground());
    const QColor shaded = over(Qt::black, 0.55, lane);
    const QColor green = toQColor(tokens.meterGreen().withOpacity(1));
    const QColor yellow = toQColor(tokens.meterYellow().withOpacity(1));

    const QImage whole = render(overlay(0, 64), tokens);
    test::saveRender(whole, "trim-markers-untrimmed");
    // The start line covers x -1 and 0, so only its right half is visible. The end line covers 511
    // and 512, which leaves only its left half.
    EXPECT_TRUE(test::colorsClose(whole.pixelColor(0, 5), over(green, 0.95, lane)));
    EXPECT_TRUE(test::colorsClose(whole.pixelColor(1, 5), lane));
    EXPECT_TRUE(test::colorsClose(whole.pixelColor(256, 5), lane));
    EXPECT_TRUE(test::colorsClose(whole.pixelColor(510, 5), lane));
    EXPECT_TRUE(test::colorsClose(whole.pixelColor(511, 5), over(yellow, 0.95, lane)));

    const QImage empty = render(overlay(8, 56, 0), tokens);
    test::saveRender(empty, "trim-markers-no-duration");
    // Both lines lie at x -1 and share the one visible column. The nesting follows the painting
    // order: shade first, then the green start line, then the yellow end line.
    EXPECT_TRUE(test::colorsClose(empty.pixelColor(0, 5), over(yellow, 0.95, over(green, 0.95, shaded))));
    EXPECT_TRUE(test::colorsClose(empty.pixelColor(1, 5), shaded));
    EXPECT_TRUE(test::colorsClose(empty.pixelColor(511, 5), shaded));
}

// Records the presses that reach the lane under the overlay.
class PressRecorder final : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(TimelineTrimMarkersOverlayTest, ClicksPassThroughToTheViewUnderneath) {
    QWidget lane;
    lane.resize(512, 60);
    // The lane owns both child widgets through their parent pointer, so neither is deleted here.
    auto* underneath = new PressRecorder(&lane);
    underneath->setGeometry(0, 0, 512, 60);
    auto* trims = new TimelineTrimMarkersOverlayView(&lane);
    trims->setGeometry(0, 0, 512, 60);
    trims->setOverlay(overlay(8, 56));
    // Puts the overlay on top; the test would prove nothing if the recorder were above it.
    trims->raise();
    lane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lane));

    // Clicks go to the window and not to a widget, so that Qt itself picks the receiver. A press
    // that the overlay took and ignored would pass to its parent, the lane, and not to the sibling
    // below, so the count would stay short.
    QTest::mouseClick(lane.windowHandle(), Qt::LeftButton, {}, QPoint(10, 5));  // on the head shade
    QTest::mouseClick(lane.windowHandle(), Qt::LeftButton, {}, QPoint(64, 5));  // on the start line
    QTest::mouseClick(lane.windowHandle(), Qt::LeftButton, {}, QPoint(300, 5)); // in the played region
    EXPECT_EQ(underneath->presses, 3);
}

} // namespace
} // namespace cadenzio
