// The model's timers on the Qt event loop: the heartbeat keeps its pace while a
// modal dialog runs its own loop, also one that a task of the heartbeat handed
// to the event loop opened, and a single task runs once, after its delay.
#include "app/window/qt/QtScheduler.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

namespace cadenzio {
namespace {

TEST(QtScheduler, TheHeartbeatGoesOnWhileAModalDialogIsOpen) {
    QtScheduler scheduler;
    int beats = 0;
    scheduler.repeatEvery(0.05, [&] { ++beats; });
    int beatsWhileOpen = -1;
    QMessageBox dialog(QMessageBox::Warning, "Playback is running", "Quitting stops the music.");
    QTimer::singleShot(500, &dialog, [&] {
        beatsWhileOpen = beats;
        dialog.done(0);
    });
    dialog.exec();
    // 10 beats in 0.5 s; a slow sanitizer build may lose a few.
    EXPECT_GE(beatsWhileOpen, 6);

    QElapsedTimer clock;
    clock.start();
    int once = 0;
    qint64 ranAfter = 0;
    scheduler.after(0.2, [&] {
        ++once;
        ranAfter = clock.elapsed();
    });
    bool halfASecondLater = false;
    scheduler.after(0.5, [&] { halfASecondLater = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return halfASecondLater; }));
    EXPECT_EQ(once, 1);
    EXPECT_GE(ranAfter, 190);
    EXPECT_EQ(QtScheduler::milliseconds(-1), 0);
    EXPECT_EQ(QtScheduler::milliseconds(std::numeric_limits<double>::infinity()), 0);
}

TEST(QtScheduler, ADialogThatTheHeartbeatHandsToTheEventLoopLeavesItBeating) {
    QtScheduler scheduler;
    int beats = 0;
    bool handedOn = false;
    int beatsWhileOpen = -1;
    scheduler.repeatEvery(0.05, [&] {
        ++beats;
        if (std::exchange(handedOn, true)) return;
        scheduler.soon([&] {
            QMessageBox dialog(QMessageBox::Warning, "Playback is running", "Another playlist stops playback.");
            const int before = beats;
            QTimer::singleShot(500, &dialog, [&] {
                beatsWhileOpen = beats - before;
                dialog.done(0);
            });
            dialog.exec();
        });
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return beatsWhileOpen >= 0; }, 10000));
    // 10 beats in 0.5 s; a slow sanitizer build may lose a few.
    EXPECT_GE(beatsWhileOpen, 6);
}

} // namespace
} // namespace cadenzio
