// The trim markers laid over a timeline lane: the parts of the source outside the
// trimmed region are darkened, and a thin green line marks the trim start and a
// yellow one the trim end. It takes no mouse input. Computes the four layers, in
// drawing order, for the painter.
#pragma once

#include "ui/lanes/LaneRect.hpp"
#include "ui/theme/DesignTokens.hpp"
#include "ui/theme/RgbaColor.hpp"

#include <array>

namespace cadenzio {

struct TimelineTrimMarkersOverlay {
    static constexpr double shadeOpacity = 0.55;
    static constexpr double lineOpacity = 0.95;
    static constexpr double lineWidth = 2;

    /// Width that spans the whole source, in points.
    double timelineWidth = 0;
    double height = 0;
    /// Length of the source that `timelineWidth` spans.
    double sourceDurationSeconds = 0;
    double trimStartSeconds = 0;
    double trimEndSeconds = 0;

    struct Layer {
        LaneRect rect;
        RgbaColor fill;
        friend bool operator==(const Layer&, const Layer&) = default;
    };

    /// Head shade, tail shade, trim start line, trim end line.
    std::array<Layer, 4> layers(const DesignTokens& tokens) const;

    friend bool operator==(const TimelineTrimMarkersOverlay&, const TimelineTrimMarkersOverlay&) = default;
};

} // namespace cadenzio
