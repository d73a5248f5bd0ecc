/*
 * Sizes labels from measured text, moves them, and shortens text to a width. A label is built at
 * the origin first and positioned afterwards, so its size is known before its place is chosen.
 */
#include "ui/lanes/LaneLabels.hpp"

#include "core/text/UnicodeText.hpp"

#include <vector>

namespace cadenzio {

namespace {

// Needs head + tail to be at most the number of characters; otherwise the tail's start index would
// wrap or repeat characters of the head.
std::string joined(const GraphemeClusters& characters, std::size_t head, std::size_t tail) {
    std::string text;
    for (std::size_t i = 0; i < head; ++i) text += characters[i];
    text += cutMark;
    for (std::size_t i = characters.size() - tail; i < characters.size(); ++i) text += characters[i];
    return text;
}

} // namespace

LaneLabel makeLaneLabel(std::string text, const LaneLabelStyle& style, TextMetrics& metrics) {
    const double width = metrics.width(text, style.font);
    const TextMetrics::Line line = metrics.line(style.font);
    LaneLabel label;
    label.box = {{0, 0, width + 2 * style.horizontalPadding, line.height() + 2 * style.verticalPadding},
                 style.background,
                 style.cornerRadius,
                 RoundedCorners::all};
    label.text = {
        {style.horizontalPadding, style.verticalPadding + line.ascent}, std::move(text), style.font, style.textColor};
    return label;
}

LaneLabel placedAt(LaneLabel label, double x, double y) {
    // Box and text shift by the same distance, which keeps the padding and baseline intact
    // wherever the label stood before.
    const double dx = x - label.box.rect.x;
    const double dy = y - label.box.rect.y;
    label.box.rect.x += dx;
    label.box.rect.y += dy;
    label.text.origin.x += dx;
    label.text.origin.y += dy;
    return label;
}

std::string middleTruncated(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics) {
    if (metrics.width(text, font) <= maxWidth) return std::string(text);
    if (metrics.width(cutMark, font) > maxWidth) return {};
    const GraphemeClusters characters = graphemeClusters(text);
    // The most characters kept that still fit, the start getting the odd one.
    std::size_t low = 0;
    // The whole text has already failed to fit, so at least one character must go.
    std::size_t high = characters.size() > 0 ? characters.size() - 1 : 0;
    while (low < high) {
        // Rounding up makes low advance when the two bounds are neighbours; rounding down would
        // loop forever. Keeping 5 characters means 3 from the start and 2 from the end.
        const std::size_t kept = (low + high + 1) / 2;
        if (metrics.width(joined(characters, kept - kept / 2, kept / 2), font) <= maxWidth) {
            low = kept;
        } else {
            high = kept - 1;
        }
    }
    return joined(characters, low - low / 2, low / 2);
}

} // namespace cadenzio
