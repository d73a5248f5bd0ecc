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

    friend constexpr bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

} // namespace cadenzio
