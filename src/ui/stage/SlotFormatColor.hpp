// The colour of a time-slot level, as every display of the slot shows it: green
// with a minute or more to spare, yellow when tight, the danger colour when over.
#pragma once

#include "core/timing/SlotStatus.hpp"
#include "ui/theme/DesignTokens.hpp"

namespace cadenzio::SlotFormat {

RgbaColor color(SlotStatus::Level level, const DesignTokens& tokens);

} // namespace cadenzio::SlotFormat
