/*
 * Builds the chip in one pass: colour from the level, text from the spare seconds, size from
 * measuring both fonts. Measuring comes first because the capsule, added first so that it lies
 * beneath, must already span the symbol and text that follow it.
 */
#include "ui/stage/SlotChipLayout.hpp"

#include "core/stage/SlotFormat.hpp"
#include "ui/stage/SlotFormatColor.hpp"

#include <algorithm>

namespace cadenzio {

SlotChipLayout SlotChipLayout::make(const std::optional<SlotStatus>& status, const DesignTokens& tokens,
                                    TextMetrics& metrics) {
    SlotChipLayout chip;
    if (!status) return chip;

    const RgbaColor color = SlotFormat::color(status->level(), tokens);
    const DrawFont textFont{captionSize, DrawFont::Weight::semibold, DrawFont::Design::monospaced};
    const DrawFont symbolFont{captionSize, DrawFont::Weight::regular, DrawFont::Design::standard};
    const std::string text = SlotFormat::signedDuration(status->slackSeconds);
    const TextMetrics::Line textLine = metrics.line(textFont);
    // The symbol is a square as tall as a line of the caption style.
    const double symbolSide = metrics.line(symbolFont).height();
    const double contentHeight = std::max(symbolSide, textLine.height());
    const double textWidth = metrics.width(text, textFont);

    // A symbol side of 12 and a text 30 wide give 8 + 12 + 5 + 30 + 8 = 63 across; with a text
    // line no taller than 12, the height is 4 + 12 + 4 = 20.
    chip.size = {horizontalPadding + symbolSide + spacing + textWidth + horizontalPadding,
                 verticalPadding + contentHeight + verticalPadding};
    chip.items.push_back(
        DrawFill{{0, 0, chip.size.width, chip.size.height}, fadedBy(color, fillOpacity), chip.size.height / 2});
    chip.items.push_back(
        DrawSymbol{DrawSymbol::Kind::clockWithCheckmark,
                   {horizontalPadding, verticalPadding + (contentHeight - symbolSide) / 2, symbolSide, symbolSide},
                   color});
    const double textTop = verticalPadding + (contentHeight - textLine.height()) / 2;
    // Text is placed by its baseline, so the ascent is added to the top of the centred line.
    chip.items.push_back(
        DrawText{{horizontalPadding + symbolSide + spacing, textTop + textLine.ascent}, text, textFont, color});

    chip.toolTip = SlotFormat::headline(*status);
    if (const std::optional<std::string> detail = SlotFormat::detail(*status)) chip.toolTip += "\n" + *detail;
    return chip;
}

} // namespace cadenzio
