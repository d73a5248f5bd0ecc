// The drawing pieces the setlist strip and the playlist views share: symbol
// glyphs, the small circular chips, dashed rounded outlines, the soft shadow of a
// lifted tile and texts set from the Qt-free layouts.
#pragma once

#include "ui/drawing/DrawFont.hpp"
#include "ui/setlist/SetlistTileContent.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QPainterPath>
#include <QRectF>

#include <optional>
#include <string_view>

class QPainter;

namespace cadenzio {

/// The side of the square a symbol set in `font` fills.
double glyphSide(const DrawFont& font);
/// Draws the symbol centred on `centre`, sized by the font, in the colour.
void paintGlyph(QPainter& painter, std::string_view symbol, const DrawFont& font, const RgbaColor& color,
                QPointF centre);
void paintGlyph(QPainter& painter, const SetlistGlyph& glyph, QPointF centre);

/// A circular chip filling `square`: the background disc, the glyph and an optional 1 pt ring.
void paintChip(QPainter& painter, const QRectF& square, const RgbaColor& background, const SetlistGlyph& glyph,
               const std::optional<RgbaColor>& ring);

/// The rounded rectangle of the setlist's shapes (corners of `radius`).
QPainterPath roundedRectPath(const QRectF& rect, double radius);
/// A dashed outline just inside the rounded rectangle's edge.
void paintDashedOutline(QPainter& painter, const QRectF& rect, double radius, const RgbaColor& color, double lineWidth,
                        double dash, double gap);
/// A soft shadow of the rounded rectangle: black at `opacity` blurred over `blur` points.
void paintSoftShadow(QPainter& painter, const QRectF& rect, double radius, double opacity, double blur);

/// One line of text on its baseline, cut with "…" when wider than `maxWidth` (none: no limit).
void paintText(QPainter& painter, const SetlistText& text, std::optional<double> maxWidth = std::nullopt);

} // namespace cadenzio
