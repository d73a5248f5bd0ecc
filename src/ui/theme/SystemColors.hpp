// Colours a few views take from the desktop's standard palette rather than from
// the design tokens, with their value in each theme.
#pragma once

#include "ui/theme/AppTheme.hpp"
#include "ui/theme/RgbaColor.hpp"

namespace cadenzio {

/// The standard orange that marks a warning state such as a summed output.
constexpr RgbaColor systemOrange(AppTheme theme) {
    return theme == AppTheme::dark ? RgbaColor{1.0, 0.624, 0.039} : RgbaColor{1.0, 0.584, 0.0};
}

} // namespace cadenzio
