// The fixed geometry of the show edition's transport strip: a row that holds
// the transport bar beside a video preview.
#pragma once

namespace cadenzio::TransportStripLayout {

inline constexpr double videoPreviewWidth = 200;
inline constexpr double videoPreviewHeight = 112;
inline constexpr double rowHeight = 112;
inline constexpr double horizontalPadding = 12;
inline constexpr double verticalPadding = 6;
inline constexpr double totalHeight = rowHeight + 2 * verticalPadding;

} // namespace cadenzio::TransportStripLayout
