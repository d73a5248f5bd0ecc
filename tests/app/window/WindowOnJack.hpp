// A real model playing on the test JACK server with the window's key monitor on a
// shown and active window, and the window's change signals: the rig of the
// window's end-to-end tests.
#pragma once

#include "app/model/support/ModelRig.hpp"
#include "app/updates/OrvoUpdater.hpp"
#include "app/window/qt/OrvoModelSignals.hpp"
#include "app/window/qt/QtKeyMonitor.hpp"
#include "audio/support/TestJackSystem.hpp"
#include "core/showfiles/ShowBundleIO.hpp"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace cadenzio::test {

/// A model playing on the shared JACK server (or the one named before it starts),
/// its key monitor on a shown and active window, and the window's change signals.
class WindowOnJack {
public:
    /// `adjust` changes the library's document before the model opens it.
    explicit WindowOnJack(const std::vector<double>& seconds = {30, 30, 30, 30},
                          PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual, double crossfadeMs = 0,
                          const std::function<void(ShowDocument&)>& adjust = {}) {
        window.resize(1280, 720);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        rig.devices = &jack;
        document = rig.writeLibrary(seconds, mode, crossfadeMs);
        if (adjust) {
            adjust(document);
            ShowBundleIO::save(document, rig.untitledFolder());
        }
        OrvoModelPorts ports = rig.ports();
        ports.keyMonitor = keys;
        rig.start(std::move(ports));
        changes = std::make_unique<OrvoModelSignals>(model(), updater);
        EXPECT_TRUE(until([&] { return model().snapshot().currentSongID.has_value(); })) << model().status();
    }
    OrvoModel& model() { return *rig.model; }
    /// Heartbeats every 0.05 s, as the window's timer gives them, until the condition holds.
    bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return rig.tickUntil(
            [&] {
                QApplication::processEvents();
                return done();
            },
            static_cast<int>(limit / std::chrono::milliseconds(50)), std::chrono::milliseconds(50));
    }
    void play() {
        model().togglePlayPause();
        ASSERT_TRUE(until([&] { return model().snapshot().state == TransportState::playing; }));
    }

    testing::TestJackSystem jack;
    QWidget window;
    std::shared_ptr<QtKeyMonitor> keys = std::make_shared<QtKeyMonitor>(window);
    testing::ModelRig rig;
    OrvoUpdater updater;
    std::unique_ptr<OrvoModelSignals> changes;
    ShowDocument document;
};

} // namespace cadenzio::test
