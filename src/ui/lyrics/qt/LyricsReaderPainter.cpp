/*
 * Fills the visible area with the background and draws the layout's rows over it, moved up by the
 * scroll offset.
 */
#include "ui/lyrics/qt/LyricsReaderPainter.hpp"

#include "ui/drawing/qt/DrawListPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

void paintLyricsReader(QPainter& painter, const LyricsReaderLayout& layout, double offset, DrawSize visibleSize,
                       const DesignTokens& tokens) {
    const QRectF visible(0, 0, visibleSize.width, visibleSize.height);
    painter.fillRect(visible, toQColor(tokens.background()));
    painter.save();
    painter.setClipRect(visible);
    // Rows are in content coordinates, so with an offset of 480 a row at 500 lands at 20.
    painter.translate(0, -offset);
    for (const LyricsReaderLayout::Row& row : layout.rowsBetween(offset, offset + visibleSize.height))
        paintDrawList(painter, row.items);
    painter.restore();
}

} // namespace cadenzio
