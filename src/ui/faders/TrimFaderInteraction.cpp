#include "ui/faders/TrimFaderInteraction.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/levels/DecibelRounding.hpp"
#include "core/levels/OutputTrim.hpp"
#include "ui/faders/FaderScale.hpp"

#include <cmath>

namespace cadenzio {

TrimFaderInteraction::TrimFaderInteraction(std::function<void(double)> onChange, MainQueuePost post)
    : onChange_(std::move(onChange)), post_(std::move(post)) {}

double TrimFaderInteraction::sliderPosition(double decibels) { return FaderScale::outputTrim().positionOf(decibels); }

std::string TrimFaderInteraction::readout(double decibels) {
    return FaderScale::outputTrim().textOfDecibels(OutputTrim::clamped(decibels));
}

double TrimFaderInteraction::largeFaderGain(double decibels) { return OutputTrim::linearGain(decibels); }

double TrimFaderInteraction::decibelsOfLargeFaderGain(double gain) {
    return 20 * std::log10(gain > 1e-6 ? gain : 1e-6);
}

void TrimFaderInteraction::sliderChanged(double raw, double currentDecibels, ControlModifiers modifiers) {
    const bool wasDragging = isDragging_;
    isDragging_ = true;
    const std::int64_t generation = ++dragGeneration_;
    post_(runEndDelaySeconds, [this, generation] {
        if (dragGeneration_ != generation) return;
        isDragging_ = false;
        lastRawPosition_.reset();
    });
    if (modifiers.option) {
        onChange_(0);
    } else if (modifiers.shift) {
        if (wasDragging && lastRawPosition_) report(sliderPosition(currentDecibels) + (raw - *lastRawPosition_) * 0.1);
    } else {
        report(raw);
    }
    lastRawPosition_ = raw;
}

void TrimFaderInteraction::report(double position) {
    if (position >= 1) {
        onChange_(OutputTrim::maximumDecibels);
        return;
    }
    onChange_(roundedToTenthDecibel(atLeast(position, 0) * 36 + OutputTrim::minimumDecibels));
}

} // namespace cadenzio
