// Helpers of the main view's tests: a real model without a sound card (every
// heartbeat moves the transport by 0.05 s) over a library of songs, with the
// window's change signals; and ways to reach the parts of the shown view.
#pragma once

#include "app/model/support/ModelRig.hpp"
#include "app/updates/OrvoUpdater.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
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
