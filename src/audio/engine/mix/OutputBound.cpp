#include "audio/engine/mix/OutputBound.hpp"

#include <cfloat>
#include <cmath>

namespace cadenzio::OutputBound {

void apply(float* samples, std::int64_t count) {
    // Without branches, so that the loop runs on vectors: a finite sample beyond
    // the bound is held at it, everything else that is not within it is silence.
    for (std::int64_t i = 0; i < count; ++i) {
        const float x = samples[i];
        const float magnitude = std::fabs(x);
        const float held = magnitude <= FLT_MAX ? std::copysign(limit, x) : 0.0f;
        samples[i] = magnitude <= limit ? x : held;
    }
}

} // namespace cadenzio::OutputBound
