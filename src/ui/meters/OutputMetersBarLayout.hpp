// Geometry of the thin output meters bar: the places of its "Out" label, meter
// area, performance indicator and trim knob, and, inside the meter area, one
// meter per output channel (3 ... 14 pt wide, 2 pt apart, left-aligned) with its
// clip mark and channel number, and the centre of the offline lettering.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"

#include <optional>

namespace cadenzio {

class OutputMetersBarLayout {
public:
    static constexpr double height = 34;
    static constexpr double numberRow = 10;
    static constexpr double gap = 2;
    static constexpr double margin = 12;
    static constexpr double spacing = 8;
    static constexpr double numberFontSize = 8;
    static constexpr double reliefFontSize = 22;
    static constexpr double reliefTracking = 6;

    /// The parts of the bar along its width; the meter area takes what the others leave.
    struct Parts {
        ViewRect label;
        ViewRect meterArea;
        std::optional<ViewRect> indicator;
        std::optional<ViewRect> knob;
    };
    static Parts parts(double width, double labelWidth, std::optional<ViewSize> indicator,
                       std::optional<ViewSize> knob);

    /// The meters of `channelCount` channels in an area `available` wide and `areaHeight` high.
    OutputMetersBarLayout(double available, double areaHeight, int channelCount);

    /// 3 ... 14 pt; a width that is not a number is 3.
    double channelWidth() const { return channelWidth_; }
    /// The width the meters take: with narrow meters it may exceed the available width.
    double metersWidth() const;
    ViewRect meter(int channel) const;
    /// The 2 pt bar along the top of a clipping channel's meter.
    ViewRect clipMark(int channel) const;
    /// Channel 1, every channel from a width of 10 pt, and else every eighth channel (1, 9, 17, ...).
    bool showsNumber(int channel) const;
    /// The midpoint of the number's leading edge.
    ViewPoint numberAnchor(int channel) const;
    /// The centre of the offline lettering: the middle of the meter block below the number row.
    ViewPoint reliefCentre() const;

private:
    double areaHeight_;
    int count_;
    double channelWidth_;
};

} // namespace cadenzio
