// Conversions between the views' plain geometry and Qt's.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace cadenzio {

// These conversions copy the fields unchanged, with no scaling, rounding or normalising, so a
// negative width or height passes through as it is. Both sides measure from the top left corner.
inline QRectF toQRectF(const ViewRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }
inline QPointF toQPointF(const ViewPoint& point) { return {point.x, point.y}; }
inline ViewRect toViewRect(const QRectF& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }
inline ViewPoint toViewPoint(const QPointF& point) { return {point.x(), point.y()}; }
inline ViewSize toViewSize(const QSizeF& size) { return {size.width(), size.height()}; }

} // namespace cadenzio
