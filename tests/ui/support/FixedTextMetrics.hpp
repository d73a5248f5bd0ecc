// Text measures that make layouts easy to check by hand: every user-perceived
// character is half the font size wide, bold or not, and a line is the font size
// tall with its baseline at 0.8 of it.
#pragma once

#include "core/text/UnicodeText.hpp"
#include "ui/drawing/TextMetrics.hpp"

namespace cadenzio::test {

class FixedTextMetrics final : public TextMetrics {
public:
    double width(std::string_view text, const DrawFont& font) override {
        return 0.5 * font.size * static_cast<double>(graphemeCount(text));
    }
    Line line(const DrawFont& font) override { return {0.8 * font.size, 0.2 * font.size}; }
};

} // namespace cadenzio::test
