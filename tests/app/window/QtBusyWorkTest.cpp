// The work a save waits for, in the Qt application: it runs on a thread of its
// own while the event loop goes on (timers fire, the window repaints), and the
// call returns once it has ended, with what it threw. Meanwhile the window takes
// no clicks, no wheel, no drops and no typing, and tells its caller of every
// click and every drag of files onto it; the key presses the key monitor's
// handler takes (the transport keys) still reach it; other windows take input.
#include "app/window/qt/QtBusyWork.hpp"
#include "app/window/qt/QtKeyMonitor.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio {
namespace {

using namespace std::chrono_literals;
using Key = OrvoKeyEvent::Key;

/// A window with a button and a text field, watched by a key monitor whose
/// handler takes Space, and another window with a field of its own.
struct Windows {
    Windows() {
        auto* column = new QVBoxLayout(&window);
        button = new QPushButton("Remove", &window);
        field = new QLineEdit(&window);
        column->addWidget(button);
        column->addWidget(field);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        keys->install([this](const OrvoKeyEvent& event) {
            pressed.push_back(event.key);
            return event.key == Key::space;
        });
        work.setWindow(window);
        window.show();
        other.show();
        QApplication::processEvents();
    }

    QWidget window;
    QPushButton* button = nullptr;
    QLineEdit* field = nullptr;
    QLineEdit other;
    int clicks = 0;
    std::vector<Key> pressed;
    std::shared_ptr<QtKeyMonitor> keys = std::make_shared<QtKeyMonitor>(window);
    QtBusyWork work{keys};
};

TEST(QtBusyWork, TheEventLoopGoesOnWhileTheWindowTakesOnlyTheTransportKeys) {
    Windows windows;
    QTimer heartbeat;
    int beats = 0;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++beats; });
    heartbeat.start(50);

    std::atomic<bool> mayEnd = false;
    std::atomic<bool> ended = false;
    int beatsMeanwhile = -1;
    int refusals = 0;
    // The gestures told of, each after the input that makes it.
    std::vector<std::string> told;
    const auto input = [&](const std::string& name, const std::function<void()>& send) {
        const int before = refusals;
        send();
        if (refusals > before) told.push_back(name);
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/Song.wav")});
    // A drag that reached the field before the work began.
    QMimeData text;
    text.setText("dragged");
    QDragEnterEvent dragged(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(windows.field, &dragged);
    ASSERT_TRUE(dragged.isAccepted());
    QTimer::singleShot(0, [&] {
        // Inside the call: the work runs and waits to be let go.
        input("click", [&] { QTest::mouseClick(windows.button, Qt::LeftButton); });
        input("double click", [&] { QTest::mouseDClick(windows.field, Qt::LeftButton); });
        windows.field->setFocus();
        input("typing", [&] { QTest::keyClicks(windows.field, "x"); });
        input("Space", [&] { QTest::keyClick(windows.field, Qt::Key_Space); });
        QTest::keyClick(windows.button, Qt::Key_Space);
        QTest::keyClick(windows.button, Qt::Key_Backspace);
        input("dropped", [&] {
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(windows.field, &drop);
        });
        input("files dragged in", [&] {
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(windows.field, &enter);
        });
        input("typing in another window", [&] { QTest::keyClicks(&windows.other, "typed"); });
        input("a click in another window", [&] { QTest::mouseClick(&windows.other, Qt::LeftButton); });
        QTest::qWait(500);
        beatsMeanwhile = beats;
        mayEnd = true;
    });
    windows.work.run(
        [&] {
            while (!mayEnd) std::this_thread::sleep_for(1ms);
            ended = true;
        },
        [&] { ++refusals; });
    EXPECT_TRUE(ended);
    EXPECT_EQ(told, (std::vector<std::string>{"click", "double click", "dropped", "files dragged in"}));
    // 10 beats in 0.5 s; a slow sanitizer build may lose a few.
    EXPECT_GE(beatsMeanwhile, 6) << "the event loop stopped while the work ran";
    EXPECT_EQ(windows.clicks, 0) << "a click reached the window";
    EXPECT_TRUE(windows.field->text().isEmpty()) << "typing or a drop reached the window";
    EXPECT_EQ(windows.pressed, (std::vector<Key>{Key::other, Key::space, Key::space, Key::backspace}))
        << "the key monitor did not see the window's presses";
    EXPECT_EQ(windows.other.text(), "typed") << "another window took no typing";

    // Afterwards the window takes input again, and nothing is told.
    const int refusalsMeanwhile = refusals;
    QTest::mouseClick(windows.button, Qt::LeftButton);
    EXPECT_EQ(windows.clicks, 1);
    EXPECT_EQ(refusals, refusalsMeanwhile);
}

TEST(QtBusyWork, WhatTheWorkThrowsIsThrownByTheCall) {
    Windows windows;
    EXPECT_THROW(windows.work.run([] { throw std::runtime_error("disk full"); }, {}), std::runtime_error);
    QTest::mouseClick(windows.button, Qt::LeftButton);
    EXPECT_EQ(windows.clicks, 1) << "the window took no input after the work failed";
}

TEST(QtBusyWork, AStartedWorkLeavesTheCallAtOnceAndTheWindowTakesInputAgainOnceItHasEnded) {
    // An automatic save starts its work from a timer, where no event loop of its
    // own may turn: the caller's goes on, and the window takes what it takes
    // during a work waited for until the work has ended.
    Windows windows;
    std::atomic<bool> mayEnd = false;
    std::atomic<bool> ended = false;
    std::exception_ptr thrown;
    int refusals = 0;
    windows.work.start(
        [&] {
            while (!mayEnd) std::this_thread::sleep_for(1ms);
            throw std::runtime_error("disk full");
        },
        [&] { ++refusals; },
        [&](std::exception_ptr failure) {
            thrown = failure;
            ended = true;
        });
    QTest::mouseClick(windows.button, Qt::LeftButton);
    windows.field->setFocus();
    QTest::keyClick(windows.field, Qt::Key_Space);
    EXPECT_EQ(windows.clicks, 0) << "a click reached the window while the work ran";
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(windows.pressed, std::vector<Key>{Key::space}) << "Space did not reach the key monitor";

    mayEnd = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, 120'000));
    EXPECT_THROW(std::rethrow_exception(thrown), std::runtime_error);
    // The window's input comes back from the event loop, after the work's thread.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTest::mouseClick(windows.button, Qt::LeftButton);
            return windows.clicks > 0;
        },
        120'000));
    EXPECT_EQ(refusals, 1);
}

} // namespace
} // namespace cadenzio
