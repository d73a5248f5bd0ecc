/*
 * Checks the opacities of a blinking badge at chosen times: a cycle of 1.1 seconds fades from full
 * to dim and back.
 */
#include "ui/setlist/BlinkingBadgePhase.hpp"
#include "ui/setlist/EaseInOut.hpp"

#include <gtest/gtest.h>

namespace cadenzio {
namespace {

TEST(BlinkingBadgePhase, FadesToDimAndBackEveryHalfCycle) {
    struct Case {
        double seconds;
        double glyph;
        double ring;
    };
    // At 0.275, halfway through the fade, the glyph is at (1 + 0.28) / 2 = 0.64. A negative time
    // counts as the start.
    const Case cases[] = {
        {0, 1, 0.5},         {0.55, 0.28, 0.2},   {1.1, 1, 0.5}, {1.65, 0.28, 0.2},
        {0.275, 0.64, 0.35}, {0.825, 0.64, 0.35}, {-1, 1, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_NEAR(BlinkingBadgePhase::glyphOpacity(c.seconds), c.glyph, 1e-6);
        EXPECT_NEAR(BlinkingBadgePhase::ringOpacity(c.seconds), c.ring, 1e-6);
    }
    // Eased: slow at the ends of each half cycle, fast in its middle.
    const double early = 1 - BlinkingBadgePhase::brightness(0.055);
    // Both spans are a tenth of the 0.55 second half cycle, so a linear fade from 1 to 0 would
    // give 0.1 for each.
    const double middle = BlinkingBadgePhase::brightness(0.2475) - BlinkingBadgePhase::brightness(0.3025);
    EXPECT_LT(early, 0.05);
    EXPECT_GT(middle, 0.15);
    EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-6);
}

} // namespace
} // namespace cadenzio
