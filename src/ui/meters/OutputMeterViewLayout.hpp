// Geometry of the panel of labelled output meters: one column per channel
// sharing the width, each a meter above its caption (the channel's label, or its
// number from 1), on a rounded surface 120 pt high inside 12 pt of margin.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <string>
#include <vector>

namespace cadenzio {

struct OutputMeterColumn {
    ViewRect meter;
    ViewRect captionFrame;
    std::string caption;
    double level = 0;

    friend bool operator==(const OutputMeterColumn&, const OutputMeterColumn&) = default;
};

class OutputMeterViewLayout {
public:
    static constexpr double contentHeight = 120;
    static constexpr double margin = 12;
    static constexpr double height = contentHeight + 2 * margin;
    static constexpr double cornerRadius = 10;

    /// `captionHeight` is the height of one line of caption text.
    static std::vector<OutputMeterColumn> columns(double width, const std::vector<double>& levels,
                                                  const std::vector<std::string>& labels, double captionHeight);
};

} // namespace cadenzio
