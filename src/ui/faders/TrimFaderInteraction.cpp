/*
 * Turns a slider's raw positions into trim values in tenths of a dB and keeps a separate thumb
 * position that follows the trim rather than the pointer. Each slider change raises a generation
 * number and posts a delayed runEnded() carrying it; only the task of the latest change ends the
 * run. Shift movement builds on the value read back through `decibels_`, so `onChange_` has to
 * store what it receives.
 */
#include "ui/faders/TrimFaderInteraction.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/DecibelRounding.hpp"
#include "core/levels/OutputTrim.hpp"
#include "ui/faders/FaderScale.hpp"

#include <cmath>

namespace cadenzio {

// Reads the trim at once for the first thumb position, so `decibels` must be callable during
// construction.
TrimFaderInteraction::TrimFaderInteraction(std::function<double()> decibels, std::function<void(double)> onChange,
                                           MainQueuePost post)
    : decibels_(std::move(decibels)), onChange_(std::move(onChange)), post_(std::move(post)),
      thumbPosition_(sliderPosition(decibels_())) {}

double TrimFaderInteraction::sliderPosition(double decibels) { return FaderScale::outputTrim().positionOf(decibels); }

std::string TrimFaderInteraction::readout(double decibels) {
    return FaderScale::outputTrim().textOfDecibels(OutputTrim::clamped(decibels));
}

double TrimFaderInteraction::largeFaderGain(double decibels) { return OutputTrim::linearGain(decibels); }

double TrimFaderInteraction::decibelsOfLargeFaderGain(double gain) {
    // The floor turns zero, negative and NaN gains into -120 dB instead of an infinity or NaN.
    return 20 * std::log10(gain > 1e-6 ? gain : 1e-6);
}

void TrimFaderInteraction::sliderChanged(double raw, ControlModifiers modifiers) {
    const bool wasDragging = isDragging_;
    isDragging_ = true;
    const std::int64_t generation = ++dragGeneration_;
    post_(runEndDelaySeconds, [this, generation] { runEnded(generation); });
    if (modifiers.option) {
        moveThumb(sliderPosition(0));
        onChange_(0);
    } else if (modifiers.shift) {
        // Fine movement needs an earlier raw position from the same run; the first Shift change
        // only puts the thumb back on the current trim. From 0 dB, a raw step of 0.1 counts as
        // 0.01, or 0.36 dB, and is reported as 0.4.
        if (wasDragging && lastRawPosition_)
            report(sliderPosition(decibels_()) + (raw - *lastRawPosition_) * 0.1);
        else
            moveThumb(sliderPosition(decibels_()));
    } else {
        report(raw);
    }
    lastRawPosition_ = raw;
}

void TrimFaderInteraction::pressedInPlace(double raw, ControlModifiers modifiers) {
    if (modifiers.option) sliderChanged(raw, modifiers);
}

void TrimFaderInteraction::decibelsChanged(double decibels) { moveThumb(sliderPosition(decibels)); }

void TrimFaderInteraction::runEnded(std::int64_t generation) {
    if (dragGeneration_ != generation) return;
    isDragging_ = false;
    lastRawPosition_.reset();
    // Settles the thumb on the trim actually stored, which may differ from the last one reported.
    moveThumb(sliderPosition(decibels_()));
}

void TrimFaderInteraction::report(double position) {
    const double trim = position >= 1 ? OutputTrim::maximumDecibels
                                      : roundedToTenthDecibel(atLeast(position, 0) * 36 + OutputTrim::minimumDecibels);
    // Uses the rounded trim, so the thumb shows exactly the value reported next.
    moveThumb(sliderPosition(trim));
    onChange_(trim);
}

void TrimFaderInteraction::moveThumb(double position) {
    thumbPosition_ = position;
    if (onThumbMove_) onThumbMove_();
}

} // namespace cadenzio
