/*
 * Limits a trim in decibels and turns it into a linear gain, so 0 dB gives exactly 1.
 */
#include "core/levels/OutputTrim.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::OutputTrim {

double clamped(double decibels) {
    if (!std::isfinite(decibels)) return 0;
    return std::clamp(decibels, minimumDecibels, maximumDecibels);
}

double linearGain(double decibels) { return std::pow(10.0, clamped(decibels) / 20); }

} // namespace cadenzio::OutputTrim
