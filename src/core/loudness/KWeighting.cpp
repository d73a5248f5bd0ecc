/*
 * Computes the coefficients of both K-weighting sections in closed form, so that the filter's
 * response stays in place whatever the sample rate.
 */
#include "core/loudness/KWeighting.hpp"

#include <cmath>
#include <numbers>

namespace cadenzio {
namespace {

BiquadCoefficients designShelf(double sampleRate) {
    // The tangent pre-warps the corner frequency, which must lie below half the sample rate, or
    // `k` turns negative.
    const double k = std::tan(std::numbers::pi * 1681.974450955533 / sampleRate);
    const double q = 0.7071752369554196;
    // The gain is 1 at zero frequency and rises to `vh`, about 1.585 or 4 dB, at the top of the
    // band.
    const double vh = std::pow(10.0, 3.999843853973347 / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {
        .b0 = (vh + vb * k / q + k * k) / a0,
        .b1 = 2 * (k * k - vh) / a0,
        .b2 = (vh - vb * k / q + k * k) / a0,
        .a1 = 2 * (k * k - 1) / a0,
        .a2 = (1 - k / q + k * k) / a0,
    };
}

BiquadCoefficients designHighPass(double sampleRate) {
    const double k = std::tan(std::numbers::pi * 38.13547087602444 / sampleRate);
    const double q = 0.5003270373238773;
    const double d = 1 + k / q + k * k;
    // The numerator sums to zero, which removes a constant offset. It is not divided by `d`, so
    // the gain at the top of the band is `d`, slightly above 1.
    return {.b0 = 1, .b1 = -2, .b2 = 1, .a1 = 2 * (k * k - 1) / d, .a2 = (1 - k / q + k * k) / d};
}

} // namespace

KWeighting KWeighting::forSampleRate(double sampleRate) {
    return {designShelf(sampleRate), designHighPass(sampleRate)};
}

} // namespace cadenzio
