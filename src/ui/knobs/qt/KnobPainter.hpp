// The body of a small rotary knob: a filled circle with a thin rim, a pointer
// capsule turned about the centre, and optionally a short tick outside the rim
// and a centre dot.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QPainter>

#include <optional>

namespace cadenzio {

struct KnobLook {
    double size = 22;
    RgbaColor face;
    RgbaColor rim;
    RgbaColor pointer;
    /// Degrees clockwise from straight up.
    double pointerAngle = 0;
    /// The tick's angle and colour, when the knob has one.
    std::optional<double> tickAngle;
    RgbaColor tick;
    std::optional<RgbaColor> centreDot;
};

/// Paints the knob in the square of `look.size` at the painter's origin.
void paintKnob(QPainter& painter, const KnobLook& look);

} // namespace cadenzio
