/*
 * Breaks text into measured lines and turns them into draw items. Making a block wraps the text at
 * full size, then tries smaller fonts, then cuts the last permitted line; whichever step succeeds,
 * the lines are trimmed and measured at the end. While wrapping, lines are views into the caller's
 * text, and they become owned strings before the block is returned. Drawing needs no metrics,
 * since it works from the stored widths and line height.
 */
#include "ui/drawing/TextBlock.hpp"

#include "core/text/UnicodeText.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

constexpr std::string_view kEllipsis = "\u2026";
/// Halvings of the scale range when a limited block shrinks its font.
constexpr int kScaleSearchSteps = 12;

std::string_view withoutTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

/// The text of one paragraph (no line feeds) cut into lines no wider than
/// `maxWidth`. Words are runs of characters up to the next space with the spaces
/// after it; a line never ends inside a word unless the word alone is too wide.
std::vector<std::string_view> wrapParagraph(std::string_view paragraph, const DrawFont& font, double maxWidth,
                                            TextMetrics& metrics) {
    std::vector<std::string_view> lines;
    // An empty paragraph still gives one line, so blank lines keep their height; without a finite
    // width there is nothing to wrap.
    if (paragraph.empty() || !std::isfinite(maxWidth)) {
        lines.push_back(paragraph);
        return lines;
    }
    const double spaceWidth = metrics.width(" ", font);
    std::size_t lineStart = 0;
    double lineWidth = 0; // of the words on the line, spaces after them included
    std::size_t at = 0;
    while (at < paragraph.size()) {
        std::size_t end = paragraph.find(' ', at);
        if (end == std::string_view::npos) end = paragraph.size();
        std::size_t spacesEnd = end;
        while (spacesEnd < paragraph.size() && paragraph[spacesEnd] == ' ') ++spacesEnd;
        const std::string_view word = paragraph.substr(at, end - at);
        const double wordWidth = word.empty() ? 0 : metrics.width(word, font);
        // Counted apart from the word, so that spaces at a line's end may run past the width
        // without forcing a break.
        const double spacesWidth = static_cast<double>(spacesEnd - end) * spaceWidth;

        // With characters 1 wide and a limit of 10, "hello world" has 6 on the line after "hello
        // "; 5 more would make 11, so the line ends at offset 6.
        if (at > lineStart && lineWidth + wordWidth > maxWidth) {
            lines.push_back(paragraph.substr(lineStart, at - lineStart));
            lineStart = at;
            lineWidth = 0;
        }
        // An overlong word starts on a fresh line, because the break above has already moved
        // lineStart to it.
        if (at == lineStart && wordWidth > maxWidth) {
            // Too wide for any line: break it between characters.
            double width = 0;
            const GraphemeClusters characters = graphemeClusters(word);
            for (const std::string_view character : characters) {
                const double characterWidth = metrics.width(character, font);
                // Relies on the characters being views into the paragraph's own storage.
                const std::size_t offset = static_cast<std::size_t>(character.data() - paragraph.data());
                // The first character of a line is taken even when it is wider than the limit;
                // otherwise empty lines would be added.
                if (offset > lineStart && width + characterWidth > maxWidth) {
                    lines.push_back(paragraph.substr(lineStart, offset - lineStart));
                    lineStart = offset;
                    width = 0;
                }
                width += characterWidth;
            }
            // The tail of the broken word leaves its line open for the words that follow.
            lineWidth = width + spacesWidth;
        } else {
            lineWidth += wordWidth + spacesWidth;
        }
        at = spacesEnd;
    }
    lines.push_back(paragraph.substr(lineStart));
    return lines;
}

