/*
 * Supplies the explanations for a figure's numbered badges and lays them out as rows, each a badge
 * followed by its text. The texts are looked up per figure and then measured one by one while a
 * running height moves down the drawing. The finished size covers the widest row and the sum of
 * the rows.
 */
#include "ui/help/HelpFigureLegend.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/TextStyle.hpp"
#include "ui/help/FigureBadge.hpp"

#include <algorithm>

namespace cadenzio {

// A text's position is its only link to a badge, so adding or moving one here means changing the
// badge order of that figure as well.
std::vector<std::string> HelpFigureLegend::items(HelpFigure figure) {
    switch (figure) {
    case HelpFigure::transport:
        return {L("Play / Pause"), L("Stop"), L("Time of the song – click to switch counting"), L("Level meters"),
                L("Playlist total – opens the countdown")};
    case HelpFigure::setlist:
        return {L("Playing now"), L("Plays next"), L("Pin: choose the next song"),
                L("Handle: drag to change the order")};
    case HelpFigure::timeline:
        return {L("Ruler – click to jump"), L("Green line: where the song starts"),
                L("Yellow line: where the song ends"), L("Playhead"), L("Volume curve – click to add a point")};
    case HelpFigure::groups: return {L("Group fader"), L("Mute"), L("Output of the sound card"), L("Mono / stereo")};
    case HelpFigure::phone: return {L("Phone"), L("Wi-Fi or network cable"), L("Main computer (master)")};
    }
    return {};
}

FigureDrawing HelpFigureLegend::draw(const std::vector<std::string>& items, const DesignTokens& tokens,
                                     const FigureTextMeasure& measure) {
    FigureDrawing legend;
    const DrawFont font{TextStyle::caption};
    double y = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        // The gap goes between rows only: three rows of 16 points start at 0, 20 and 40 and end at
        // 56. An empty list ends at height 0.
        if (index > 0) y += rowSpacing;
        const DrawSize text = measure(items[index], font);
        // The taller of badge and text sets the row, and the other is centred in it.
        const double rowHeight = std::max(FigureBadge::diameter, text.height);
        FigureBadge::draw(
            legend, static_cast<int>(index) + 1,
            {0, y + (rowHeight - FigureBadge::diameter) / 2, FigureBadge::diameter, FigureBadge::diameter}, tokens);
        const double textX = FigureBadge::diameter + badgeSpacing;
        legend.add(FigureText{.rect = {textX, y + (rowHeight - text.height) / 2, text.width, text.height},
                              .text = items[index],
                              .font = font,
                              .color = tokens.textSecondary()});
        // Texts are not wrapped to a given width, so a long one simply makes the legend wider.
        legend.size.width = std::max(legend.size.width, textX + text.width);
        y += rowHeight;
    }
    legend.size.height = y;
    return legend;
}

} // namespace cadenzio
