// A colour as the views name it: sRGB components and an opacity, each 0...1.
#pragma once

namespace cadenzio {

struct RgbaColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;

    /// The same colour with another opacity.
    constexpr RgbaColor withOpacity(double newOpacity) const { return {red, green, blue, newOpacity}; }
    /// The same colour with its opacity multiplied by `factor`, as when a token is
    /// drawn "at opacity 0.5": a token that is itself translucent stays so.
    constexpr RgbaColor fadedTo(double factor) const { return {red, green, blue, opacity * factor}; }

    friend constexpr bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

} // namespace cadenzio
