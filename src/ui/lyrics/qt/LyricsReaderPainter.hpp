// Paints the lyrics reader: its background over the visible area and the rows
// that reach into it, scrolled by `offset` points.
#pragma once

#include "ui/lyrics/LyricsReaderLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

class QPainter;

namespace cadenzio {

void paintLyricsReader(QPainter& painter, const LyricsReaderLayout& layout, double offset, DrawSize visibleSize,
                       const DesignTokens& tokens);

} // namespace cadenzio
