/*
 * Checks the trim fader's logic without a widget, on a queue whose time moves only when a test
 * advances it. Raw slider values from 0 to 1 map linearly to -24 to 12 dB, and reported trims are
 * rounded to a tenth. A run lasts until 80 ms pass without a change; during it the thumb shows the
 * last reported trim, and afterwards the caller's. Trim does not store what is reported, so the
 * tests can tell the two apart.
 */
#include "ui/faders/TrimFaderInteraction.hpp"
#include "ui/support/ManualMainQueue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace cadenzio {
namespace {

/// A trim fader whose caller keeps its trim unless the test changes it.
struct Trim {
    // Members are initialized in the order of their declaration, so queue, decibels and reports
    // exist before fader receives the closures and the post function that use them; fader has to
    // stay last. this->decibels names the member, since the parameter hides it.
    explicit Trim(double decibels)
        : decibels(decibels),
          fader([this] { return this->decibels; }, [this](double d) { reports.push_back(d); }, queue.post()) {}
    void change(double raw, ControlModifiers modifiers = {}) { fader.sliderChanged(raw, modifiers); }
    test::ManualMainQueue queue;
    double decibels;
    std::vector<double> reports;
    TrimFaderInteraction fader;
};

TEST(TrimFaderInteractionTest, SliderValuesReportWholeTenthsOfADecibel) {
    struct Case {
        double raw, reported;
    };
    // The trim is raw * 36 - 24, rounded to a tenth: 0.7013 gives 1.2468 and so 1.2, while 0.7014
    // gives 1.2504 and so 1.3. Raw values past either end are held at 12 and -24.
    for (const Case& c : {Case{1, 12}, Case{0, -24}, Case{0.5, -6}, Case{2.0 / 3, 0}, Case{0.7013, 1.2},
                          Case{0.7014, 1.3}, Case{1.3, 12}, Case{-0.2, -24}}) {
        Trim trim(0);
        trim.change(c.raw);
        ASSERT_EQ(trim.reports.size(), 1u) << c.raw;
        EXPECT_DOUBLE_EQ(trim.reports[0], c.reported) << c.raw;
    }
}

TEST(TrimFaderInteractionTest, OptionReportsZeroAndShiftMovesATenthFromTheCurrentTrim) {
    Trim trim(-6);
    trim.change(0.9, {.option = true});
    trim.change(0.1, {.option = true});
    EXPECT_EQ(trim.reports, (std::vector<double>{0, 0}));

    trim.queue.advance(0.1); // the run ends
    trim.reports.clear();
    trim.change(0.5, {.shift = true});
    EXPECT_TRUE(trim.reports.empty()) << "the first change of a fine run only records the reference";
    trim.change(0.6, {.shift = true}); // 0.1 of the slider: 0.01 of the travel, 0.36 dB
    ASSERT_EQ(trim.reports.size(), 1u);
    EXPECT_DOUBLE_EQ(trim.reports[0], -5.6);
    trim.decibels = 11.9;
    // The fine move starts from the caller's trim of the moment: 11.9 plus at least 0.4 * 0.1 * 36
    // = 1.44 dB passes the top.
    trim.change(1.0, {.shift = true});
    EXPECT_EQ(trim.reports.back(), 12) << "held at the top";
}

TEST(TrimFaderInteractionTest, ARunEndsEightyMillisecondsAfterItsLastChange) {
    Trim trim(0);
    trim.change(0.5);
    trim.queue.advance(0.05);
    // This change comes at 0.05 s, so the run now lasts until 0.13 s; the checks below fall at
    // 0.129 s and 0.131 s. The first change's own limit, 0.08 s, has to pass without ending the
    // run.
    trim.change(0.6, {.shift = true});
    EXPECT_EQ(trim.reports.size(), 2u) << "still the same run: the fine change reports";
    trim.queue.advance(0.079);
    EXPECT_TRUE(trim.fader.isDragging());
    trim.queue.advance(0.002);
    EXPECT_FALSE(trim.fader.isDragging());
    trim.change(0.7, {.shift = true});
    EXPECT_EQ(trim.reports.size(), 2u) << "a new run starts with a reference only";
}

TEST(TrimFaderInteractionTest, TheThumbShowsTheReportedTrimAndAfterTheRunTheCallers) {
    Trim trim(0);
    const double unity = 2.0 / 3;
    EXPECT_EQ(trim.fader.thumbPosition(), unity);

    // Option: 0 dB at once, although the caller, already there, hands nothing back.
    trim.change(0.36, {.option = true});
    EXPECT_EQ(trim.reports, std::vector<double>{0});
    EXPECT_EQ(trim.fader.thumbPosition(), unity);

    // A press on the thumb reports only with Option.
    trim.reports.clear();
    trim.fader.pressedInPlace(0.4, {});
    EXPECT_TRUE(trim.reports.empty());
    trim.fader.pressedInPlace(0.4, {.option = true});
    EXPECT_EQ(trim.reports, std::vector<double>{0});
    EXPECT_EQ(trim.fader.thumbPosition(), unity);
    trim.queue.advance(0.1);

    // A fine run starts where the caller's trim stands and moves by what it reports.
    trim.change(0.1, {.shift = true});
    EXPECT_EQ(trim.fader.thumbPosition(), unity) << "not under the pointer";
    trim.change(0.2, {.shift = true});
    // The move of 0.36 dB is reported as 0.4, and the thumb takes the rounded trim: (0.4 + 24) /
    // 36.
    EXPECT_DOUBLE_EQ(trim.fader.thumbPosition(), TrimFaderInteraction::sliderPosition(0.4));

    // The thumb stands at the trim it reported until the run ends, then at the caller's.
    trim.change(0.5);
    EXPECT_EQ(trim.reports.back(), -6);
    EXPECT_EQ(trim.fader.thumbPosition(), 0.5);
    trim.queue.advance(0.079);
    EXPECT_EQ(trim.fader.thumbPosition(), 0.5);
    trim.queue.advance(0.002);
    EXPECT_EQ(trim.fader.thumbPosition(), unity) << "the caller kept 0 dB";
    // trim.decibels is still 0 here, so outside a run the thumb follows the argument: (-12 + 24) /
    // 36 = 1/3.
    trim.fader.decibelsChanged(-12);
    EXPECT_DOUBLE_EQ(trim.fader.thumbPosition(), 1.0 / 3);
}

TEST(TrimFaderInteractionTest, SliderPositionReadoutAndLargeFaderGains) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TrimFaderInteraction::sliderPosition(-30), 0);
    EXPECT_EQ(TrimFaderInteraction::sliderPosition(15), 1);
    // A trim that is not a number counts as 0 dB, which keeps the thumb at a defined place.
    EXPECT_EQ(TrimFaderInteraction::sliderPosition(nan), 24.0 / 36);
    EXPECT_EQ(TrimFaderInteraction::readout(-30), "-24.0");
    EXPECT_EQ(TrimFaderInteraction::readout(15), "+12.0");
    EXPECT_EQ(TrimFaderInteraction::readout(nan), "0");
    // Infinity reads as 0 too and is not held at +12.0, unlike the finite 15.
    EXPECT_EQ(TrimFaderInteraction::readout(inf), "0");
    // 0.04 rounds to zero, which is written without sign or decimals.
    EXPECT_EQ(TrimFaderInteraction::readout(0.04), "0");
    EXPECT_EQ(TrimFaderInteraction::readout(1.5), "+1.5");
    EXPECT_DOUBLE_EQ(TrimFaderInteraction::largeFaderGain(-6), std::pow(10.0, -6.0 / 20));
    EXPECT_EQ(TrimFaderInteraction::largeFaderGain(nan), 1);
    // The logarithm of 0 is not finite, so silence is given as -120 dB.
    EXPECT_DOUBLE_EQ(TrimFaderInteraction::decibelsOfLargeFaderGain(0), -120);
    EXPECT_NEAR(TrimFaderInteraction::decibelsOfLargeFaderGain(2), 6.0206, 1e-4);
    EXPECT_NEAR(TrimFaderInteraction::unityMarkOffset, 8.667, 1e-3);
}

} // namespace
} // namespace cadenzio
