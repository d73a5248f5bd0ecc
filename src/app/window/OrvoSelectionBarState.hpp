// What the bar shows in place of the top bar while songs are being selected for
// removal: the number selected, a hint while none is, and the buttons Select
// all, Remove (only with a selection) and Done. Plus the bar's measures and colours.
#pragma once

#include "ui/drawing/DrawItem.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace cadenzio {

class OrvoModel;

struct OrvoSelectionBarState {
    static constexpr int spacing = 10;
    static constexpr int horizontalPadding = 16;
    static constexpr int minimumHeight = 44;
    /// The flexible space before the buttons is never narrower.
    static constexpr int minimumGap = 8;
    static constexpr double accentOpacity = 0.16;
    static constexpr std::string_view symbol = "checkmark.circle.fill";

    std::int64_t selectedCount = 0;

    static OrvoSelectionBarState of(const OrvoModel& model);

    std::string countText() const;
    /// Empty once something is selected; the text keeps its place in the row.
    std::string hint() const;
    bool isRemoveEnabled() const { return selectedCount > 0; }
    static std::string selectAllTitle();
    static std::string removeTitle();
    static std::string doneTitle();

    /// The top bar's colour, under the accent at `accentOpacity`.
    static RgbaColor barColor(const DesignTokens& tokens) { return tokens.surface(); }
    static RgbaColor accentLayer(const DesignTokens& tokens) { return fadedBy(tokens.accent(), accentOpacity); }

    friend bool operator==(const OrvoSelectionBarState&, const OrvoSelectionBarState&) = default;
};

} // namespace cadenzio
