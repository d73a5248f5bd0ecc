// The colours of the interface, by name, for one theme. Views never write a colour
// of their own: they name a token and may only change its opacity. Holds nothing
// but the theme, so it is as cheap to pass around as the theme itself; a view given
// no tokens draws with the dark theme's.
#pragma once

#include "ui/theme/AppTheme.hpp"
#include "ui/theme/RgbaColor.hpp"

namespace cadenzio {

class DesignTokens {
public:
    constexpr DesignTokens() = default;
    constexpr explicit DesignTokens(AppTheme theme) : theme_(theme) {}

    constexpr AppTheme theme() const { return theme_; }

    RgbaColor textPrimary() const;
    RgbaColor textSecondary() const;
    RgbaColor textOnAccent() const;
    RgbaColor textOnDanger() const;
    RgbaColor background() const;
    RgbaColor transportBar() const;
    RgbaColor timelineBackground() const;
    RgbaColor trackHeaderBackground() const;
    RgbaColor surface() const;
    RgbaColor surfaceElevated() const;
    RgbaColor surfaceSelected() const;
    RgbaColor tileBackground() const;
    RgbaColor accent() const;
    RgbaColor selectionHighlight() const;
    RgbaColor currentTileFill() const;
    RgbaColor playlistNext() const;
    RgbaColor playhead() const;
    RgbaColor automationVolume() const;
    RgbaColor automationPan() const;
    RgbaColor danger() const;
    RgbaColor separator() const;
    RgbaColor borderSubtle() const;
    RgbaColor borderStrong() const;
    RgbaColor laneShade() const;
    RgbaColor meterTrough() const;
    RgbaColor meterGreen() const;
    RgbaColor meterYellow() const;
    RgbaColor meterRed() const;

    friend constexpr bool operator==(const DesignTokens&, const DesignTokens&) = default;

private:
    constexpr bool dark() const { return theme_ == AppTheme::dark; }

    AppTheme theme_ = AppTheme::dark;
};

} // namespace cadenzio
