/*
 * Builds click settings and a click change from the same tempo and metre and expects both to keep
 * identical values, for input inside, outside and on the limits. It does not state the limits
 * themselves, so a range changed in both types alike passes here.
 */
#include "core/model/ClickChange.hpp"
#include "core/model/ClickSettings.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace cadenzio {
namespace {

TEST(ClickLimits, SettingsAndChangesKeepTempoAndMetreInTheSameRanges) {
    const struct {
        double bpm;
        int beatsPerBar, beatUnit;
    } cases[] = {{10, 0, 3}, {std::nan(""), -7, 8}, {500, 17, 16}, {30, 1, 4}, {300, 16, 8}, {97.5, 5, 2}};
    for (const auto& c : cases) {
        const ClickSettings settings(c.bpm, c.beatsPerBar, c.beatUnit, ClickSound::beep, 1, 1, 1, 1, 0, false, {});
        const ClickChange change(c.bpm, c.beatsPerBar, c.beatUnit, false);
        EXPECT_EQ(settings.bpm, change.bpm) << c.bpm;
        EXPECT_EQ(settings.beatsPerBar, change.beatsPerBar) << c.beatsPerBar;
        EXPECT_EQ(settings.beatUnit, change.beatUnit) << c.beatUnit;
    }
}

} // namespace
} // namespace cadenzio
