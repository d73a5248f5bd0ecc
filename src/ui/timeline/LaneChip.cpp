/*
 * Lays out a row of texts as draw items over a rounded background. The texts are measured at full
 * size, shrunk together if they exceed the room, and cut only when the smallest scale is still too
 * wide. The widths kept along the way also set the chip's size and each text's x, so they must
 * match the texts and font finally drawn.
 */
#include "ui/timeline/LaneChip.hpp"

#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <numeric>

namespace cadenzio {
namespace {

constexpr std::string_view ellipsis = "\u2026";

/// The start of the text with "…" after it, as many characters as fit; "…"
/// alone, or nothing, when not even the first one does.
std::string tailTruncated(const std::string& text, const DrawFont& font, double maxWidth, TextMetrics& metrics) {
    // Grows the text by whole grapheme clusters, so a cut never splits an accented letter or a
    // joined emoji, and measures each candidate together with its ellipsis.
    if (metrics.width(text, font) <= maxWidth) return text;
    const GraphemeClusters characters = graphemeClusters(text);
    std::string kept;
    std::string best = metrics.width(ellipsis, font) <= maxWidth ? std::string(ellipsis) : std::string();
    for (const std::string_view character : characters) {
        kept += character;
        std::string candidate = kept + std::string(ellipsis);
        if (metrics.width(candidate, font) > maxWidth) break;
        best = std::move(candidate);
    }
    return best;
}

} // namespace

LaneChip LaneChip::make(const std::vector<std::string>& texts, bool emphasized, const DesignTokens& tokens,
                        TextMetrics& metrics, std::optional<double> maxWidth) {
    const double gaps = texts.empty() ? 0 : spacing * static_cast<double>(texts.size() - 1);
    const auto widthsAt = [&](const DrawFont& font) {
        std::vector<double> widths;
        for (const std::string& text : texts) widths.push_back(metrics.width(text, font));
        return widths;
    };
    std::vector<double> widths = widthsAt(font);
    const double natural = std::accumulate(widths.begin(), widths.end(), 0.0);

    DrawFont shown = font;
    std::vector<std::string> shownTexts = texts;
    if (maxWidth) {
        // Padding and gaps keep their size, so only what they leave is shared by the texts. With
        // widths 60 and 40 and a maximum of 91, the room is 91 - 16 - 5 = 70.
        const double room = std::max(*maxWidth - 2 * horizontalPadding - gaps, 0.0);
        if (natural > room) {
            // Here natural is above 0, so the division is sound. In the example 70 / 100 is raised
            // to 0.75.
            const double scale = std::max(room / natural, minimumTextScale);
            shown = font.scaled(scale);
            widths = widthsAt(shown);
            // What still does not fit is cut, the last text first.
            double excess = std::accumulate(widths.begin(), widths.end(), 0.0) - room;
            for (std::size_t i = texts.size(); i-- > 0 && excess > 0;) {
                // If the scaled widths are 45 and 30, the excess is 5 and the last text gets 25.
                // Should it then measure 24, the excess drops to -1 and the first text stays
                // whole.
                const double target = std::max(widths[i] - excess, 0.0);
                shownTexts[i] = tailTruncated(texts[i], shown, target, metrics);
                const double width = metrics.width(shownTexts[i], shown);
                excess -= widths[i] - width;
                widths[i] = width;
            }
        }
    }

    const TextMetrics::Line line = metrics.line(shown);
    LaneChip chip;
    const double content = std::accumulate(widths.begin(), widths.end(), 0.0) + gaps;
    chip.size = {content + 2 * horizontalPadding, line.height() + 2 * verticalPadding};
    chip.items.push_back(DrawFill{
        {0, 0, chip.size.width, chip.size.height}, tokens.surfaceElevated().fadedTo(backgroundOpacity), cornerRadius});
    const RgbaColor color = textColor(emphasized, tokens);
    double x = horizontalPadding;
    for (std::size_t i = 0; i < shownTexts.size(); ++i) {
        chip.items.push_back(DrawText{{x, verticalPadding + line.ascent}, shownTexts[i], shown, color});
        x += widths[i] + spacing;
    }
    return chip;
}

} // namespace cadenzio
