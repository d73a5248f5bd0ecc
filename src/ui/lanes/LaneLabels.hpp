// The small labels of a lane's waveform area: a one-line text on a rounded box
// with space around the text, at the text's natural size, and the middle
// truncation of a text that must fit a width.
#pragma once

#include "ui/drawing/TextMetrics.hpp"
#include "ui/lanes/LaneDrawing.hpp"

#include <string>
#include <string_view>

namespace cadenzio {

struct LaneLabelStyle {
    DrawFont font;
    RgbaColor textColor;
    RgbaColor background;
    /// Space left and right of the text, and above and below it.
    double horizontalPadding = 4;
    double verticalPadding = 0;
    double cornerRadius = 3;
};

/// What stands for the characters a cut text leaves out.
inline constexpr std::string_view cutMark = "…";

/// The label with its box's top-left corner at (0, 0).
LaneLabel makeLaneLabel(std::string text, const LaneLabelStyle& style, TextMetrics& metrics);

/// The label moved so that its box's top-left corner is at (x, y).
LaneLabel placedAt(LaneLabel label, double x, double y);

/// The text as it fits `maxWidth`: whole when it fits, else its start and end
/// with "…" between, keeping as many characters as fit; "…" alone, or nothing
/// when not even that fits.
std::string middleTruncated(std::string_view text, const DrawFont& font, double maxWidth, TextMetrics& metrics);

} // namespace cadenzio
