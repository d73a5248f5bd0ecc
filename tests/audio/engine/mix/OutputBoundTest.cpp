/*
 * Checks the last step before the device, which works in place on a plain run of samples. A table
 * covers the edges of the allowed range and the values that are not finite, and a noise signal
 * shows that ordinary samples pass unchanged.
 */
#include "audio/engine/mix/OutputBound.hpp"
#include "audio/support/WavFile.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace cadenzio {
namespace {

// Comparing floats would not do: 0.0f equals -0.0f, and NaN does not equal even itself. The bit
// patterns show a lost sign or a changed NaN.
std::vector<std::uint32_t> bitsOf(const std::vector<float>& samples) {
    std::vector<std::uint32_t> bits;
    for (const float sample : samples) bits.push_back(std::bit_cast<std::uint32_t>(sample));
    return bits;
}

TEST(OutputBound, SamplesWithinTheBoundKeepTheirBitsTheRestIsHeldOrSilenced) {
    const float limit = OutputBound::limit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Sample, what the device gets; an odd count, so that no loop leaves a tail out.
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.0f},   {-0.0f, -0.0f},     {0.25f, 0.25f},   {-1.0f, -1.0f},
        {tiny, tiny},   {limit, limit},     {-limit, -limit}, {std::nextafter(limit, inf), limit},
        {1e30f, limit}, {-FLT_MAX, -limit}, {nan, 0.0f},      {-nan, 0.0f},
        {inf, 0.0f},    {-inf, 0.0f},       {15.0f, 15.0f},
    };
    std::vector<float> samples, expected;
    for (const auto& [sample, bounded] : cases) {
        samples.push_back(sample);
        expected.push_back(bounded);
    }
    OutputBound::apply(samples.data(), static_cast<std::int64_t>(samples.size()));
    EXPECT_EQ(bitsOf(samples), bitsOf(expected));

    // 24 dB is a factor of about 15.85, so the 15.0 in the table is still within the bound.
    EXPECT_NEAR(20 * std::log10(limit), 24, 1e-6) << "+24 dBFS";
    const std::vector<float> music = testing::noiseSamples(0.1, 48000, 2, 1.0f, 3);
    std::vector<float> played = music;
    OutputBound::apply(played.data(), static_cast<std::int64_t>(played.size()));
    EXPECT_EQ(bitsOf(played), bitsOf(music)) << "an ordinary signal is not touched";
}

} // namespace
} // namespace cadenzio
