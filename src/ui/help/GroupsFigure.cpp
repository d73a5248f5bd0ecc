/*
 * Computes where everything in a picture of three mixer strips goes and turns those rectangles
 * into drawing items. The layout step measures the names and captions first, since the strips
 * share one height and one set of rows, then stacks each strip from top to bottom around its
 * centre line. The drawing step runs the layout itself and adds the badges after the strips, so
 * that they lie on top.
 */
#include "ui/help/GroupsFigure.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/help/FigureBadge.hpp"

#include <algorithm>
#include <tuple>

namespace cadenzio {
namespace {

const DrawFont nameFont{11, DrawFont::Weight::semibold};
const DrawFont muteFont{9, DrawFont::Weight::bold};
const DrawFont layoutFont{8, DrawFont::Weight::bold};
const DrawFont captionFont{10, DrawFont::Weight::regular, DrawFont::Design::monospaced};

constexpr double boxHeight = 18;
constexpr double muteWidth = 20;
constexpr double layoutWidth = 30;
constexpr double boxSpacing = 4;
constexpr double trackWidth = 6;

const char* layoutText(const GroupsFigure::Strip& strip) { return strip.stereo ? "ST" : "MONO"; }

} // namespace

// Serves both measuring and drawing, so the caption's rectangle fits the text that is put in it.
std::string GroupsFigure::outputCaption(const Strip& strip) { return L("Out %@", strip.output); }

// Each strip gets a third of the width left after two gaps: 316 points give (316 - 16) / 3 = 100,
// with strips starting at 0, 108 and 216. Below 16 points the strip width stays 0 instead of
// turning negative, while texts, fader and boxes keep their size and reach past the background.
GroupsFigure::Layout GroupsFigure::layout(double width, const FigureTextMeasure& measure) {
    Layout layout;
    const double stripWidth = std::max(0.0, (width - 2 * stripSpacing) / 3);
    std::array<DrawSize, 3> names{}, captions{};
    double nameHeight = 0, captionHeight = 0;
    for (std::size_t index = 0; index < strips.size(); ++index) {
        names[index] = measure(strips[index].name, nameFont);
        captions[index] = measure(outputCaption(strips[index]), captionFont);
        // The tallest text sets the height of its row, so faders and boxes line up across the
        // strips even if one name measures taller.
        nameHeight = std::max(nameHeight, names[index].height);
        captionHeight = std::max(captionHeight, captions[index].height);
    }
    // Four rows and the three gaps between them. The fixed parts come to 20 + 78 + 18 + 18 = 134
    // points, plus the two text heights; a row added in the loop below must be counted here too,
    // or it runs out of the background.
    const double height =
        2 * verticalPadding + nameHeight + faderFrameHeight + boxHeight + captionHeight + 3 * columnSpacing;

    for (std::size_t index = 0; index < strips.size(); ++index) {
        const Strip& strip = strips[index];
        StripLayout& s = layout.strips[index];
        const double x = static_cast<double>(index) * (stripWidth + stripSpacing);
        const double mid = x + stripWidth / 2;
        s.background = {x, 0, stripWidth, height};
        double y = verticalPadding;
        s.name = {mid - names[index].width / 2, y + (nameHeight - names[index].height) / 2, names[index].width,
                  names[index].height};
        y += nameHeight + columnSpacing;
        s.fader = {mid - knobDiameter / 2, y, knobDiameter, faderFrameHeight};
        const double bottom = s.fader.maxY();
        s.track = {mid - trackWidth / 2, bottom - faderTrackHeight, trackWidth, faderTrackHeight};
        // The bar reaches 80 % of the knob's travel: a level of 0.7 gives a bar of 39.2 points
        // below a knob centred 49 points above the bottom.
        const double levelHeight = strip.level * faderTrackHeight * 0.8;
        s.level = {mid - trackWidth / 2, bottom - levelHeight, trackWidth, levelHeight};
        const double knobCentre = bottom - strip.level * faderTrackHeight;
        s.knob = {mid - knobDiameter / 2, knobCentre - knobDiameter / 2, knobDiameter, knobDiameter};
        y += faderFrameHeight + columnSpacing;
        // The two boxes are centred as one pair, 20 + 4 + 30 = 54 points wide, so the pair starts
        // 27 points left of the middle.
        const double boxesX = mid - (muteWidth + boxSpacing + layoutWidth) / 2;
        s.mute = {boxesX, y, muteWidth, boxHeight};
        s.layoutBox = {boxesX + muteWidth + boxSpacing, y, layoutWidth, boxHeight};
        y += boxHeight + columnSpacing;
        s.caption = {mid - captions[index].width / 2, y + (captionHeight - captions[index].height) / 2,
                     captions[index].width, captions[index].height};
    }
    // A badge's place in this array gives its number, so the order has to match the legend texts
    // for this figure.
    const StripLayout& first = layout.strips[0];
    layout.badges = {FigureBadge::atTopTrailing(first.fader, 18, 4), FigureBadge::atTopLeading(first.mute, -8, -8),
                     FigureBadge::atTopTrailing(first.caption, 14, -8),
                     FigureBadge::atTopTrailing(first.layoutBox, 8, -8)};
    return layout;
}

FigureDrawing GroupsFigure::draw(double width, const DesignTokens& tokens, const FigureTextMeasure& measure) {
    // The qualified name is needed because the local variable hides the method of the same name.
    const Layout layout = GroupsFigure::layout(width, measure);
    FigureDrawing drawing;
    drawing.size = {width, layout.strips[0].background.height};
    for (std::size_t index = 0; index < strips.size(); ++index) {
        const Strip& strip = strips[index];
        const StripLayout& s = layout.strips[index];
        drawing.add(
            FigureShape{.rect = s.background, .cornerRadius = 10, .fill = fadedBy(tokens.surfaceElevated(), 0.7)});
        drawing.add(FigureText{.rect = s.name, .text = strip.name, .font = nameFont, .color = tokens.textPrimary()});
        // Track, level and knob overlap, so they are added from back to front.
        drawing.add(FigureShape{.rect = s.track, .cornerRadius = 3, .fill = tokens.meterTrough()});
        drawing.add(FigureShape{.rect = s.level, .cornerRadius = 3, .fill = tokens.meterGreen()});
        drawing.add(FigureShape{.kind = FigureShape::Kind::circle, .rect = s.knob, .fill = tokens.textPrimary()});
        // Both tuples must have the same type for this braced list to compile, which is why the
        // box text is a plain C string in each.
        for (const auto& [box, text, font] :
             {std::tuple{s.mute, "M", muteFont}, std::tuple{s.layoutBox, layoutText(strip), layoutFont}}) {
            drawing.add(FigureShape{.rect = box, .cornerRadius = 4, .fill = tokens.surfaceElevated()});
            drawing.add(FigureText{.rect = box,
                                   .text = text,
                                   .font = font,
                                   .color = tokens.textSecondary(),
                                   .align = FigureText::Align::center});
        }
        drawing.add(FigureText{
            .rect = s.caption, .text = outputCaption(strip), .font = captionFont, .color = tokens.textSecondary()});
    }
    for (std::size_t index = 0; index < layout.badges.size(); ++index) {
        FigureBadge::draw(drawing, static_cast<int>(index) + 1, layout.badges[index], tokens);
    }
    return drawing;
}

} // namespace cadenzio
