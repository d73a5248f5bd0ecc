// The fonts of the views: the system's sans-serif face, or its monospaced face
// for figures, sized in logical pixels (1 pt = 1 px) and named by the text
// styles the views use.
#pragma once

#include <QFont>

namespace cadenzio {

enum class FontDesign { standard, monospaced };

/// The system font at `size` pixels.
QFont viewFont(double size, QFont::Weight weight = QFont::Normal, FontDesign design = FontDesign::standard,
               bool italic = false);

/// Sizes of the text styles.
namespace TextStyle {
inline constexpr double title2 = 17;
inline constexpr double title3 = 15;
inline constexpr double headline = 13;
inline constexpr double body = 13;
inline constexpr double callout = 12;
inline constexpr double subheadline = 11;
inline constexpr double caption = 10;
inline constexpr double caption2 = 10;
} // namespace TextStyle

} // namespace cadenzio
