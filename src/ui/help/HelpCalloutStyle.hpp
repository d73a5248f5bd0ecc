// The look of the two callouts of a help page: a tip (a light bulb in the meter
// yellow, titled "Tip") and a warning (a warning sign in the system orange,
// titled "Important").
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <string>

namespace cadenzio {

struct HelpCalloutStyle {
    std::string symbol;
    RgbaColor color;
    std::string title;

    static HelpCalloutStyle tip(const DesignTokens& tokens);
    static HelpCalloutStyle warning(const DesignTokens& tokens);
};

} // namespace cadenzio
