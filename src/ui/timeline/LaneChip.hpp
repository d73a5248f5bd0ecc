// A short label laid over a timeline lane (a media caption, a timecode text) as
// a small rounded chip: texts in one row at 10 pt medium weight, in the primary
// text colour when emphasised and the secondary one otherwise, 8 pt of space
// left and right and 4 pt above and below, on the raised surface colour at 85 %.
// Given less width than it needs, the texts shrink down to 0.75 of their size
// and are then cut with an ellipsis from the last one backwards.
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

struct LaneChip {
    static constexpr DrawFont font{10, DrawFont::Weight::medium, DrawFont::Design::standard};
    static constexpr double horizontalPadding = 8;
    static constexpr double verticalPadding = 4;
    static constexpr double cornerRadius = 4;
    static constexpr double backgroundOpacity = 0.85;
    /// Between two texts of the row.
    static constexpr double spacing = 5;
    static constexpr double minimumTextScale = 0.75;

    DrawSize size;
    /// The background, then the texts, with the chip's top-left corner at (0, 0).
    DrawList items;

    /// The chip of the texts, at most `maxWidth` wide when one is given.
    static LaneChip make(const std::vector<std::string>& texts, bool emphasized, const DesignTokens& tokens,
                         TextMetrics& metrics, std::optional<double> maxWidth = std::nullopt);

    static RgbaColor textColor(bool emphasized, const DesignTokens& tokens) {
        return emphasized ? tokens.textPrimary() : tokens.textSecondary();
    }
};

} // namespace cadenzio
