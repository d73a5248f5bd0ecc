#include "ui/help/HelpCalloutStyle.hpp"

#include "ui/help/HelpPanelState.hpp"

namespace cadenzio {

HelpCalloutStyle HelpCalloutStyle::tip(const DesignTokens& tokens) {
    return {"lightbulb.fill", tokens.meterYellow(), HelpPanelState::tipTitle()};
}

HelpCalloutStyle HelpCalloutStyle::warning(const DesignTokens& tokens) {
    // The system's orange, a little lighter on the dark theme.
    const RgbaColor orange =
        tokens.theme() == AppTheme::dark ? RgbaColor{1.0, 0.624, 0.039} : RgbaColor{1.0, 0.584, 0.0};
    return {"exclamationmark.triangle.fill", orange, HelpPanelState::warningTitle()};
}

} // namespace cadenzio
