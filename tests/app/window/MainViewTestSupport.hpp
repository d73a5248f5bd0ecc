// Helpers of the main view's tests: a real model without a sound card (every
// heartbeat moves the transport by 0.05 s) over a library of songs, with the
// window's change signals; the application's busy work held while a test acts
// during a save; and ways to reach the parts of the shown view.
#pragma once

#include "app/model/support/ModelRig.hpp"
#include "app/updates/OrvoUpdater.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "app/window/qt/QtBusyWork.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace cadenzio::test {

/// A model playing on no sound card, and the window's change signals.
class OfflineModel {
public:
    struct Options {
        std::vector<double> seconds = {30, 30, 30};
        PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual;
        double crossfadeMs = 0;
        /// Changes the library's document before the model opens it.
        std::function<void(ShowDocument&)> adjust{};
        /// Changes the rig (its settings, its environment) before the model starts.
        std::function<void(testing::ModelRig&)> prepare{};
        /// Runs the file work of saves in place of the rig's scripted stand-in.
        std::shared_ptr<OrvoBusyWork> busyWork{};
    };

    OfflineModel() : OfflineModel(Options{}) {}
    explicit OfflineModel(Options options) {
        document = rig.writeLibrary(options.seconds, options.mode, options.crossfadeMs);
        if (options.adjust) {
            options.adjust(document);
            ShowBundleIO::save(document, rig.untitledFolder());
        }
        if (options.prepare) options.prepare(rig);
        OrvoModelPorts ports = rig.ports();
        if (options.busyWork) ports.busyWork = options.busyWork;
        rig.start(std::move(ports));
        rig.awaitDecodes();
        changes = std::make_unique<OrvoModelSignals>(model(), updater);
    }
    ~OfflineModel() { changes.reset(); }

    OrvoModel& model() { return *rig.model; }
    /// Plays (or pauses) and lets the heartbeat take it in.
    void playPause() {
        model().togglePlayPause();
        rig.awaitDecodes();
        rig.tick();
    }

    testing::ModelRig rig;
    OrvoUpdater updater;
    std::unique_ptr<OrvoModelSignals> changes;
    ShowDocument document;
};

/// The application's busy work, whose file work, waited for or started, waits
/// after it has run until the test lets it end.
class HeldBusyWork final : public OrvoBusyWork {
public:
    /// Lets the work end when it goes: declared after the model, the model's end
    /// does not wait for a work the test left held.
    struct Release {
        HeldBusyWork& work;
        ~Release() { work.released = true; }
    };

    void run(const std::function<void()>& work) override {
        qt.run([&] {
            work();
            awaitRelease();
        });
    }
    void start(std::function<void()> work, std::function<void(std::exception_ptr)> ended) override {
        qt.start(
            [this, work = std::move(work)] {
                work();
                awaitRelease();
            },
            std::move(ended));
    }
    void waitForStarted() override { qt.waitForStarted(); }

    QtBusyWork qt;
    std::atomic<bool> released = false;

private:
    void awaitRelease() const {
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

/// Runs the model until the songs' tags, waveforms and loudness are in and the
/// automatic save they bring has ended: a save the test makes then is the only one.
inline void awaitAnalysis(OfflineModel& test) {
    OrvoModel& model = test.model();
    EXPECT_TRUE(test.rig.serviceUntil([&] {
        model.tick();
        return !model.isReadingTags() && !model.isReadingWaveforms() && model.loudnessPending() == 0 &&
               !model.isSaving();
    })) << "the songs' facts did not come in";
}

/// How a save runs: started by the model on its own (an automatic save), or
/// waited for (the operator's), the window's event loop turning inside it.
enum class SaveKind { automatic, waitedFor };

inline const char* nameOf(SaveKind kind) {
    return kind == SaveKind::automatic ? "an automatic save" : "a save waited for";
}

/// Saves the model's open file as `kind` says, its file work held until
/// `meanwhile` has run (inside the save, with the event loop turning); returns
/// once the save has ended and the window has taken that in.
inline void whileSaving(OfflineModel& test, HeldBusyWork& work, SaveKind kind, const std::function<void()>& meanwhile) {
    OrvoModel& model = test.model();
    work.released = false;
    bool ran = false;
    const auto act = [&] {
        meanwhile();
        ran = true;
        work.released = true;
    };
    if (kind == SaveKind::automatic) {
        EXPECT_FALSE(model.saveAutomatically()) << "the save did not stay under way";
        EXPECT_TRUE(model.isSaving());
        act();
        // Its end comes to the window's thread through the heartbeat's queue.
        EXPECT_TRUE(test.rig.serviceUntil([&] { return !model.isSaving(); }));
    } else {
        // Gone with this call: a save that did not run leaves nothing behind to act later.
        QTimer inside;
        inside.setSingleShot(true);
        QObject::connect(&inside, &QTimer::timeout, act);
        inside.start(0);
        model.save();
    }
    work.released = true;
    EXPECT_TRUE(ran);
    EXPECT_FALSE(model.isSaving());
    QApplication::processEvents();
}

/// Runs the event loop until the condition holds; false after `limit`.
inline bool eventually(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

/// The child button of `parent` whose accessible name is `name`.
inline QAbstractButton* buttonNamed(QWidget& parent, const std::string& name) {
    for (QAbstractButton* button : parent.findChildren<QAbstractButton*>())
        if (button->accessibleName() == QString::fromStdString(name) || button->text() == QString::fromStdString(name))
            return button;
    return nullptr;
}

/// A click in the middle of a widget, as the window system delivers it.
inline void click(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QApplication::processEvents();
}

} // namespace cadenzio::test
