// Geometry of the playlist window's stereo output meter: two columns (clip lamp,
// meter, channel letter) and the dB scale beside them, lined up with the meters.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <array>
#include <string>
#include <vector>

namespace cadenzio {

struct OrvoOutputMeterColumn {
    ViewRect lamp;
    ViewRect meter;
    ViewRect letterFrame;
    /// The translated "L" or "R".
    std::string letter;
    double level = 0;
    bool clipping = false;

    friend bool operator==(const OrvoOutputMeterColumn&, const OrvoOutputMeterColumn&) = default;
};

class OrvoOutputMetersLayout {
public:
    static constexpr double width = 54;
    static constexpr double letterFontSize = 10;
    /// Opacity of the red of a lamp that does not clip.
    static constexpr double dimLampOpacity = 0.15;

    /// Always two columns, left then right; a missing level is 0 and a missing clip flag false.
    static std::array<OrvoOutputMeterColumn, 2> columns(double height, const std::vector<double>& levels,
                                                        const std::vector<bool>& clipping);
    /// The frame of the dB scale.
    static ViewRect scale(double height);
};

} // namespace cadenzio
