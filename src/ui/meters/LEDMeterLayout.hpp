// Where the parts of one LED level meter lie: the trough covering the rectangle
// and a column of segments lit from the bottom up. A segment's colour zone comes
// from the decibels at its centre on the meter scale (green, yellow from −12 dB,
// red from −3 dB), so it depends on where it sits, not on the level. Levels are
// meter positions 0 ... 1, clamped here.
#pragma once

#include "core/levels/MeterScale.hpp"
#include "ui/geometry/ViewGeometry.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <optional>

namespace cadenzio {

/// The four colours a meter is drawn with.
struct LEDMeterColors {
    RgbaColor green;
    RgbaColor yellow;
    RgbaColor red;
    RgbaColor trough;

    /// The meter colours of the tokens.
    static LEDMeterColors from(const DesignTokens& tokens);
    /// The zone's colour.
    const RgbaColor& of(MeterScale::Zone zone) const;

    friend bool operator==(const LEDMeterColors&, const LEDMeterColors&) = default;
};

class LEDMeterLayout {
public:
    static constexpr double troughOpacity = 0.92;
    static constexpr double unlitOpacity = 0.16;

    /// No layout for a rectangle without a positive width and height (nothing is drawn).
    static std::optional<LEDMeterLayout> of(const ViewRect& rect);

    /// The level within 0 ... 1; a level that is not a number is 0.
    static double clampedLevel(double level);

    const ViewRect& trough() const { return rect_; }
    double troughCornerRadius() const;

    int segmentCount() const { return segmentCount_; }
    /// The height one segment takes up, its gap included.
    double step() const { return step_; }
    double gap() const { return gap_; }
    double inset() const { return inset_; }
    double segmentHeight() const;

    /// Segment i counted from the bottom.
    ViewRect segment(int i) const;
    /// The meter position of the segment's centre.
    double segmentCentre(int i) const;
    MeterScale::Zone zone(int i) const;
    /// Lit when the clamped level is above 0 and reaches the segment's centre.
    bool isLit(int i, double clampedLevel) const;

private:
    explicit LEDMeterLayout(const ViewRect& rect);

    ViewRect rect_;
    int segmentCount_ = 1;
    double step_ = 0;
    double gap_ = 0;
    double inset_ = 0;
};

} // namespace cadenzio
