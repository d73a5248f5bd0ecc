/*
 * Checks the volume fader's logic and its double-click watcher without a widget, on queues that
 * run only when told to. Lane stores a reported gain and hands it back, as an owner would, while
 * Watched stands in for the source of mouse-downs. In the double-click test they meet: the watcher
 * notes the gain at the first click and, at the second, posts a call that makes the fader restore
 * it and show the large fader. Time matters throughout: edits count only after the first queue
 * turn, and a drag ends 80 ms after its last change.
 */
#include "ui/faders/VolumeFaderInteraction.hpp"
#include "ui/faders/FaderDoubleClickWatcher.hpp"
#include "ui/support/ManualMainQueue.hpp"

#include "core/levels/FaderLaw.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cadenzio {
namespace {

/// A lane's fader whose owner stores every reported gain and hands it back.
struct Lane {
    explicit Lane(double gain)
        : gain(gain), fader([this] { return this->gain; }, [this](double g) { store(g); }, queue.post()) {
        // appear() puts the thumb at the gain's position, and runDue() plays the first loop turn.
        // Without that turn the fader would move its thumb but report nothing.
        fader.appear();
        queue.runDue();
    }
    // The gain is stored before the fader hears of it, so the closure that reads the gain and the
    // argument agree.
    void store(double g) {
        reports.push_back(g);
        gain = g;
        fader.linearGainChanged(g);
    }
    // fader has to stay the last member: its construction uses queue.post(), and its closures use
    // gain and reports.
    test::ManualMainQueue queue;
    double gain;
    std::vector<double> reports;
    VolumeFaderInteraction fader;
};

TEST(VolumeFaderInteractionTest, ChangesBeforeTheFirstLoopTurnMoveTheThumbOnly) {
    test::ManualMainQueue queue;
    std::vector<double> reports;
    VolumeFaderInteraction fader([] { return 1.0; }, [&](double g) { reports.push_back(g); }, queue.post());
    fader.appear();
    EXPECT_DOUBLE_EQ(fader.sliderPosition(), 0.75);
    fader.sliderChanged(0.3, {});
    EXPECT_EQ(fader.sliderPosition(), 0.3);
    EXPECT_TRUE(reports.empty());
    queue.runDue();
    // Position 0.5 is gain 0.1, that is -20 dB.
    fader.sliderChanged(0.5, {});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_DOUBLE_EQ(reports[0], 0.1);
}

TEST(VolumeFaderInteractionTest, OptionReportsUnityAndShiftMovesATenth) {
    Lane lane(0.1);
    lane.fader.sliderChanged(0.2, {.option = true});
    lane.fader.sliderChanged(0.9, {.option = true});
    EXPECT_EQ(lane.reports, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(lane.fader.sliderPosition(), 0.75);

    lane.queue.advance(0.1); // released
    lane.reports.clear();
    lane.fader.sliderChanged(0.2, {.shift = true});
    EXPECT_EQ(lane.fader.sliderPosition(), 0.75) << "the first change of a fine drag keeps the thumb";
    lane.fader.sliderChanged(0.4, {.shift = true}); // 0.2 of the travel
    // 0.75 + 0.1 * (0.4 - 0.2) = 0.77.
    EXPECT_NEAR(lane.fader.sliderPosition(), 0.77, 1e-12);
    lane.fader.sliderChanged(1.0, {.shift = true});
    // Raw 1.0 brought the thumb to 0.83; a raw move of -10 would lower it by 1 to -0.17, so it is
    // held at 0.
    lane.fader.sliderChanged(-9.0, {.shift = true});
    EXPECT_EQ(lane.fader.sliderPosition(), 0) << "the fine position stays within the travel";
    EXPECT_EQ(lane.reports.back(), 0);
}

TEST(VolumeFaderInteractionTest, TheDragIsReleasedEightyMillisecondsAfterItsLastChange) {
    Lane lane(1);
    lane.fader.sliderChanged(0.6, {});
    lane.queue.advance(0.05);
    lane.fader.sliderChanged(0.5, {});
    // The clock now stands at 0.10 s, past the first change's limit of 0.08 s but before the
    // second's, 0.05 + 0.08 = 0.13 s.
    lane.queue.advance(0.05);
    EXPECT_TRUE(lane.fader.isDraggingSlider()) << "the first change's check falls through";
    // linearGainChanged is not called, so the thumb can reach this gain only if the release reads
    // it from the owner.
    lane.gain = 0.5; // the owner stored something else meanwhile
    lane.queue.advance(0.031);
    EXPECT_FALSE(lane.fader.isDraggingSlider());
    EXPECT_DOUBLE_EQ(lane.fader.sliderPosition(), FaderLaw::normalizedPositionFromLinearGain(0.5));
}

TEST(VolumeFaderInteractionTest, OutsideGainsMoveTheThumbOnlyBeyondTheThresholdAndOutsideADrag) {
    Lane lane(1);
    // The threshold lies between 0.0019 and 0.0021 of the travel: this gain leaves the thumb at
    // 0.75, and the next one moves it.
    lane.fader.linearGainChanged(FaderLaw::linearGainFromNormalizedPosition(0.7519));
    EXPECT_DOUBLE_EQ(lane.fader.sliderPosition(), 0.75);
    lane.fader.linearGainChanged(FaderLaw::linearGainFromNormalizedPosition(0.7521));
    EXPECT_NEAR(lane.fader.sliderPosition(), 0.7521, 1e-9);
    // Opens a drag without any slider change; the gain handed in next is ignored because of it.
    lane.fader.dragMoved();
    lane.fader.linearGainChanged(0.1);
    EXPECT_NEAR(lane.fader.sliderPosition(), 0.7521, 1e-9);
    lane.gain = 0.1;
    // No time is advanced: dragEnded() reads the owner at once, and gain 0.1 stands at 0.5.
    lane.fader.dragEnded();
    EXPECT_DOUBLE_EQ(lane.fader.sliderPosition(), 0.5) << "the end of the drag takes the owner's gain";
}

TEST(VolumeFaderInteractionTest, ReadoutAndTooltipFollowTheThumb) {
    Lane silent(0);
    EXPECT_EQ(silent.fader.readout(), "\u2212\u221E");
    EXPECT_EQ(silent.fader.tooltip(), "\u2212\u221E dB\nDouble-click: large fader");
    Lane unity(1);
    EXPECT_EQ(unity.fader.readout(), "0");
}

/// A watcher on a fake monitor: the test plays the application's mouse-downs.
struct Watched {
    // The installing closure keeps the handler and returns the closure that removes it again. Both
    // capture this, so a Watched must stay where it was built.
    explicit Watched(int* removalCounter = nullptr)
        : removalsOutside(removalCounter), watcher(
                                               [this](FaderDoubleClickWatcher::MouseDownHandler handler) {
                                                   ++installs;
                                                   monitor = std::move(handler);
                                                   return [this] {
                                                       ++removals;
                                                       if (removalsOutside) ++*removalsOutside;
                                                       monitor = nullptr;
                                                   };
                                               },
                                               queue.post()) {}
    void click(int count) {
        // After a removal the handler is empty, and calling an empty std::function throws.
        if (monitor) monitor(count);
    }
    test::ManualMainQueue queue;
    FaderDoubleClickWatcher::MouseDownHandler monitor;
    int installs = 0, removals = 0;
    int* removalsOutside;
    // Declared last and so destroyed first: a removal made by its destructor still finds the
    // counters and monitor alive.
    FaderDoubleClickWatcher watcher;
};

TEST(VolumeFaderInteractionTest, ADoubleClickPutsBackTheGainBeforeItsFirstClickAndOpensTheLargeFader) {
    Lane lane(0.5);
    Watched watched;
    watched.watcher.start([&] { return lane.gain; }, [&](double g0) { lane.fader.doubleClicked(g0); });
    watched.click(1);                  // recorded before the slider moves
    lane.fader.sliderChanged(0.9, {}); // the first click moves the thumb to the pointer
    watched.click(2);
    EXPECT_FALSE(lane.fader.showsLargeFader()) << "the report is posted, not called at once";
    // Only the watcher's queue runs. The lane has a queue of its own that is not advanced here, so
    // the thumb must return without the 80 ms release.
    watched.queue.runDue();
    EXPECT_TRUE(lane.fader.showsLargeFader());
    EXPECT_EQ(lane.reports.back(), 0.5);
    EXPECT_DOUBLE_EQ(lane.fader.sliderPosition(), FaderLaw::normalizedPositionFromLinearGain(0.5));

    lane.fader.largeFaderClosed();
    lane.reports.clear();
    watched.click(1);
    watched.click(2);
    watched.click(3); // a triple-click does nothing more at its third click
    watched.queue.runDue();
    EXPECT_TRUE(lane.fader.showsLargeFader());
    EXPECT_TRUE(lane.reports.empty()) << "the first click did not change the gain";
}

TEST(VolumeFaderInteractionTest, TheWatcherHoldsOneMonitorOnlyWhileStarted) {
    std::vector<double> reported;
    // Counts outside Watched, whose own counter is gone by the time the destructor's removal is
    // checked.
    int removals = 0;
    {
        Watched watched(&removals);
        watched.watcher.start([] { return 1.0; }, [&](double g) { reported.push_back(g); });
        // A second start replaces the first: the old monitor is removed, and the gain is read from
        // the new closure, so gainBeforeFirstClick() gives 2.
        watched.watcher.start([] { return 2.0; }, [&](double g) { reported.push_back(g); });
        EXPECT_EQ(watched.installs, 2);
        EXPECT_EQ(watched.removals, 1);
        watched.click(1);
        EXPECT_EQ(watched.watcher.gainBeforeFirstClick(), 2.0);
        watched.watcher.stop();
        EXPECT_FALSE(watched.watcher.isMonitoring());
        // The first click was recorded before the stop, so this one would complete a double-click
        // if the monitor were still installed.
        watched.click(2);
        watched.queue.runDue();
        EXPECT_TRUE(reported.empty()) << "no double-click once the pointer left";
        watched.watcher.start([] { return 3.0; }, [&](double g) { reported.push_back(g); });
        // stop() had already removed the second monitor, so this start removes none and the count
        // stays at 2.
        EXPECT_EQ(watched.removals, 2);
        EXPECT_EQ(removals, 2);
    }
    EXPECT_EQ(removals, 3) << "a watcher destroyed while monitoring removes its monitor";
}

} // namespace
} // namespace cadenzio
