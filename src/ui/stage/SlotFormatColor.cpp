/*
 * Picks the theme colour for a slot level; `over` leaves the switch and shares the final return
 * with unlisted values.
 */
#include "ui/stage/SlotFormatColor.hpp"

namespace cadenzio::SlotFormat {

RgbaColor color(SlotStatus::Level level, const DesignTokens& tokens) {
    switch (level) {
    case SlotStatus::Level::comfortable: return tokens.meterGreen();
    case SlotStatus::Level::tight: return tokens.meterYellow();
    case SlotStatus::Level::over: break;
    }
    return tokens.danger();
}

} // namespace cadenzio::SlotFormat
