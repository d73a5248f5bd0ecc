/*
 * Draws a miniature timeline whose horizontal positions are fractions of the space right of the
 * header column, while all heights are fixed. The layout therefore needs only the width; texts are
 * measured during drawing. Background, ruler, lanes and curve are added inside a rounded clip, and
 * after it come the shades, the three vertical lines and their badges. That order matters: the
 * shades have to darken finished lanes, and the lines and their badges have to stay unshaded.
 */
#include "ui/help/TimelineFigure.hpp"

#include "ui/drawing/DrawItem.hpp"
#include "ui/help/FigureBadge.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

const DrawFont rulerFont{8, DrawFont::Weight::regular, DrawFont::Design::monospaced};
const DrawFont laneNameFont{10, DrawFont::Weight::semibold};
constexpr const char* rulerText = "0:00 \u00b7 \u00b7 \u00b7 \u00b7 1:00 \u00b7 \u00b7 \u00b7 \u00b7 2:00";

constexpr RgbaColor shade{0, 0, 0, 0.5};

} // namespace

double TimelineFigure::strokeHalfHeight(double seed, int index, double areaHeight) {
    // The sine's absolute value runs from 0 to 1, so the factor stays between 0.35 and 0.9. Stroke
    // 0 has a sine of 0 and gets 0.35 * 36 / 2 = 6.3 in a lane 36 high; the upper limit there is
    // 16.2. No random source is used, so the same seed gives the same waveform each time.
    return (std::abs(std::sin(seed * index * 0.21)) * 0.55 + 0.35) * areaHeight / 2;
}

TimelineFigure::Layout TimelineFigure::layout(double width) {
    Layout layout;
    const double hw = headerWidth;
    const double rulerWidth = std::max(0.0, width - hw);
    layout.ruler = {hw, 0, rulerWidth, rulerHeight};
    for (std::size_t index = 0; index < layout.ticks.size(); ++index) {
        // Nine ticks split the ruler into eighths, with even ones 8 high and odd ones 4. At a
        // width of 454 the ruler is 400 wide, so ticks stand 50 apart, starting at 54.
        layout.ticks[index] = {hw + rulerWidth * static_cast<double>(index) * 0.125, 14, 1, index % 2 == 0 ? 8.0 : 4.0};
    }
    for (std::size_t index = 0; index < lanes.size(); ++index) {
        const double top = rulerHeight + static_cast<double>(index) * laneHeight;
        layout.laneAreas[index] = {hw, top, rulerWidth, laneHeight};
        layout.colourBars[index] = {6, top + (laneHeight - 22) / 2, 3, 22};
    }

    const double span = rulerWidth;
    // For a width of 454 the start line falls at 94, the playhead at 206 and the end line at 398.
    // The head shade then covers 54 to 94 and the tail shade 398 to 454, both below the ruler.
    const double start = hw + 0.1 * span;
    const double end = hw + 0.86 * span;
    const double playhead = hw + 0.38 * span;
    layout.headShade = {hw, rulerHeight, start - hw, height - rulerHeight};
    layout.tailShade = {end, rulerHeight, std::max(0.0, width - end), height - rulerHeight};
    layout.startLine = {start, 0, 2, height};
    layout.endLine = {end, 0, 2, height};
    layout.playhead = {playhead, 0, 2, height};

    // Index 1 has to be the lane flagged for a curve in the lane table; reordering the lanes means
    // changing both.
    const DrawRect& bass = layout.laneAreas[1];
    const auto at = [&bass](double x, double y) {
        return DrawPoint{bass.x + x * bass.width, bass.y + y * bass.height};
    };
    // Positions are fractions of the lane, with y growing downwards, so 0.25 lies higher than 0.7.
    // In this lane, whose top is at 60, they become 69 and 85.2.
    layout.curve = {at(0.04, 0.7), at(0.45, 0.7), at(0.55, 0.25), at(0.8, 0.25), at(0.9, 0.7)};

    const DrawRect rulerRow{0, 0, width, rulerHeight};
    const DrawPoint curveBadge = at(0.62, 0.1);
    layout.badges = {FigureBadge::atTopTrailing(rulerRow, -6, 4),
                     {start - 8, height - 20, FigureBadge::diameter, FigureBadge::diameter},
                     {end - 8, height - 20, FigureBadge::diameter, FigureBadge::diameter},
                     {playhead - 8, height - 20, FigureBadge::diameter, FigureBadge::diameter},
                     FigureBadge::centredOn({curveBadge.x, curveBadge.y + 6})};
    return layout;
}

