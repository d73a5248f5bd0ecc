// The slot chip as drawn: a small capsule in the colour of the slot's level with
// a clock symbol and the spare time with its sign ("+4:30", "−1:10"), and the
// tooltip of the slot's headline and detail. Nothing at all when there is no slot.
#pragma once

#include "core/timing/SlotStatus.hpp"
#include "ui/drawing/DrawItem.hpp"
#include "ui/drawing/TextMetrics.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>
#include <string>

namespace cadenzio {

struct SlotChipLayout {
    static constexpr double horizontalPadding = 8;
    static constexpr double verticalPadding = 4;
    static constexpr double spacing = 5;
    /// The caption text style.
    static constexpr double captionSize = 10;
    /// Opacity of the level colour that fills the capsule.
    static constexpr double fillOpacity = 0.16;

    /// The chip's size; (0, 0) without a status.
    DrawSize size;
    /// The capsule, the symbol and the text; empty without a status.
    DrawList items;
    /// The headline and, when there is one, a line break and the detail.
    std::string toolTip;

    static SlotChipLayout make(const std::optional<SlotStatus>& status, const DesignTokens& tokens,
                               TextMetrics& metrics);
};

} // namespace cadenzio
