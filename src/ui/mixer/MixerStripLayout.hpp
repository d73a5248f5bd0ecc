// The fixed heights of the group mixer row, for the screens that place it.
#pragma once

namespace cadenzio::MixerStripLayout {

/// The row's own height.
inline constexpr double barHeight = 228;
inline constexpr double verticalPadding = 20;
/// The height a screen reserves for the row.
inline constexpr double occupiedHeight = barHeight + verticalPadding;

} // namespace cadenzio::MixerStripLayout