FigureDrawing TimelineFigure::draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure) {
    const Layout layout = TimelineFigure::layout(width);
    FigureDrawing drawing;
    drawing.size = {width, height};
    const DrawRect whole{0, 0, width, height};
    drawing.add(FigureShape{.rect = whole, .cornerRadius = cornerRadius, .fill = tokens.timelineBackground()});
    // Must be matched by the clip end below; everything added between the two is trimmed to the
    // rounded outline.
    drawing.add(FigureClipBegin{whole, cornerRadius});

    for (const DrawRect& tick : layout.ticks) {
        drawing.add(FigureShape{.rect = tick, .fill = fadedBy(tokens.textSecondary(), 0.5)});
    }
    const DrawSize text = measure(rulerText, rulerFont);
    drawing.add(FigureText{.rect = {layout.ruler.x, 0, text.width, text.height},
                           .text = rulerText,
                           .font = rulerFont,
                           .color = tokens.textSecondary()});
    FigureBadge::draw(drawing, 1, layout.badges[0], tokens);

    for (std::size_t index = 0; index < lanes.size(); ++index) {
        const Lane& lane = lanes[index];
        const DrawRect& area = layout.laneAreas[index];
        const DrawRect& bar = layout.colourBars[index];
        drawing.add(FigureShape{.rect = bar, .cornerRadius = 1, .fill = tokens.accent()});
        const DrawSize name = measure(lane.name, laneNameFont);
        // The bar ends at 9, so the name starts at 13 and may be at most 41 wide before it would
        // enter the waveform area.
        drawing.add(FigureText{.rect = {bar.maxX() + 4, area.midY() - name.height / 2,
                                        std::min(name.width, headerWidth - bar.maxX() - 4), name.height},
                               .text = lane.name,
                               .font = laneNameFont,
                               .color = tokens.textPrimary()});

        drawing.add(FigureShape{.rect = area, .fill = tokens.laneShade()});
        FigureStroke waveform{.width = 1.5, .color = fadedBy(tokens.accent(), 0.75)};
        for (int stroke = 0; stroke < strokeCount; ++stroke) {
            // Dividing by one less than the count puts the first stroke on the left edge and the
            // last on the right edge.
            const double x = area.x + area.width * stroke / (strokeCount - 1);
            const double a = strokeHalfHeight(lane.seed, stroke, area.height);
            // Points go in as top and bottom pairs around the lane's middle, one pair per stroke,
            // so the two pushes belong together.
            waveform.points.push_back({x, area.midY() - a});
            waveform.points.push_back({x, area.midY() + a});
        }
        drawing.add(std::move(waveform));

        if (lane.curve) {
            drawing.add(
                FigureStroke{.points = layout.curve, .joined = true, .width = 1.5, .color = tokens.playlistNext()});
            // Skips the first vertex, where the curve merely begins; the other four get a dot.
            for (std::size_t vertex = 1; vertex < layout.curve.size(); ++vertex) {
                const DrawPoint point = layout.curve[vertex];
                drawing.add(FigureShape{.kind = FigureShape::Kind::circle,
                                        .rect = {point.x - 3.5, point.y - 3.5, 7, 7},
                                        .fill = tokens.playlistNext()});
            }
            FigureBadge::draw(drawing, 5, layout.badges[4], tokens);
        }
    }
    drawing.add(FigureClipEnd{});

    drawing.add(FigureShape{.rect = layout.headShade, .fill = shade});
    drawing.add(FigureShape{.rect = layout.tailShade, .fill = shade});
    drawing.add(FigureShape{.rect = layout.startLine, .fill = tokens.meterGreen()});
    drawing.add(FigureShape{.rect = layout.endLine, .fill = tokens.meterYellow()});
    drawing.add(FigureShape{.rect = layout.playhead, .fill = tokens.playhead()});
    // Badges 1 and 5 were already added inside the clip, so only the three line badges remain, at
    // indices 1 to 3.
    for (int badge = 2; badge <= 4; ++badge) {
        FigureBadge::draw(drawing, badge, layout.badges[static_cast<std::size_t>(badge - 1)], tokens);
    }
    return drawing;
}

} // namespace cadenzio
