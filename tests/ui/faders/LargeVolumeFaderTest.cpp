/*
 * Checks the large fader's behaviour without a window: it takes its first gain through appear,
 * then moves by keys, buttons and drags and reports the new gains to its callback. A drag runs
 * from a first dragChanged, which fixes the starting point, to dragEnded, and until then gains
 * handed in by the caller do not move the handle. Neither appear nor linearGainChanged reports
 * anything, so a caller that echoes each report starts no loop.
 */
#include "ui/faders/LargeVolumeFader.hpp"

#include "core/levels/FaderLaw.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace cadenzio {
namespace {

double decibels(double gain) { return 20 * std::log10(gain); }

struct Fader {
    explicit Fader(double gain, const FaderScale& scale = FaderScale::volume())
        : fader(scale, [this](double g) { reports.push_back(g); }) {
        // Every test starts from a fader that has already appeared with its gain; reports comes
        // first among the members because the callback writes to it.
        fader.appear(gain);
    }
    std::vector<double> reports;
    LargeVolumeFader fader;
};

TEST(LargeVolumeFaderTest, AppearingTakesTheGainWithoutReportingAndTakesTheFocus) {
    Fader test(0.5);
    EXPECT_TRUE(test.reports.empty());
    EXPECT_TRUE(test.fader.isFocused());
    EXPECT_DOUBLE_EQ(test.fader.position(), FaderLaw::normalizedPositionFromLinearGain(0.5));
    EXPECT_EQ(test.fader.readout(), "-6.0 dB");
    for (double gain : {0.0, -2.0, std::nan("")}) {
        Fader silent(gain);
        EXPECT_EQ(silent.fader.position(), 0);
        EXPECT_EQ(silent.fader.readout(), "\u2212\u221E dB");
    }
    EXPECT_EQ(Fader(100).fader.position(), 1);
}

TEST(LargeVolumeFaderTest, ArrowKeysStepByHalfOrTenthDecibelsOnWholeTenths) {
    Fader test(0);
    test.fader.arrowKey(true, false);
    ASSERT_EQ(test.reports.size(), 1u);
    // Silence counts as -60 dB when stepping, so half a decibel up is -59.5, and the step back
    // down reports a gain of exactly 0.
    EXPECT_NEAR(decibels(test.reports.back()), -59.5, 1e-9);
    test.fader.arrowKey(false, false);
    EXPECT_EQ(test.reports.back(), 0) << "−60 dB is the silent bottom";

    Fader unity(1);
    unity.fader.arrowKey(true, true);
    EXPECT_NEAR(decibels(unity.reports.back()), 0.1, 1e-9);
    unity.fader.stepDecibels(-1);
    EXPECT_NEAR(decibels(unity.reports.back()), -0.9, 1e-9);
    Fader top(100);
    top.fader.arrowKey(true, false);
    EXPECT_NEAR(decibels(top.reports.back()), 10, 1e-9) << "held at the top";

    Fader trim(1, FaderScale::outputTrim());
    trim.fader.stepDecibels(-30);
    EXPECT_NEAR(decibels(trim.reports.back()), -24, 1e-9) << "the trim's bottom is no silence";
}

TEST(LargeVolumeFaderTest, ButtonsReportAlsoWhenNothingChanges) {
    Fader test(1);
    test.fader.setToUnity();
    EXPECT_EQ(test.reports, std::vector<double>{1.0});
    test.fader.setToSilence();
    EXPECT_EQ(test.reports.back(), 0);
    EXPECT_EQ(test.fader.readout(), "\u2212\u221E dB");
}

TEST(LargeVolumeFaderTest, DragsMoveRelativeToTheHandle) {
    Fader test(1);
    test.fader.dragChanged(0, {});
    EXPECT_TRUE(test.reports.empty()) << "the first change moves nothing";
    EXPECT_TRUE(test.fader.isDragging());
    // The offset is measured from where the drag began, not from the last event, so the 0 that
    // follows means 30 pt back down.
    test.fader.dragChanged(-30, {}); // 30 pt up: a tenth of the travel
    EXPECT_NEAR(test.fader.position(), 0.85, 1e-12);
    test.fader.dragChanged(0, {.shift = true}); // 30 pt back down, finely
    // With Shift the same 30 pt count for a tenth: 0.1 of the travel becomes 0.01, and 0.85 goes
    // to 0.84.
    EXPECT_NEAR(test.fader.position(), 0.84, 1e-12);
    test.fader.dragChanged(0, {});
    EXPECT_EQ(test.reports.size(), 2u) << "an unchanged event reports nothing";
    test.fader.dragChanged(3000, {});
    EXPECT_EQ(test.fader.position(), 0);
    EXPECT_EQ(test.reports.back(), 0);
    const std::size_t reports = test.reports.size();
    test.fader.dragChanged(3100, {});
    EXPECT_EQ(test.reports.size(), reports) << "held at the bottom, nothing more is reported";
    test.fader.dragEnded();
    EXPECT_FALSE(test.fader.isDragging());
}

TEST(LargeVolumeFaderTest, OptionClickJumpsToUnityAndFreezesTheDrag) {
    Fader test(0.1);
    test.fader.dragChanged(0, {.option = true});
    EXPECT_EQ(test.reports, std::vector<double>{1.0});
    test.fader.dragChanged(-60, {.option = true});
    EXPECT_EQ(test.reports.size(), 1u) << "movement is ignored while Option is held";
    test.fader.dragEnded();

    Fader atUnity(1);
    atUnity.fader.dragChanged(0, {.option = true});
    EXPECT_TRUE(atUnity.reports.empty()) << "already at 0 dB";
}

TEST(LargeVolumeFaderTest, CallersEchoesMoveTheHandleOnlyOutsideADrag) {
    Fader test(1);
    test.fader.dragChanged(0, {});
    test.fader.linearGainChanged(0.1);
    // A gain of 0.1 is -20 dB, position 0.5, yet the handle stays under the pointer until the drag
    // ends.
    EXPECT_DOUBLE_EQ(test.fader.position(), 0.75);
    test.fader.dragEnded();
    test.fader.linearGainChanged(FaderLaw::linearGainFromNormalizedPosition(0.7515));
    EXPECT_DOUBLE_EQ(test.fader.position(), 0.75) << "0.0015 of travel is ignored";
    test.fader.linearGainChanged(0.1);
    EXPECT_DOUBLE_EQ(test.fader.position(), 0.5);
    EXPECT_TRUE(test.reports.empty());
}

} // namespace
} // namespace cadenzio
