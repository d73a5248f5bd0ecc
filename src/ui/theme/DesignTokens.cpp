/*
 * Gives each colour token its value for the theme the object holds, worked out at the moment of
 * the call. Nothing is cached, so a view that receives other tokens only has to repaint. Some
 * tokens are built on others: the selection and current-tile fills are the accent at low opacity,
 * and the text on danger and the red of the meter reuse existing tokens, so a change to accent(),
 * textOnAccent() or danger() reaches them too.
 */
#include "ui/theme/DesignTokens.hpp"

namespace cadenzio {

namespace {
constexpr RgbaColor white{1, 1, 1, 1};
constexpr RgbaColor black{0, 0, 0, 1};
} // namespace

// A colour written with three components is opaque, as the opacity of RgbaColor defaults to 1.
RgbaColor DesignTokens::textPrimary() const { return dark() ? white : RgbaColor{0.07, 0.08, 0.10}; }
RgbaColor DesignTokens::textSecondary() const { return dark() ? white.withOpacity(0.55) : RgbaColor{0.32, 0.34, 0.38}; }
RgbaColor DesignTokens::textOnAccent() const { return white; }
RgbaColor DesignTokens::textOnDanger() const { return textOnAccent(); }
RgbaColor DesignTokens::background() const {
    return dark() ? RgbaColor{0.05, 0.05, 0.06} : RgbaColor{0.90, 0.91, 0.93};
}
RgbaColor DesignTokens::transportBar() const {
    return dark() ? RgbaColor{0.11, 0.11, 0.13} : RgbaColor{0.97, 0.97, 0.98};
}
RgbaColor DesignTokens::timelineBackground() const {
    return dark() ? RgbaColor{0.07, 0.07, 0.08} : RgbaColor{0.76, 0.78, 0.82};
}
RgbaColor DesignTokens::trackHeaderBackground() const {
    return dark() ? RgbaColor{0.10, 0.10, 0.12} : RgbaColor{0.97, 0.98, 0.99};
}
RgbaColor DesignTokens::surface() const { return dark() ? RgbaColor{0.12, 0.12, 0.14} : white; }
RgbaColor DesignTokens::surfaceElevated() const {
    return dark() ? RgbaColor{0.16, 0.16, 0.19} : RgbaColor{0.94, 0.95, 0.97};
}
RgbaColor DesignTokens::surfaceSelected() const {
    return dark() ? RgbaColor{0.19, 0.19, 0.22} : RgbaColor{0.86, 0.91, 0.98};
}
RgbaColor DesignTokens::tileBackground() const {
    return dark() ? RgbaColor{0.14, 0.14, 0.17} : RgbaColor{0.98, 0.98, 0.99};
}
RgbaColor DesignTokens::accent() const { return dark() ? RgbaColor{0.22, 0.58, 1.00} : RgbaColor{0.08, 0.42, 0.88}; }
RgbaColor DesignTokens::selectionHighlight() const { return accent().withOpacity(dark() ? 0.08 : 0.14); }
// Stronger than selectionHighlight() in both themes, 0.22 against 0.08 in dark and 0.16 against
// 0.14 in light, so the two fills can be told apart.
RgbaColor DesignTokens::currentTileFill() const { return accent().withOpacity(dark() ? 0.22 : 0.16); }
RgbaColor DesignTokens::playlistNext() const {
    return dark() ? RgbaColor{0.62, 0.35, 0.95} : RgbaColor{0.52, 0.24, 0.82};
}
RgbaColor DesignTokens::playhead() const { return {1.00, 0.45, 0.12}; }
RgbaColor DesignTokens::automationVolume() const {
    return dark() ? RgbaColor{0.95, 0.78, 0.18} : RgbaColor{0.72, 0.52, 0.05};
}
RgbaColor DesignTokens::automationPan() const {
    return dark() ? RgbaColor{0.35, 0.82, 0.45} : RgbaColor{0.12, 0.52, 0.28};
}
RgbaColor DesignTokens::danger() const { return dark() ? RgbaColor{0.95, 0.32, 0.28} : RgbaColor{0.78, 0.16, 0.12}; }
RgbaColor DesignTokens::separator() const { return dark() ? white.withOpacity(0.12) : black.withOpacity(0.10); }
RgbaColor DesignTokens::borderSubtle() const { return dark() ? white.withOpacity(0.12) : black.withOpacity(0.14); }
RgbaColor DesignTokens::borderStrong() const { return dark() ? white.withOpacity(0.22) : black.withOpacity(0.24); }
// Black in both themes, so it darkens what lies beneath even in dark, where the separator and
// borders lighten it.
RgbaColor DesignTokens::laneShade() const { return black.withOpacity(dark() ? 0.15 : 0.07); }
RgbaColor DesignTokens::meterTrough() const {
    return dark() ? RgbaColor{0.07, 0.07, 0.08} : RgbaColor{0.58, 0.60, 0.64};
}
RgbaColor DesignTokens::meterGreen() const {
    return dark() ? RgbaColor{0.20, 0.78, 0.45} : RgbaColor{0.04, 0.58, 0.32};
}
RgbaColor DesignTokens::meterYellow() const {
    return dark() ? RgbaColor{0.98, 0.78, 0.18} : RgbaColor{0.78, 0.52, 0.02};
}
RgbaColor DesignTokens::meterRed() const { return danger(); }

} // namespace cadenzio