std::vector<std::string_view> wrap(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // Drops the carriage return of a CR LF line end, which would otherwise stay in the line.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        for (const std::string_view line : wrapParagraph(paragraph, font, maxWidth, metrics)) lines.push_back(line);
        // Tested after the paragraph is added, so a text ending in a line feed gets a last empty
        // line.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

/// The longest start of `text` that fits `maxWidth` with "…" after it.
std::string elidedLine(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics) {
    const std::string whole(withoutTrailingSpaces(text));
    if (metrics.width(whole, font) <= maxWidth) return whole;
    const GraphemeClusters characters = graphemeClusters(whole);
    // fits is a count taken to fit, tooMany one that does not. For ten characters 1 wide, "…" also
    // 1 wide and a limit of 6, the middles 5, 7 and 6 leave fits at 5. When not even one character
    // fits, the result is "…" alone.
    std::size_t fits = 0, tooMany = characters.size();
    const auto prefix = [&](std::size_t count) {
        return std::string(withoutTrailingSpaces(joinedCharacters(characters.all().subspan(0, count)))) +
               std::string(kEllipsis);
    };
    while (tooMany - fits > 1) {
        const std::size_t middle = (fits + tooMany) / 2;
        (metrics.width(prefix(middle), font) <= maxWidth ? fits : tooMany) = middle;
    }
    return prefix(fits);
}

TextBlock finished(std::vector<std::string> lines, const DrawFont& font, TextMetrics& metrics) {
    TextBlock block;
    block.font = font;
    block.line = metrics.line(font);
    for (std::string& line : lines) {
        // Trimmed before measuring, so that trailing spaces do not shift centred or trailing
        // lines.
        line = std::string(withoutTrailingSpaces(line));
        block.lineWidths.push_back(line.empty() ? 0 : metrics.width(line, font));
        block.width = std::max(block.width, block.lineWidths.back());
    }
    block.lines = std::move(lines);
    return block;
}

std::vector<std::string> owned(const std::vector<std::string_view>& lines) { return {lines.begin(), lines.end()}; }

} // namespace

TextBlock TextBlock::make(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics,
                          int maxLines, double minimumScale) {
    maxWidth = std::max(maxWidth, 0.0);
    const auto fits = [&](const std::vector<std::string_view>& lines) {
        return maxLines <= 0 || static_cast<int>(lines.size()) <= maxLines;
    };
    std::vector<std::string_view> lines = wrap(text, font, maxWidth, metrics);
    if (fits(lines)) return finished(owned(lines), font, metrics);

    // Shrink: the largest scale at which the text fits, found by halving.
    const double smallest = std::clamp(minimumScale, 0.01, 1.0);
    // With the default scale of 1 this repeats the first wrap, fails again and leads straight to
    // the cutting below.
    lines = wrap(text, font.scaled(smallest), maxWidth, metrics);
    if (fits(lines)) {
        // low is a scale known to fit, so the wrap at low after the loop keeps within maxLines.
        // Twelve halvings narrow the range to 1/4096 of its width.
        double low = smallest, high = 1;
        for (int step = 0; step < kScaleSearchSteps; ++step) {
            const double middle = (low + high) / 2;
            (fits(wrap(text, font.scaled(middle), maxWidth, metrics)) ? low : high) = middle;
        }
        return finished(owned(wrap(text, font.scaled(low), maxWidth, metrics)), font.scaled(low), metrics);
    }

    // Still too long at the smallest scale: keep the lines that fit and cut the rest.
    const DrawFont small = font.scaled(smallest);
    std::vector<std::string> kept(lines.begin(), lines.begin() + maxLines - 1);
    // Runs to the end of the whole text, not of that line, so the cut line can fill up with what
    // had wrapped further down. The subtraction needs the lines to be views into text.
    const std::string_view rest(
        lines[static_cast<std::size_t>(maxLines - 1)].data(),
        static_cast<std::size_t>(text.data() + text.size() - lines[static_cast<std::size_t>(maxLines - 1)].data()));
    std::string restOnOneLine(rest);
    std::replace(restOnOneLine.begin(), restOnOneLine.end(), '\n', ' ');
    kept.push_back(elidedLine(restOnOneLine, small, maxWidth, metrics));
    // A surplus of nothing but spaces or line feeds is trimmed away and does not count as cut.
    const bool isCut = kept.back() != withoutTrailingSpaces(restOnOneLine);
    TextBlock block = finished(std::move(kept), small, metrics);
    block.isCut = isCut;
    return block;
}

void TextBlock::draw(DrawList& list, double left, double top, double boxWidth, Alignment alignment,
                     RgbaColor color) const {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        double x = left;
        if (alignment == Alignment::center) x += (boxWidth - lineWidths[i]) / 2;
        if (alignment == Alignment::trailing) x += boxWidth - lineWidths[i];
        const double baseline = top + static_cast<double>(i) * line.height() + line.ascent;
        list.push_back(DrawText{{x, baseline}, lines[i], font, color});
    }
}

std::string TextBlock::elided(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics) {
    return elidedLine(text, font, maxWidth, metrics);
}

} // namespace cadenzio
