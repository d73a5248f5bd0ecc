// The work of a save, in the Qt application: it runs on a thread of its own
// while the event loop goes on (timers fire, the window repaints and takes every
// click and key), and a call that waits for it returns once it has ended, with
// what it threw; a started one leaves the call at once and tells its end.
#include "app/window/qt/QtBusyWork.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;

/// A window with a button and a text field.
struct Window {
    Window() {
        auto* column = new QVBoxLayout(&window);
        button = new QPushButton("Stop", &window);
        field = new QLineEdit(&window);
        column->addWidget(button);
        column->addWidget(field);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    QPushButton* button = nullptr;
    QLineEdit* field = nullptr;
    int clicks = 0;
    QtBusyWork work;
};

TEST(QtBusyWork, TheEventLoopAndTheWindowsInputGoOnWhileAWorkWaitedForRuns) {
    Window window;
    QTimer heartbeat;
    int beats = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++beats; });
    heartbeat.start(50);

    std::atomic<bool> mayEnd = false;
    std::atomic<bool> ended = false;
    int beatsMeanwhile = -1;
    QTimer::singleShot(0, [&] {
        // Inside the call: the work runs and waits to be let go.
        QTest::mouseClick(window.button, Qt::LeftButton);
        window.field->setFocus();
        QTest::keyClicks(window.field, "typed");
        QTest::qWait(500);
        beatsMeanwhile = beats;
        mayEnd = true;
    });
    window.work.run([&] {
        while (!mayEnd) std::this_thread::sleep_for(1ms);
        ended = true;
    });
    EXPECT_TRUE(ended);
    // 10 beats in 0.5 s; a slow sanitizer build may lose a few.
    EXPECT_GE(beatsMeanwhile, 6) << "the event loop stopped while the work ran";
    EXPECT_EQ(window.clicks, 1) << "a click did not reach the window while the work ran";
    EXPECT_EQ(window.field->text(), "typed") << "typing did not reach the window while the work ran";
}

TEST(QtBusyWork, WhatTheWorkThrowsIsThrownByTheCall) {
    Window window;
    EXPECT_THROW(window.work.run([] { throw std::runtime_error("disk full"); }), std::runtime_error);
}

TEST(QtBusyWork, AStartedWorkLeavesTheCallAtOnceAndTellsItsEnd) {
    // An automatic save starts its work from a timer, where no event loop of its
    // own may turn: the caller's goes on, and the window takes every click.
    Window window;
    std::atomic<bool> mayEnd = false;
    std::atomic<bool> ended = false;
    std::exception_ptr thrown;
    window.work.start(
        [&] {
            while (!mayEnd) std::this_thread::sleep_for(1ms);
            throw std::runtime_error("disk full");
        },
        [&](std::exception_ptr failure) {
            thrown = failure;
            ended = true;
        });
    QTest::mouseClick(window.button, Qt::LeftButton);
    EXPECT_EQ(window.clicks, 1) << "a click did not reach the window while the work ran";

    mayEnd = true;
    window.work.waitForStarted();
    EXPECT_TRUE(ended);
    EXPECT_THROW(std::rethrow_exception(thrown), std::runtime_error);
}

} // namespace
} // namespace cadenzio
