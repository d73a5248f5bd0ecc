// The fixed geometry of the setlist strip, in points: tile sizes, the spacing and
// padding of the row, the grip column and the trailing buttons.
#pragma once

namespace cadenzio::SetlistTileMetrics {

inline constexpr double songTileWidth = 140;
inline constexpr double pauseTileWidth = 112;
inline constexpr double tileHeight = 72;
/// Between neighbouring tiles and buttons of the row.
inline constexpr double spacing = 10;
/// At the leading and trailing end of the row.
inline constexpr double rowPadding = 16;
/// Above and below the row.
inline constexpr double verticalPadding = 10;
inline constexpr double stripHeight = tileHeight + 2 * verticalPadding;
inline constexpr double gripWidth = 24;
inline constexpr double cornerRadius = 10;

inline constexpr double addSongButtonWidth = 100;
inline constexpr double addPauseButtonWidth = 70;
inline constexpr double importSongsButtonWidth = 100;

/// The width of a tile: a pause is narrower than a song.
constexpr double tileWidth(bool isPause) { return isPause ? pauseTileWidth : songTileWidth; }

} // namespace cadenzio::SetlistTileMetrics
