// The blink of the badge on the tile that plays next: from bright to dim in
// 0.55 s and back, eased in and out, for as long as the badge is shown; it starts
// bright each time the badge comes on screen.
#pragma once

namespace cadenzio::BlinkingBadgePhase {

inline constexpr double halfCycleSeconds = 0.55;

/// 1 when bright, 0 when dim, `elapsed` seconds after the badge came on screen.
double brightness(double elapsedSeconds);
/// The glyph's opacity: 1 bright, 0.28 dim.
double glyphOpacity(double elapsedSeconds);
/// The ring's opacity: 0.5 bright, 0.2 dim.
double ringOpacity(double elapsedSeconds);

} // namespace cadenzio::BlinkingBadgePhase
