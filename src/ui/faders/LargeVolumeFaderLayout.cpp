/*
 * Computes the row's rectangles from left to right, each column starting where the previous one
 * ends plus a gap. Heights that depend on a position go through travelY(), which keeps marks, fill
 * and handle aligned. Only the meter count is stored, so the results follow from it and the
 * arguments alone.
 */
#include "ui/faders/LargeVolumeFaderLayout.hpp"

#include "ui/faders/LargeVolumeFader.hpp"

#include <algorithm>

namespace cadenzio {
namespace {

constexpr double travel = LargeVolumeFader::travel;
constexpr double meterSpacing = 2;
constexpr double markSpacing = 3;

} // namespace

// A negative count becomes 0, so the other methods can multiply by it unchecked.
LargeVolumeFaderLayout::LargeVolumeFaderLayout(int meterCount) : meterCount_(std::max(meterCount, 0)) {}

ViewSize LargeVolumeFaderLayout::size() const {
    double width = scaleWidth + spacing + faderWidth;
    // Without meters the width is 34 + 10 + 44 = 88; two meters add 10 + 2 * 9 + 26, making 142.
    if (meterCount_ > 0) width += spacing + meterCount_ * (meterWidth + meterSpacing) + meterTicksWidth;
    return {width, travel + 2 * travelTop};
}

// Flips the axis, since y grows downwards: position 1 gives 11, 0.75 gives 86 and 0 gives 311.
double LargeVolumeFaderLayout::travelY(double position) const { return travelTop + (1 - position) * travel; }

std::vector<FaderScaleMark> LargeVolumeFaderLayout::marks(const FaderScale& scale) const {
    std::vector<FaderScaleMark> marks;
    for (double decibels : scale.marks) {
        FaderScaleMark mark;
        mark.isUnity = decibels == 0;
        mark.label = scale.markLabel(decibels);
        const double tickWidth = mark.isUnity ? 10 : 6;
        const double y = travelY(scale.positionOf(decibels));
        // Ticks end at the column's right edge, and the half point centres their 1 pt thickness on
        // y. The unity tick starts at x = 24, the others at 28.
        mark.tick = {scaleWidth - tickWidth, y - 0.5, tickWidth, 1};
        mark.labelAnchor = {scaleWidth - tickWidth - markSpacing, y};
        marks.push_back(std::move(mark));
    }
    return marks;
}

ViewRect LargeVolumeFaderLayout::fader() const { return {scaleWidth + spacing, travelTop, faderWidth, travel}; }

// 11 is half the handle's height, so the handle stays inside the area even at either end of the
// travel.
ViewRect LargeVolumeFaderLayout::faderHitArea() const { return fader().insetBy(-11, -11); }

ViewRect LargeVolumeFaderLayout::track() const {
    const ViewRect area = fader();
    return {area.midX() - trackWidth / 2, area.minY(), trackWidth, travel};
}

ViewRect LargeVolumeFaderLayout::fill(double position) const {
    const ViewRect area = track();
    const double top = travelY(position);
    // The height shrinks to 0 at position 0, as the top then meets the track's bottom.
    return {area.minX(), top, trackWidth, area.maxY() - top};
}

ViewRect LargeVolumeFaderLayout::handle(double position) const {
    return {fader().minX(), travelY(position) - handleHeight / 2, faderWidth, handleHeight};
}

ViewRect LargeVolumeFaderLayout::handleLine(double position) const {
    return {fader().minX(), travelY(position) - 1, faderWidth, 2};
}

double LargeVolumeFaderLayout::metersX() const { return fader().maxX() + spacing; }

std::vector<ViewRect> LargeVolumeFaderLayout::meters() const {
    std::vector<ViewRect> meters;
    for (int i = 0; i < meterCount_; ++i)
        meters.push_back({metersX() + i * (meterWidth + meterSpacing), travelTop, meterWidth, travel});
    return meters;
}

// Each meter brings its own 2 pt gap, the last included: two meters start at 98 and 107, the ticks
// at 116.
ViewRect LargeVolumeFaderLayout::meterTicks() const {
    return {metersX() + meterCount_ * (meterWidth + meterSpacing), travelTop, meterTicksWidth, travel};
}

std::optional<ViewRect> LargeVolumeFaderLayout::meterArea() const {
    if (meterCount_ == 0) return std::nullopt;
    return ViewRect{metersX(), travelTop, meterTicks().maxX() - metersX(), travel};
}

ViewPoint LargeVolumeFaderLayout::postCaptionBottomLeft() const { return {metersX(), travelTop + travel + 14}; }

} // namespace cadenzio
