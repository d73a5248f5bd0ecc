/*
 * Divides a meter rectangle into equal steps and answers per segment where it lies, which zone it
 * has and whether it is lit. The constructor derives count, gap and inset from the rectangle
 * alone; zone and lighting both go by the segment's centre.
 */
#include "ui/meters/LEDMeterLayout.hpp"

#include "core/foundation/Clamping.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

LEDMeterColors LEDMeterColors::from(const DesignTokens& tokens) {
    return {tokens.meterGreen(), tokens.meterYellow(), tokens.meterRed(), tokens.meterTrough()};
}

const RgbaColor& LEDMeterColors::of(MeterScale::Zone zone) const {
    switch (zone) {
    case MeterScale::Zone::red: return red;
    case MeterScale::Zone::yellow: return yellow;
    case MeterScale::Zone::green: break;
    }
    return green;
}

std::optional<LEDMeterLayout> LEDMeterLayout::of(const ViewRect& rect) {
    // Negated comparisons, so that a NaN width or height is turned away too.
    if (!(rect.width > 0) || !(rect.height > 0)) return std::nullopt;
    return LEDMeterLayout(rect);
}

LEDMeterLayout::LEDMeterLayout(const ViewRect& rect) : rect_(rect) {
    const double height = rect.height;
    // A 32 pt meter uses 2.5: 32 / 2.5 = 12.8 gives 12 segments, and the step then stretches to
    // 2.67 to fill the height.
    const double pitch = height >= 60 ? 3 : 2.5;
    // The height is finite and positive here; the count of a huge meter is held
    // at what an int can hold.
    segmentCount_ = std::max(1, saturatedInt(saturatedInt64(std::floor(height / pitch))));
    gap_ = height >= 24 ? 1 : 0.5;
    inset_ = rect.width >= 6 ? 1 : 0;
    step_ = height / segmentCount_;
}

double LEDMeterLayout::clampedLevel(double level) { return clampedTo(level, 0, 1); }

double LEDMeterLayout::troughCornerRadius() const { return std::min(rect_.width / 3, 2.0); }

double LEDMeterLayout::segmentHeight() const { return std::max(step_ - gap_, 0.5); }

ViewRect LEDMeterLayout::segment(int i) const {
    // Counted up from the bottom edge, with half the gap left on either side of the segment.
    return {rect_.minX() + inset_, rect_.maxY() - step_ * (i + 1) + gap_ / 2, rect_.width - 2 * inset_,
            segmentHeight()};
}

double LEDMeterLayout::segmentCentre(int i) const { return (i + 0.5) / segmentCount_; }

MeterScale::Zone LEDMeterLayout::zone(int i) const {
    return MeterScale::zone(MeterScale::decibelsFromPosition(segmentCentre(i)));
}

bool LEDMeterLayout::isLit(int i, double clampedLevel) const {
    // With 12 segments a level of 0.5 lights segments 0 to 5; 0.03 lights none, as the lowest
    // centre is at 0.042.
    return clampedLevel > 0 && segmentCentre(i) <= clampedLevel;
}

} // namespace cadenzio
