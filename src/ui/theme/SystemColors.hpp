// Colours a few views take from the desktop's standard palette rather than from
// the design tokens, with their value in each theme: the standard orange, teal,
// purple, pink and yellow (the track kinds' and the click grid's colours).
#pragma once

#include "ui/theme/AppTheme.hpp"
#include "ui/theme/RgbaColor.hpp"

namespace cadenzio {

/// The standard orange that marks a warning state such as a summed output.
constexpr RgbaColor systemOrange(AppTheme theme) {
    return theme == AppTheme::dark ? RgbaColor{1.0, 0.624, 0.039} : RgbaColor{1.0, 0.584, 0.0};
}

constexpr RgbaColor systemTeal(AppTheme theme) {
    return theme == AppTheme::dark ? RgbaColor{0.251, 0.784, 0.878} : RgbaColor{0.188, 0.690, 0.780};
}

constexpr RgbaColor systemPurple(AppTheme theme) {
    return theme == AppTheme::dark ? RgbaColor{0.749, 0.353, 0.949} : RgbaColor{0.686, 0.322, 0.871};
}

constexpr RgbaColor systemPink(AppTheme theme) {
    return theme == AppTheme::dark ? RgbaColor{1.0, 0.216, 0.373} : RgbaColor{1.0, 0.176, 0.333};
}

constexpr RgbaColor systemYellow(AppTheme theme) {
    return theme == AppTheme::dark ? RgbaColor{1.0, 0.839, 0.039} : RgbaColor{1.0, 0.8, 0.0};
}

} // namespace cadenzio
