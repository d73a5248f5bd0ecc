/*
 * Turns drag translations into half-decibel trim steps, free of toolkit types. The first
 * dragChanged keeps the trim it is given as the origin, and later ones work from that origin until
 * dragEnded clears it. The trim itself stays with the owner, who learns of new values through the
 * callback.
 */
#include "ui/knobs/OutputTrimKnobInteraction.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/OutputTrim.hpp"
#include "core/text/Format.hpp"

#include <cmath>

namespace cadenzio {

OutputTrimKnobInteraction::OutputTrimKnobInteraction(std::function<void(double)> onChange)
    : onChange_(std::move(onChange)) {}

void OutputTrimKnobInteraction::dragChanged(double translationX, double translationY, double decibels, bool isEnabled) {
    if (!isEnabled) return;
    if (!dragOrigin_) dragOrigin_ = decibels;
    // Screen y grows downwards, hence the subtraction. From 0 dB, 10 points right give 1.2, which
    // snaps to round(2.4) / 2 = 1 dB.
    const double raw = *dragOrigin_ + (translationX - translationY) * decibelsPerPoint;
    const double snapped = std::round(2 * OutputTrim::clamped(raw)) / 2;
    dragValue_ = snapped;
    // Compares with the owner's trim, so moves within one step stay silent once the owner has
    // taken the value over.
    if (snapped != decibels && onChange_) onChange_(snapped);
}

void OutputTrimKnobInteraction::dragEnded() {
    dragOrigin_.reset();
    dragValue_.reset();
}

void OutputTrimKnobInteraction::doubleClicked(bool isEnabled) {
    if (isEnabled && onChange_) onChange_(0);
}

double OutputTrimKnobInteraction::angle(double decibels) {
    const double t = clampedTo(
        (decibels - OutputTrim::minimumDecibels) / (OutputTrim::maximumDecibels - OutputTrim::minimumDecibels), 0, 1);
    return t * 270 - 135;
}

std::string OutputTrimKnobInteraction::readout(double decibels) {
    if (!readoutIsPrimary(decibels)) return "0.0 dB";
    return format(decibels > 0 ? "+%.1f dB" : "%.1f dB", {decibels});
}

bool OutputTrimKnobInteraction::readoutIsPrimary(double decibels) {
    return std::isfinite(decibels) && std::fabs(decibels) >= 0.05;
}

} // namespace cadenzio
