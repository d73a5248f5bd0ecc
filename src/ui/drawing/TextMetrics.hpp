// How wide a text is and how tall a line of a font is: what the Qt-free layouts
// need to know of fonts. The Qt side answers from the real fonts; tests may give
// simple fixed measures.
#pragma once

#include "ui/drawing/DrawFont.hpp"

#include <string_view>

namespace cadenzio {

class TextMetrics {
public:
    struct Line {
        /// From the top of the line to the baseline.
        double ascent = 0;
        /// From the baseline to the bottom of the line.
        double descent = 0;

        double height() const { return ascent + descent; }
    };

    virtual ~TextMetrics() = default;

    /// The advance width of the text (UTF-8) set on one line.
    virtual double width(std::string_view text, const DrawFont& font) = 0;
    virtual Line line(const DrawFont& font) = 0;
};

} // namespace cadenzio
