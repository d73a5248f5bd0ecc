/*
 * Builds the complete block for a help figure: it picks the drawing, puts the legend under it and
 * surrounds both with a bordered background. The frame's height is known only after both parts are
 * drawn, so they are built first and then copied in at their offsets. The accessible label is read
 * back from the finished items.
 */
#include "ui/help/HelpFigureFrame.hpp"

#include "ui/drawing/DrawItem.hpp"
#include "ui/help/GroupsFigure.hpp"
#include "ui/help/HelpFigureLegend.hpp"
#include "ui/help/PhoneFigure.hpp"
#include "ui/help/SetlistFigure.hpp"
#include "ui/help/TimelineFigure.hpp"
#include "ui/help/TransportFigure.hpp"

#include <algorithm>

namespace cadenzio {

FigureDrawing HelpFigureFrame::drawing(HelpFigure figure, double width, const DesignTokens& tokens,
                                       const FigureTextMeasure& measure) {
    switch (figure) {
    case HelpFigure::transport: return TransportFigure::draw(width, tokens, measure);
    case HelpFigure::setlist: return SetlistFigure::draw(width, tokens, measure);
    case HelpFigure::timeline: return TimelineFigure::draw(width, tokens, measure);
    case HelpFigure::groups: return GroupsFigure::draw(width, tokens, measure);
    case HelpFigure::phone: return PhoneFigure::draw(width, tokens, measure);
    }
    // Reached only for a value outside the enumerators above; the result is a drawing without
    // items.
    return {};
}

FigureDrawing HelpFigureFrame::draw(HelpFigure figure, double width, const DesignTokens& tokens,
                                    const FigureTextMeasure& measure) {
    // The padding is taken off both sides, so a frame 400 points wide leaves 376 for the figure.
    const double innerWidth = std::max(0.0, width - 2 * padding);
    const FigureDrawing picture = drawing(figure, innerWidth, tokens, measure);
    const FigureDrawing legend = HelpFigureLegend::draw(HelpFigureLegend::items(figure), tokens, measure);

    FigureDrawing frame;
    // A picture of 160 points and a legend of 90 give 12 + 160 + 10 + 90 + 12 = 284.
    frame.size = {width, padding + picture.size.height + spacing + legend.size.height + padding};
    const DrawRect outline{0, 0, frame.size.width, frame.size.height};
    // Added first, because later items are painted over it.
    frame.add(FigureShape{.rect = outline,
                          .cornerRadius = cornerRadius,
                          .fill = fadedBy(tokens.background(), 0.6),
                          .border = tokens.borderSubtle(),
                          .borderWidth = 1});
    frame.append(picture, drawingOrigin());
    frame.append(legend, {padding, padding + picture.size.height + spacing});
    return frame;
}

std::string HelpFigureFrame::accessibleLabel(const FigureDrawing& frame) {
    std::string label;
    for (const FigureItem& item : frame.items) {
        const auto* text = std::get_if<FigureText>(&item);
        // Shapes, symbols, strokes and clips carry no text and are skipped, so they leave no stray
        // commas.
        if (!text) continue;
        if (!label.empty()) label += ", ";
        label += text->text;
    }
    return label;
}

} // namespace cadenzio
