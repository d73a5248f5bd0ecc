// Geometry of the small, fixed-height row of output meters in a transport
// header: a dB scale on the left and, per output channel, a column with the
// channel number (from 1), a clip dot and an LED meter.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <string>
#include <vector>

namespace cadenzio {

struct CompactMeterColumn {
    std::string number;
    ViewRect numberFrame;
    /// The 6 × 6 dot; a clipping channel also has a 9 × 9 ring around it.
    ViewRect dot;
    ViewRect ring;
    bool clipping = false;
    ViewRect meter;
    /// Within 0 ... 1.
    double level = 0;

    friend bool operator==(const CompactMeterColumn&, const CompactMeterColumn&) = default;
};

class CompactOutputMeterStripLayout {
public:
    static constexpr double meterHeight = 32;
    static constexpr double meterWidth = 11;
    static constexpr double columnHeaderHeight = 24;
    static constexpr double height = columnHeaderHeight + meterHeight + 4;
    static constexpr double numberFontSize = 9;
    static constexpr double ringOpacity = 0.6;
    static constexpr double idleDotOpacity = 0.2;
    static constexpr double numberOpacity = 0.9;
    /// The marks of the strip's scale: no −12 dB mark here.
    static constexpr double scaleMarks[] = {0, -6, -18, -36};

    /// `numberHeight` is the height of one line of the channel numbers.
    CompactOutputMeterStripLayout(const std::vector<double>& levels, const std::vector<bool>& clipping,
                                  double numberHeight);

    double width() const { return width_; }
    const ViewRect& scale() const { return scale_; }
    const std::vector<CompactMeterColumn>& columns() const { return columns_; }

private:
    double width_ = 0;
    ViewRect scale_;
    std::vector<CompactMeterColumn> columns_;
};

} // namespace cadenzio
