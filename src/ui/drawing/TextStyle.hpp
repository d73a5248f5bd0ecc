// The sizes, in points, of the text styles the views are written with (body,
// caption, title…). A style names only a size: each view picks the weight.
#pragma once

namespace cadenzio::TextStyle {

inline constexpr double largeTitle = 26;
inline constexpr double title2 = 17;
inline constexpr double title3 = 15;
inline constexpr double headline = 13;
inline constexpr double body = 13;
inline constexpr double callout = 12;
inline constexpr double subheadline = 11;
inline constexpr double caption = 10;
inline constexpr double caption2 = 10;

} // namespace cadenzio::TextStyle
