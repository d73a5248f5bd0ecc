// The six colours of song markers (red, orange, yellow, green, blue, purple), the
// same in both themes, and a marker's colour by its colour number: numbers below
// 0 take the first colour and numbers above 5 the last.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <array>
#include <cstdint>

namespace cadenzio::MarkerPalette {

inline constexpr std::array<RgbaColor, 6> colors{{
    {0.86, 0.25, 0.25},
    {0.93, 0.55, 0.13},
    {0.80, 0.65, 0.05},
    {0.20, 0.62, 0.35},
    {0.20, 0.45, 0.85},
    {0.58, 0.33, 0.80},
}};

constexpr RgbaColor color(std::int64_t index) {
    return colors[static_cast<std::size_t>(index < 0 ? 0 : index > 5 ? 5 : index)];
}

} // namespace cadenzio::MarkerPalette
