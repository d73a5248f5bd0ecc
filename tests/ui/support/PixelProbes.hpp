// Pixel checks for the drawn views' renders: a token colour as it shows over
// another, and whether a region of a render holds a colour anywhere (text is
// found by the colour of its glyphs' solid interior).
#pragma once

#include "ui/support/RenderOutput.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <QColor>
#include <QImage>
#include <QRect>

#include <cmath>

namespace cadenzio::test {

/// `top` drawn over the opaque `bottom`, as the painter blends them.
inline QColor blended(const RgbaColor& top, const RgbaColor& bottom) {
    const auto channel = [&](double a, double b) {
        return static_cast<int>(std::lround(255 * (a * top.opacity + b * (1 - top.opacity))));
    };
    return QColor(channel(top.red, bottom.red), channel(top.green, bottom.green), channel(top.blue, bottom.blue));
}

/// True when some pixel of the region (clipped to the image) is within
/// `tolerance` of the colour.
inline bool regionHolds(const QImage& image, const QRect& region, const QColor& color, int tolerance = 4) {
    const QRect clipped = region.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (colorsClose(image.pixelColor(x, y), color, tolerance)) return true;
    return false;
}

} // namespace cadenzio::test
