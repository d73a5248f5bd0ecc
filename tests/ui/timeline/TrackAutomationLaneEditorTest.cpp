/*
 * Checks the automation lane at three depths: the plain editor value that turns a track into
 * curves, dots and a guide, the painter that draws those layers, and the widget that shows them.
 * The editor() helper builds one fixed lane whose points fall on round coordinates, so tests can
 * name expected positions and pixels directly. The layer tests compare values exactly, while the
 * pixel tests render into a 400 x 100 image and compare colours with a tolerance. Changing the
 * helper's points, size or duration moves the literal coordinates used throughout these tests.
 */
#include "ui/timeline/TrackAutomationLaneEditor.hpp"

#include "core/automation/AutomationEvaluator.hpp"
#include "ui/support/PixelProbes.hpp"
#include "ui/support/RenderOutput.hpp"
#include "ui/support/ViewGeometryPrinting.hpp"
#include "ui/support/ViewProbe.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/timeline/AutomationLaneGeometry.hpp"
#include "ui/timeline/qt/TrackAutomationLaneEditorView.hpp"
#include "ui/timeline/qt/TrackAutomationLanePainter.hpp"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace cadenzio {
namespace {

constexpr AutomatableParameter volume = AutomatableParameter::volume;
constexpr AutomatableParameter pan = AutomatableParameter::pan;
using Editor = TrackAutomationLaneEditor;

// Turns decibels into the linear factor that volume points store: 0 dB gives 1, -30 dB gives about
// 0.0316 and 8 dB gives about 2.51.
double gain(double decibels) { return std::pow(10.0, decibels / 20); }

// Fixed ids let a test recognise a dot by its pointID. The automation lanes take random ids
// instead, as no check refers to them. The strings have to parse, because the results are
// dereferenced during static initialisation.
const Uuid loud = *Uuid::fromString("00000000-0000-4000-8000-00000000000a");
const Uuid quiet = *Uuid::fromString("00000000-0000-4000-8000-00000000000b");
const Uuid left = *Uuid::fromString("00000000-0000-4000-8000-00000000000c");
const Uuid right = *Uuid::fromString("00000000-0000-4000-8000-00000000000d");

// A lane 400 x 100 pt over 40 s: volume ramps from 0 dB at 10 s (x 100, y 25) to
// -30 dB at 30 s (x 300, y 62.5); pan from full left at 12 s (x 120, y 0) to full
// right at 28 s (x 280, y 100). The dashed pan guide runs along y 50.
Editor editor(TrackAutomationDisplayState display, double duration = 40) {
    Editor editor;
    // The volume lane comes first and the pan lane second. The expected dots below follow that
    // order: 0 and 1 belong to volume, 2 and 3 to pan.
    editor.track.automation = {
        AutomationLane(Uuid::random(), volume, AutomationInterpolation::linear,
                       {{loud, 10, 1}, {quiet, 30, gain(-30)}}),
        AutomationLane(Uuid::random(), pan, AutomationInterpolation::linear, {{left, 12, -1}, {right, 28, 1}}),
    };
    editor.display = display;
    editor.laneSize = {400, 100};
    // With the default 40 s across 400 pt, one second is 10 pt wide, so a point at 12 s stands at
    // x 120. Passing 0 tests the lane without a time axis.
    editor.durationSeconds = duration;
    return editor;
}

TEST(TrackAutomationLaneEditorTest, TheFocusedParameterGetsTheWiderCurveAndTheStrongRings) {
    const DesignTokens tokens(AppTheme::light);
    const RgbaColor strongRing = tokens.textPrimary();
    // The thin ring is translucent, so the expected colour has to carry the same 0.8 opacity to
    // compare equal.
    const RgbaColor thinRing = tokens.background().withOpacity(0.8);
    // The expected lists hold entries just for what is shown. With pan alone there is one curve
    // width and two rings, so a hidden parameter that still produced layers would fail on the list
    // length.
    struct Case {
        const char* name;
        TrackAutomationDisplayState display;
        std::vector<double> curveWidths; // volume first
        std::vector<RgbaColor> rings;    // volume dots first
        std::vector<double> ringWidths;
    };
    // Focus widens a curve from 2 to 2.5 pt and its dot rings from 1 to 2 pt. It has no effect on
    // the other parameter: in the last case the focus stays on the hidden volume, and pan keeps
    // its thin look.
    const std::vector<Case> cases = {
        {"focus on volume", {true, true, volume}, {2.5, 2}, {strongRing, strongRing, thinRing, thinRing}, {2, 2, 1, 1}},
        {"focus on pan", {true, true, pan}, {2, 2.5}, {thinRing, thinRing, strongRing, strongRing}, {1, 1, 2, 2}},
        {"focus on mute: nothing emphasized",
         {true, true, AutomatableParameter::mute},
         {2, 2},
         {thinRing, thinRing, thinRing, thinRing},
         {1, 1, 1, 1}},
        {"only pan shown", {false, true, volume}, {2}, {thinRing, thinRing}, {1, 1}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Editor::Layers layers = editor(testCase.display).layers(tokens);
        std::vector<double> widths, ringWidths;
        std::vector<RgbaColor> rings;
        // Collecting the fields into plain lists lets one comparison check count, order and values
        // together.
        for (const Editor::Curve& curve : layers.curves) widths.push_back(curve.width);
        for (const Editor::Dot& dot : layers.dots) {
            rings.push_back(dot.ring);
            ringWidths.push_back(dot.ringWidth);
        }
        EXPECT_EQ(widths, testCase.curveWidths);
        EXPECT_EQ(rings, testCase.rings);
        EXPECT_EQ(ringWidths, testCase.ringWidths);
        // The centre guide belongs to pan being shown and does not depend on the focus.
        EXPECT_EQ(layers.panCentreGuide.has_value(), testCase.display.showPan);
    }
}

TEST(TrackAutomationLaneEditorTest, DotsSitOnTheirPointsAndCurvesOnlyWhereThereIsTime) {
    const DesignTokens tokens;
    const Editor::Layers both = editor({true, true, volume}).layers(tokens);
    // The size is asserted rather than expected, because the lines below index into the list and
    // must not run on a shorter one.
    ASSERT_EQ(both.curves.size(), 2u);
    EXPECT_EQ(both.curves[0].parameter, volume) << "the pan curve is drawn over the volume curve";
    EXPECT_EQ(both.curves[0].color, tokens.automationVolume().withOpacity(0.9));
    EXPECT_EQ(both.curves[1].color, tokens.automationPan().withOpacity(0.9));
    ASSERT_EQ(both.dots.size(), 4u);
    // The first volume point is at 10 s and 0 dB, which gives x = 400 * 10 / 40 = 100 and y 25.
    EXPECT_EQ(both.dots[0].centre, (ViewPoint{100, 25}));
    EXPECT_EQ(both.dots[0].fill, tokens.automationVolume());
    EXPECT_EQ(both.dots[3].pointID, right);
    EXPECT_EQ(both.dots[3].centre, (ViewPoint{280, 100}));
    // The guide spans the full lane width at half the height, which is pan 0.
    EXPECT_EQ(both.panCentreGuide, (Editor::Guide{{0, 50}, {400, 50}, tokens.textSecondary().fadedTo(0.3)}));

    // A duration of zero leaves no scale to place times on. The curves must then have no line,
    // while the dots must still get finite positions.
    const Editor::Layers timeless = editor({true, true, volume}, 0).layers(tokens);
    for (const Editor::Curve& curve : timeless.curves) EXPECT_TRUE(curve.line.empty());
    ASSERT_EQ(timeless.dots.size(), 4u);
    EXPECT_EQ(timeless.dots[1].centre.x, 0) << "with no duration every dot stands at the left edge";
    // The height comes from the value alone, so -30 dB stays at 62.5 without a duration. The
    // comparison allows for rounding, since the value passes through a power of ten.
    EXPECT_DOUBLE_EQ(timeless.dots[1].centre.y, 62.5);

    // Without automation lanes the curves fall back to the track's static mix: a flat line from
    // edge to edge and no dots, as there are no points to mark.
    Editor plain = editor({true, true, volume});
    plain.track.automation.clear();
    plain.track.mix = {0.5, 0.5, false};
    const Editor::Layers flat = plain.layers(tokens);
    EXPECT_TRUE(flat.dots.empty());
    ASSERT_EQ(flat.curves.size(), 2u);
    // The volume height is taken from the shared geometry, as 0.5 is a linear gain and gives no
    // round coordinate. Pan 0.5 does: (1 + 0.5) / 2 * 100 = 75, so that line is written out.
    const AutomationLaneGeometry geometry{{400, 100}, 40};
    EXPECT_EQ(flat.curves[0].line,
              (std::vector<ViewPoint>{{0, geometry.y(0.5, volume)}, {400, geometry.y(0.5, volume)}}))
        << "a track without lanes draws its mix volume";
    EXPECT_EQ(flat.curves[1].line, (std::vector<ViewPoint>{{0, 75}, {400, 75}}));

    // Comparing with a default Layers value covers curves, dots and guide at once.
    EXPECT_EQ(editor(TrackAutomationDisplayState::hidden).layers(tokens), Editor::Layers{})
        << "with neither lane shown nothing is drawn";
}

// Paints the lane on an opaque background. The image size repeats the laneSize used by the tests,
// so that one lane point is one pixel and lane coordinates can be probed directly.
QImage render(const Editor& lane, const DesignTokens& tokens) {
    return test::renderPainter({400, 100}, test::opaque(tokens.timelineBackground()),
                               [&](QPainter& painter) { paintTrackAutomationLane(painter, lane, tokens); });
}

TEST(TrackAutomationLaneEditorTest, PixelsShowBothCurvesTheDotsAndTheDashedGuide) {
    for (const AppTheme theme : allAppThemes) {
        SCOPED_TRACE(std::string(rawValue(theme)));
        const DesignTokens tokens(theme);
        const QImage image = render(editor({true, true, volume}), tokens);
        test::saveRender(image, "automation-lane-" + std::string(rawValue(theme)));
        const QColor lane = test::opaque(tokens.timelineBackground());

        // The volume curve at x 200 (y 43.75) and the pan curve at x 160 (y 25).
        EXPECT_TRUE(
            test::colorsClose(image.pixelColor(200, 43), test::over(lane, tokens.automationVolume().fadedTo(0.9))));
        EXPECT_TRUE(
            test::colorsClose(image.pixelColor(160, 25), test::over(lane, tokens.automationPan().fadedTo(0.9))));
        // The focused volume dot: filled, with a 2 pt ring of the primary text colour on its edge.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(100, 25), test::opaque(tokens.automationVolume())));
        // This probe and the one below lie about 5 pt from the dot's centre, to the right and
        // underneath, where the ring runs. The wider tolerance of 8 leaves room for antialiasing.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(105, 24), test::opaque(tokens.textPrimary()), 8));
        EXPECT_TRUE(test::colorsClose(image.pixelColor(100, 30), test::opaque(tokens.textPrimary()), 8));
        // The pan dot at full right sits on the bottom edge, half of it inside the lane.
        EXPECT_TRUE(test::colorsClose(image.pixelColor(280, 97), test::opaque(tokens.automationPan())));
        // The guide: 4 pt drawn, 4 pt left out, along the middle.
        for (const int x : {1, 9, 17, 41})
            EXPECT_FALSE(test::colorsClose(image.pixelColor(x, 50), lane)) << "dash at x " << x;
        // These columns leave remainder 5 and fall inside the gaps, where the bare lane must show
        // through.
        for (const int x : {5, 13, 21, 45})
            EXPECT_TRUE(test::colorsClose(image.pixelColor(x, 50), lane)) << "gap at x " << x;
        EXPECT_TRUE(test::colorsClose(image.pixelColor(60, 80), lane)) << "nothing else is drawn";
    }
    const QImage panFocused = render(editor({true, true, pan}), DesignTokens());
    test::saveRender(panFocused, "automation-lane-pan-focused-dark");
    // A high tolerance makes a negative check stricter: the pixel has to differ from the ring
    // colour by more than 40, so a faint strong ring would fail as well.
    EXPECT_FALSE(test::colorsClose(panFocused.pixelColor(105, 24), test::opaque(DesignTokens().textPrimary()), 40))
        << "an unfocused dot has no strong ring";
    const QColor darkLane = test::opaque(DesignTokens().timelineBackground());
    // The reference goes through the same helper with a painter that does nothing. Full image
    // equality then catches a single stray pixel.
    EXPECT_EQ(render(editor(TrackAutomationDisplayState::hidden), DesignTokens()),
              test::renderPainter({400, 100}, darkLane, [](QPainter&) {}))
        << "nothing drawn with neither lane shown";
}

TEST(TrackAutomationLaneEditorTest, TheDrawnCurveCoversTheEvaluatorsValueInEveryPixelColumn) {
    // Lanes without dots in the way: the flat default of an empty lane beside
    // ramps and steps whose dots are skipped over, a column either side.
    const DesignTokens tokens;
    for (const AutomatableParameter parameter : {volume, pan}) {
        for (const AutomationInterpolation interpolation :
             {AutomationInterpolation::linear, AutomationInterpolation::step}) {
            const bool isVolume = parameter == volume;
            SCOPED_TRACE(std::string(parameter.rawValue()) + " " + std::string(interpolation.rawValue()));
            Editor lane;
            lane.laneSize = {400, 100};
            lane.durationSeconds = 40;
            // Just the tested parameter is shown, so the other curve cannot cover the probed
            // pixels.
            lane.display = {isVolume, !isVolume, parameter}; // focused: 2.5 pt wide
            // The times put the points at x 33, 177 and 312. The values go both up and down, so
            // ramps and steps are tested in both directions. The ids are merely reused here and
            // carry no meaning.
            const std::vector<AutomationPoint> points =
                isVolume ? std::vector<AutomationPoint>{{loud, 3.3, gain(-40)}, {quiet, 17.7, gain(8)}, {left, 31.2, 0}}
                         : std::vector<AutomationPoint>{{loud, 3.3, 0.9}, {quiet, 17.7, -0.6}, {left, 31.2, 0.2}};
            lane.track.automation = {AutomationLane(Uuid::random(), parameter, interpolation, points)};

            const QImage image = render(lane, tokens);
            test::saveRender(image, "automation-curve-" + std::string(parameter.rawValue()) + "-" +
                                        std::string(interpolation.rawValue()));
            const QColor stroke =
                test::over(test::opaque(tokens.timelineBackground()),
                           (isVolume ? tokens.automationVolume() : tokens.automationPan()).fadedTo(0.9));
            const AutomationLaneGeometry geometry{lane.laneSize, lane.durationSeconds};
            for (int column = 0; column < 400; ++column) {
                // Sampling at the middle of the column matches the area the pixel stands for.
                const double x = column + 0.5;
                // Columns within 8 pt of a point are left out, since the dot covers the curve
                // there. For the point at x 177 that skips columns 169 to 184. With step
                // interpolation this also leaves out the vertical jump at the point.
                const bool underDot = std::any_of(points.begin(), points.end(), [&](const AutomationPoint& point) {
                    return std::abs(geometry.x(point.timeSeconds) - x) < 8;
                });
                if (underDot) continue;
                // The column is turned back into a time and evaluated by the core, so the drawn
                // line is held against the evaluator's own value and not against a second copy of
                // the drawing logic.
                const double value = AutomationEvaluator::value(geometry.seconds(x), lane.track.automation.front(), 1);
                // A value at the very bottom has y 100, one past the last row of the image, and is
                // clamped to row 99.
                const int row = std::min(static_cast<int>(geometry.y(value, parameter)), 99);
                // The assertion ends the test at the first wrong column instead of reporting up to
                // 400 failures for one displaced curve.
                ASSERT_TRUE(test::colorsClose(image.pixelColor(column, row), stroke, 4))
                    << "column " << column << " row " << row << ": "
                    << image.pixelColor(column, row).name().toStdString();
            }
        }
    }
}

TEST(TrackAutomationLaneEditorTest, ClicksAlsoOnADotReachTheViewBeneath) {
    QWidget parent;
    parent.resize(400, 100);
    QWidget beneath(&parent);
    beneath.resize(400, 100);
    // Created after its sibling and therefore stacked above it. QWidget::childAt skips widgets
    // that are transparent for mouse events, so finding the lower sibling shows that the lane view
    // lets clicks through.
    TrackAutomationLaneEditorView view(&parent);
    view.setEditor(editor({true, true, volume}));
    parent.show();
    // The test never resizes the view; it takes its size from the editor's laneSize.
    EXPECT_EQ(view.size(), QSize(400, 100));
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(parent.childAt(100, 25), &beneath) << "on a volume dot";
    EXPECT_EQ(parent.childAt(200, 44), &beneath) << "on the volume curve";

    // New tokens arrive without a new editor, and the view must repaint the lane it already has in
    // the light colours.
    view.setTokens(DesignTokens(AppTheme::light));
    const QImage image = test::renderWidget(view, test::opaque(DesignTokens(AppTheme::light).timelineBackground()));
    test::saveRender(image, "automation-lane-view-light");
    EXPECT_TRUE(
        test::colorsClose(image.pixelColor(100, 25), test::opaque(DesignTokens(AppTheme::light).automationVolume())));
}

} // namespace
} // namespace cadenzio
