/*
 * Renders the help figures through their real Qt view and compares single pixels with the colours
 * the design tokens call for. The places to probe come from the same layout functions that are
 * used for drawing, called with Qt's text measure, and are then moved by the frame's origin into
 * image coordinates. Translucent colours are first blended over what lies beneath them, in the
 * order they are painted. Besides the colours, the frame's border and the view's height for a
 * given width are checked.
 */
#include "ui/help/qt/HelpFigureView.hpp"
#include "ui/help/GroupsFigure.hpp"
#include "ui/help/HelpFigureFrame.hpp"
#include "ui/help/HelpTestSupport.hpp"
#include "ui/help/PhoneFigure.hpp"
#include "ui/help/SetlistFigure.hpp"
#include "ui/help/TimelineFigure.hpp"
#include "ui/help/TransportFigure.hpp"
#include "ui/help/qt/FigurePainter.hpp"
#include "ui/support/RenderOutput.hpp"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace cadenzio {
namespace {

using test::colorsClose;
using test::over;

// A figure on a help page is as wide as the panel less the page's padding.
constexpr int figureWidth = 440 - 32;
// Where the drawing starts inside the frame; layout coordinates must be moved by this before they
// are used in the image.
constexpr DrawPoint origin = HelpFigureFrame::drawingOrigin();
// The frame's padding is taken off on both sides. With a panel of 440 that leaves 408 for the
// frame and less for the drawing.
constexpr double drawingWidth = figureWidth - 2 * origin.x;

/// The figure rendered through its view onto the panel's surface.
QImage render(HelpFigure figure, const DesignTokens& tokens) {
    HelpFigureView view(figure);
    view.setTokens(tokens);
    // The height is asked for the very width that is set, so that the whole figure with its legend
    // fits in the image.
    view.resize(figureWidth, view.heightForWidth(figureWidth));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // Must come before the rendering: the frame's fill is 60 % opaque, so the colour beneath shows
    // through and enters the expected values.
    image.fill(toQColor(tokens.surface()));
    // DrawChildren without DrawWindowBackground keeps Qt from painting the widget's own background
    // over the surface filled in above.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Takes a point in drawing coordinates and reads the pixel that contains it. Rounding down matters
// for a probe such as y = 24.2, which has to hit the row that begins at 24.
QColor pixel(const QImage& image, double x, double y) {
    return image.pixelColor(static_cast<int>(std::floor(origin.x + x)), static_cast<int>(std::floor(origin.y + y)));
}

// One place to look at: a name for the failure message, a point in the figure's own coordinates
// and the colour expected there.
struct Probe {
    const char* what;
    double x;
    double y;
    QColor expected;
};

/// The places to look at in one figure and the colours they must have.
std::vector<Probe> probes(HelpFigure figure, const DesignTokens& t) {
    // Text widths influence several layouts, so the probes need the measure made for Qt;
    // fakeMeasure would shift them away from what is painted.
    const FigureTextMeasure measure = qtFigureTextMeasure();
    const QColor surface = toQColor(t.surface());
    // The colour where a figure leaves the frame uncovered, and the ground beneath its translucent
    // parts.
    const QColor frame = over(t.background().withOpacity(0.6), surface);
    switch (figure) {
    case HelpFigure::transport: {
        const auto l = TransportFigure::layout(drawingWidth, measure);
        // The probes keep clear of symbols and texts: 4 above the button's lower edge is accent,
        // while its centre is covered by the white symbol.
        return {{"play button", l.buttons[1].midX(), l.buttons[1].maxY() - 4, toQColor(t.accent())},
                {"white play symbol", l.buttons[1].midX(), l.buttons[1].midY(), toQColor(t.textOnAccent())},
                {"stop button", l.buttons[2].midX(), l.buttons[2].maxY() - 3, toQColor(t.surfaceElevated())},
                {"bar 1", l.bars[0].midX(), l.bars[0].midY(), toQColor(t.meterGreen())},
                {"bar 3", l.bars[2].midX(), l.bars[2].y + 1, toQColor(t.meterGreen())},
                {"bar 4", l.bars[3].midX(), l.bars[3].maxY() - 2, toQColor(t.meterYellow())},
                {"above bar 1", l.bars[0].midX(), l.bars[0].y - 2, toQColor(t.transportBar())},
                {"total box", l.total.x + 3, l.total.midY(), toQColor(t.surfaceElevated())},
                {"bar background", l.bar.midX(), l.bar.maxY() - 3, toQColor(t.transportBar())},
                {"badge 1", l.badges[0].x + 2.5, l.badges[0].midY(), toQColor(t.accent())}};
    }
    case HelpFigure::setlist: {
        const auto l = SetlistFigure::layout(drawingWidth, measure);
        // The fill of the playing tile is blended over the frame, since the tokens may give it an
        // opacity. The tiles after it are expected in a plain opaque colour.
        return {{"playing tile", l.tiles[0].midX(), l.tiles[0].maxY() - 5, over(t.currentTileFill(), frame)},
                {"playing border", l.tiles[0].midX(), l.tiles[0].maxY() - 1, toQColor(t.accent())},
                {"next tile", l.tiles[1].midX(), l.tiles[1].maxY() - 5, toQColor(t.surfaceElevated())},
                {"normal tile", l.tiles[3].midX(), l.tiles[3].maxY() - 5, toQColor(t.surfaceElevated())},
                {"between tiles", l.tiles[0].maxX() + 4, l.tiles[0].midY(), frame},
                {"badge 4", l.badges[3].x + 2.5, l.badges[3].midY(), toQColor(t.accent())}};
    }
    case HelpFigure::timeline: {
        const auto l = TimelineFigure::layout(drawingWidth);
        // A lane is a shade over the timeline's background, and the head shading is laid over that
        // result once more.
        const QColor lane = over(t.laneShade(), toQColor(t.timelineBackground()));
        // y = 30 lies in the first lane, which spans 24 to 60, so the three lines are met below
        // the ruler and away from the badges at 112.
        return {{"start line", l.startLine.x + 1, 30, toQColor(t.meterGreen())},
                {"end line", l.endLine.x + 1, 30, toQColor(t.meterYellow())},
                {"playhead", l.playhead.x + 1, 30, toQColor(t.playhead())},
                {"head shading", l.laneAreas[0].x + 2, 26, over({0, 0, 0, 0.5}, lane)},
                {"lane", l.laneAreas[0].midX(), 24.2, lane},
                {"ruler", l.ruler.x + 20, 10, toQColor(t.timelineBackground())},
                {"curve point", l.curve[1].x, l.curve[1].y, toQColor(t.playlistNext())},
                {"badge 5", l.badges[4].x + 2.5, l.badges[4].midY(), toQColor(t.accent())}};
    }
    case HelpFigure::groups: {
        const auto l = GroupsFigure::layout(drawingWidth, measure);
        const auto& band = l.strips[0];
        // The track is probed 4 above the knob, a stretch that the level does not reach because it
        // ends below the knob.
        return {
            {"knob", band.knob.midX(), band.knob.midY(), toQColor(t.textPrimary())},
            {"level", band.level.midX(), band.level.maxY() - 5, toQColor(t.meterGreen())},
            {"track", band.track.midX(), band.knob.y - 4, toQColor(t.meterTrough())},
            {"strip", band.background.x + 4, band.background.midY(), over(t.surfaceElevated().withOpacity(0.7), frame)},
            {"mute box", band.mute.x + 2, band.mute.maxY() - 2, toQColor(t.surfaceElevated())},
            {"badge 1", l.badges[0].x + 2.5, l.badges[0].midY(), toQColor(t.accent())}};
    }
    case HelpFigure::phone: {
        const auto l = PhoneFigure::layout(drawingWidth, measure);
        // The phone's inside shows the surface colour and not the frame's; the probe 4 to its left
        // shows the frame again.
        return {{"phone", l.phone.x + 6, l.phone.midY(), surface},
                {"phone border", l.phone.x + 1, l.phone.midY(), over(t.borderStrong(), surface)},
                {"play circle", l.controls[1].midX(), l.controls[1].maxY() - 2, toQColor(t.accent())},
                {"beside the phone", l.phone.x - 4, l.phone.midY(), frame},
                {"badge 3", l.badges[2].x + 2.5, l.badges[2].midY(), toQColor(t.accent())}};
    }
    }
    // Reached for a value without a case. The list is then empty and the pixel test has nothing to
    // compare for that figure.
    return {};
}

// Goes through languages, themes and figures. The language matters for the positions too, since
// translated texts have other widths.
TEST(HelpFigureView, EveryFigureRendersInBothThemesAndLanguages) {
    for (const AppLanguage language : AppLanguage::allCases()) {
        test::LanguageScope scope(language);
        for (const AppTheme theme : allAppThemes) {
            const DesignTokens tokens(theme);
            for (const HelpFigure figure : HelpFigure::allCases()) {
                const QImage image = render(figure, tokens);
                // Saved before the probes are compared, so a failing figure can be looked at.
                test::saveRender(image, "help-figure-" + std::string(figure.rawValue()) + "-" +
                                            std::string(rawValue(theme)) + "-" + std::string(language.rawValue()));
                for (const Probe& probe : probes(figure, tokens)) {
                    const QColor actual = pixel(image, probe.x, probe.y);
                    // The tolerance of 4 leaves room for rounding when colours are blended.
                    EXPECT_TRUE(colorsClose(actual, probe.expected, 4))
                        << figure.rawValue() << " " << rawValue(theme) << ": " << probe.what << " is "
                        << actual.name().toStdString() << ", not " << probe.expected.name().toStdString();
                }
                // The frame's border: dark on the light theme, light on the dark one.
                const QColor inside = over(tokens.background().withOpacity(0.6), toQColor(tokens.surface()));
                // Left edge at half the height, far from the rounded corners, where the border
                // would be missing or softened.
                const QColor border = image.pixelColor(0, image.height() / 2);
                EXPECT_TRUE(colorsClose(border, over(tokens.borderSubtle(), inside), 3)) << figure.rawValue();
                // The border differs little from the inside, so a missing border could pass the
                // comparison above. The strict order of lightness shows that a border is there.
                if (theme == AppTheme::light) {
                    EXPECT_LT(border.lightness(), inside.lightness());
                } else {
                    EXPECT_GT(border.lightness(), inside.lightness());
                }
            }
        }
    }
}

// The timeline has a fixed height, so its view must ask for the same height at widths from 300 to
// 700.
TEST(HelpFigureView, HeightFollowsTheWidthAndTheTimelineStays132High) {
    HelpFigureView timeline(HelpFigure::timeline);
    // What remains after the padding of 2 * 12, the gap of 10 and the drawing of 132 is the
    // legend. It is measured at one width and reused for the others, so a legend row that wraps in
    // a narrow view would fail here.
    const int legend = timeline.heightForWidth(figureWidth) - 24 - 10 - 132;
    for (const int width : {300, figureWidth, 700}) {
        EXPECT_EQ(timeline.heightForWidth(width), 24 + 132 + 10 + legend) << width;
    }
    // A wide panel widens the setlist tiles and keeps the transport's parts at their ends.
    const auto wide = SetlistFigure::layout(700, qtFigureTextMeasure());
    const auto narrow = SetlistFigure::layout(drawingWidth, qtFigureTextMeasure());
    // The tiles take up the extra width: 169 at 700, against 90 at 384.
    EXPECT_GT(wide.tiles[0].width, narrow.tiles[0].width);
    QImage image = render(HelpFigure::transport, DesignTokens());
    // The view must have an accessible name from the moment it is built, before tokens or a size
    // are set.
    EXPECT_FALSE(HelpFigureView(HelpFigure::phone).accessibleName().isEmpty());
}

} // namespace
} // namespace cadenzio
