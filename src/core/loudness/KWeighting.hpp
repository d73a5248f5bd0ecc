// The two second-order sections of the K-weighting filter (a high shelf, then a
// high-pass), designed for a sample rate from their analog prototypes by the
// bilinear transform with frequency pre-warping.
#pragma once

namespace cadenzio {

/// Coefficients of one second-order section, normalized so that a0 = 1.
struct BiquadCoefficients {
    double b0 = 1;
    double b1 = 0;
    double b2 = 0;
    double a1 = 0;
    double a2 = 0;

    bool operator==(const BiquadCoefficients&) const = default;
};

struct KWeighting {
    BiquadCoefficients shelf;
    BiquadCoefficients highPass;

    static KWeighting forSampleRate(double sampleRate);

    bool operator==(const KWeighting&) const = default;
};

} // namespace cadenzio
