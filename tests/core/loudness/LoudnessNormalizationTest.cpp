/*
 * Runs a table of measured loudness, sample peak and target through the gain computation and
 * checks both the gain in decibels and the flag that tells whether a limit reduced it.
 */
#include "core/loudness/LoudnessNormalization.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace cadenzio {
namespace {

TEST(LoudnessNormalizationTest, GainTowardTheTargetWithinCeilingAndCap) {
    // With this peak the ceiling never applies, which leaves the boost cap alone: −30 to −14 asks
    // for 16 and gets 12, marked as limited.
    constexpr double unknownPeak = -std::numeric_limits<double>::infinity();
    struct Case {
        double measured;
        double peak;
        double target;
        LoudnessNormalization::Gain expected;
    };
    // From −20 to −16 takes 4 dB. A peak of −6 leaves 5 dB below the −1 dBFS ceiling, so all 4 are
    // given; a peak of −3 leaves only 2.
    const Case cases[] = {
        {-20, -6, -16, {4.0, false}},          {-20, -3, -16, {2.0, true}},     // the peak ceiling decides
        {-40, -30, -16, {12.0, true}},                                          // the boost cap decides
        {-10, -6, -16, {-6.0, false}},         {-13.8, -0.5, -14, {0.0, true}}, // peak above −1 dBFS: a limited gain is
                                                                                // never a cut
        {-13.5, -0.5, -14, {-0.5, false}},     {-11, -0.5, -14, {-3.0, false}},  {-30, unknownPeak, -14, {12.0, true}},
        {-20, unknownPeak, -14, {6.0, false}}, {-18.25, -20, -16, {2.3, false}}, // halves round away from zero
        {-13.75, -20, -16, {-2.3, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.measured << " LUFS, peak " << c.peak);
        const LoudnessNormalization::Gain gain = LoudnessNormalization::gain(c.measured, c.peak, c.target);
        EXPECT_NEAR(gain.decibels, c.expected.decibels, 1e-12);
        EXPECT_EQ(gain.isLimited, c.expected.isLimited);
    }
}

} // namespace
} // namespace cadenzio
