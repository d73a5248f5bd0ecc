/*
 * Converts between the views' double components and QColor, in both directions.
 */
#include "ui/theme/qt/QtColor.hpp"

namespace cadenzio {

QColor toQColor(const RgbaColor& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.opacity));
}

RgbaColor toRgbaColor(const QColor& color) {
    // A QColor may be held in another model such as HSV; one conversion serves all four reads.
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

} // namespace cadenzio
