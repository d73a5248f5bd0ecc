/*
 * Turns drags, keys and buttons into a position and reports the resulting gain. User actions all
 * end in setPosition(), which clamps, stores and reports, while appear() and linearGainChanged()
 * store without reporting, so a gain handed back by the caller starts no loop.
 */
#include "ui/faders/LargeVolumeFader.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/DecibelRounding.hpp"

#include <cmath>

namespace cadenzio {

LargeVolumeFader::LargeVolumeFader(FaderScale scale, std::function<void(double)> onChange)
    : scale_(std::move(scale)), onChange_(std::move(onChange)) {}

std::string LargeVolumeFader::readout() const { return scale_.text(position_) + " dB"; }

void LargeVolumeFader::appear(double linearGain) {
    position_ = scale_.positionOfLinearGain(linearGain);
    isFocused_ = true;
}

void LargeVolumeFader::linearGainChanged(double linearGain) {
    if (isDragging()) return;
    const double position = scale_.positionOfLinearGain(linearGain);
    // The tolerance is 0.6 pt of the 300 pt travel, so tiny differences in a returned gain leave
    // the handle still.
    if (std::fabs(position - position_) > 0.002) position_ = position;
}

void LargeVolumeFader::dragChanged(double translationY, ControlModifiers modifiers) {
    isFocused_ = true;
    // The first event only sets the reference height, so the handle does not jump to the pointer.
    if (!lastDragHeight_) {
        lastDragHeight_ = translationY;
        if (modifiers.option) setPosition(scale_.positionOf(0));
        return;
    }
    // Measured from the previous event, so pressing Shift midway affects only later movement.
    // Moving up 30 pt gives +0.1, or +0.01 with Shift.
    const double delta = (translationY - *lastDragHeight_) / -travel;
    lastDragHeight_ = translationY;
    if (delta == 0 || modifiers.option) return;
    const double factor = modifiers.shift ? 0.1 : 1;
    setPosition(clampedTo(position_ + delta * factor, 0, 1));
}

void LargeVolumeFader::dragEnded() { lastDragHeight_.reset(); }

void LargeVolumeFader::arrowKey(bool up, bool shift) {
    const double step = shift ? 0.1 : 0.5;
    stepDecibels(up ? step : -step);
}

void LargeVolumeFader::stepDecibels(double step) {
    const double decibels =
        clampedTo(scale_.decibelsAt(position_) + step, scale_.minimumDecibels, scale_.maximumDecibels);
    setPosition(scale_.positionOf(roundedToTenthDecibel(decibels)));
}

void LargeVolumeFader::setToUnity() { setPosition(scale_.positionOf(0)); }

void LargeVolumeFader::setToSilence() { setPosition(0); }

void LargeVolumeFader::setPosition(double position) {
    const double clamped = clampedTo(position, 0, 1);
    // Holding the pointer beyond an end reports nothing new; outside a drag an unchanged position
    // is still reported.
    if (clamped == position_ && isDragging()) return;
    position_ = clamped;
    if (onChange_) onChange_(scale_.linearGain(clamped));
}

} // namespace cadenzio
