/*
 * Holds the thumb position as the working value and converts it to or from linear gain through
 * FaderLaw whenever a gain is reported or read back. An accepted slider change moves the thumb,
 * posts a delayed release check and then reports the gain. The check with the newest generation
 * ends the drag and reads the caller's gain again, so the thumb settles on what was really stored.
 * Until the call that appear posts has run, slider changes move the thumb but are not reported.
 */
#include "ui/faders/VolumeFaderInteraction.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/FaderLaw.hpp"
#include "core/localization/Localization.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

VolumeFaderInteraction::VolumeFaderInteraction(std::function<double()> linearGain, std::function<void(double)> onChange,
                                               MainQueuePost post)
    : linearGain_(std::move(linearGain)), onChange_(std::move(onChange)), post_(std::move(post)) {}

std::string VolumeFaderInteraction::readout() const {
    return FaderLaw::formattedDecibels(FaderLaw::linearGainFromNormalizedPosition(sliderPosition_));
}

std::string VolumeFaderInteraction::tooltip() const { return readout() + " dB\n" + L("Double-click: large fader"); }

double VolumeFaderInteraction::rowReadoutCentreX(double controlWidth, double sliderPosition, double textWidth) {
    // The margin is capped at half the control, so the lower bound of the clamp cannot exceed the
    // upper. For a control 100 wide and a text 36 wide it is 20: a thumb at 0.05 puts the centre
    // at 20 instead of 5.
    const double half = std::min(textWidth / 2 + rowReadoutInset, controlWidth / 2);
    return std::clamp(controlWidth * sliderPosition, half, controlWidth - half);
}

void VolumeFaderInteraction::appear() {
    sliderPosition_ = FaderLaw::normalizedPositionFromLinearGain(linearGain_());
    acceptsUserEdits_ = false;
    post_(0, [this] { acceptsUserEdits_ = true; });
    stateChanged();
}

void VolumeFaderInteraction::sliderChanged(double raw, ControlModifiers modifiers) {
    if (!acceptsUserEdits_) {
        sliderPosition_ = raw;
        stateChanged();
        return;
    }
    const bool isNewDrag = !isDraggingSlider_;
    const double position = adjustedPosition(raw, isNewDrag, modifiers);
    sliderPosition_ = position;
    isDraggingSlider_ = true;
    // With changes at 0 s and 0.05 s, the check due at 0.08 s carries an outdated number and does
    // nothing; the one at 0.13 s ends the drag.
    const std::int64_t generation = ++dragReleaseGeneration_;
    post_(releaseDelaySeconds, [this, generation] { releaseCheck(generation); });
    stateChanged();
    onChange_(FaderLaw::linearGainFromNormalizedPosition(position));
}

void VolumeFaderInteraction::pressedInPlace(ControlModifiers modifiers) {
    if (modifiers.option) sliderChanged(sliderPosition_, modifiers);
}

double VolumeFaderInteraction::adjustedPosition(double raw, bool isNewDrag, ControlModifiers modifiers) {
    double position = raw;
    if (modifiers.option) {
        position = FaderLaw::unityNormalizedPosition;
    } else if (modifiers.shift) {
        // The first change of a drag has no earlier raw value to measure from, so the thumb stays.
        // After that, a raw step from 0.6 to 0.7 moves a thumb at 0.5 to 0.51.
        position = isNewDrag || !lastRawSliderPosition_
                       ? sliderPosition_
                       : clampedTo(sliderPosition_ + 0.1 * (raw - *lastRawSliderPosition_), 0, 1);
    }
    // Stored in every mode, so that Shift pressed in the middle of a drag measures from the last
    // raw value and the thumb does not jump.
    lastRawSliderPosition_ = raw;
    return position;
}

void VolumeFaderInteraction::releaseCheck(std::int64_t generation) {
    if (generation != dragReleaseGeneration_) return;
    isDraggingSlider_ = false;
    lastRawSliderPosition_.reset();
    sliderPosition_ = FaderLaw::normalizedPositionFromLinearGain(linearGain_());
    stateChanged();
}

void VolumeFaderInteraction::dragMoved() {
    if (isDraggingSlider_) return;
    isDraggingSlider_ = true;
    stateChanged();
}

void VolumeFaderInteraction::dragEnded() {
    isDraggingSlider_ = false;
    sliderPosition_ = FaderLaw::normalizedPositionFromLinearGain(linearGain_());
    stateChanged();
}

void VolumeFaderInteraction::linearGainChanged(double gain) {
    if (isDraggingSlider_) return;
    const double position = FaderLaw::normalizedPositionFromLinearGain(gain);
    if (std::fabs(position - sliderPosition_) <= 0.002) return;
    sliderPosition_ = position;
    stateChanged();
}

void VolumeFaderInteraction::doubleClicked(double gainBeforeFirstClick) {
    if (std::fabs(gainBeforeFirstClick - linearGain_()) > 1e-9) {
        onChange_(gainBeforeFirstClick);
        sliderPosition_ = FaderLaw::normalizedPositionFromLinearGain(gainBeforeFirstClick);
    }
    showsLargeFader_ = true;
    stateChanged();
}

void VolumeFaderInteraction::stateChanged() {
    if (onStateChange_) onStateChange_();
}

} // namespace cadenzio
