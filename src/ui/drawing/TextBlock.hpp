// A text set in lines within a width, as the views' multi-line and shrinking
// labels show it: wrapped where a word ends, a word longer than the width broken
// between its characters, a line feed always starting a new line. A block limited
// to a number of lines first shrinks its font, down to a smallest scale, and then
// cuts off what still does not fit with "…".
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

struct TextBlock {
    enum class Alignment { leading, center, trailing };

    /// The lines as drawn, without the spaces at their ends.
    std::vector<std::string> lines;
    std::vector<double> lineWidths;
    /// The font after any shrinking.
    DrawFont font;
    TextMetrics::Line line;
    /// The widest line.
    double width = 0;
    /// Its end was cut off for "…": the lines do not read the whole text.
    bool isCut = false;

    double height() const { return static_cast<double>(lines.size()) * line.height(); }
    DrawSize size() const { return {width, height()}; }

    /// The text in lines of at most `maxWidth` (no limit when it is infinite).
    /// `maxLines` 0 allows any number of lines; otherwise the font shrinks, to no
    /// less than `minimumScale` of its size, until the text fits in that many.
    static TextBlock make(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics,
                          int maxLines = 0, double minimumScale = 1);

    /// The text on one line of at most `maxWidth`: whole when it fits, else its
    /// longest start that fits with "…" after it.
    static std::string elided(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics);

    /// The lines as texts in `color`, the first line's top at `top`, each line
    /// placed by `alignment` within the span from `left` over `boxWidth`.
    void draw(DrawList& list, double left, double top, double boxWidth, Alignment alignment, RgbaColor color) const;
};

} // namespace cadenzio
