// A font as the drawn views ask for it: the system font at a size, weight and
// design. The Qt side picks the sans-serif family for the standard and rounded
// designs and the fixed-pitch family for the monospaced one.
#pragma once

#include <cstdint>

namespace cadenzio {

struct DrawFont {
    enum class Weight : std::uint8_t { regular, medium, semibold, bold, heavy };
    enum class Design : std::uint8_t { standard, rounded, monospaced };

    /// Points.
    double size = 13;
    Weight weight = Weight::regular;
    Design design = Design::standard;

    /// The same font at `factor` times the size.
    DrawFont scaled(double factor) const { return {size * factor, weight, design}; }

    friend bool operator==(const DrawFont&, const DrawFont&) = default;
};

} // namespace cadenzio
