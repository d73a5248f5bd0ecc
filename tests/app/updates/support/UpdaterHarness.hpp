// The setting of an updater test: a key, a loopback HTTPS server with the feed at
// "/feed.xml", an installed 0.47.0 in a scratch folder, and the window's side
// (main queue, timer, update window) as test doubles.
#pragma once

#include "app/updates/UpdaterConfiguration.hpp"
#include "app/updates/support/LoopbackHttpsServer.hpp"
#include "app/updates/support/TestInstall.hpp"
#include "app/updates/support/TestRelease.hpp"
#include "app/updates/support/UpdateTestDoubles.hpp"

#include "audio/engine/threading/ManualMainQueue.hpp"
#include "support/ScratchFolder.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cadenzio::testing {

class UpdaterHarness {
public:
    UpdaterHarness();

    /// Everything pointed at this harness: the feed, the key, the install folder,
    /// the server's certificate and the doubles; log lines are collected.
    UpdaterConfiguration configuration();

    /// The runnable tree of the version, offered at "/orvo-<version>.tar.xz" (not served yet).
    TestRelease release(const std::string& version) const;
    /// Serves each release's archive at its address and the feed offering them.
    void publish(const std::vector<TestRelease>& releases);

    /// Runs the main queue until `done` holds; false after 30 s.
    bool runUntil(const std::function<bool()>& done);

    ScratchFolder scratch;
    TestSigningKey key;
    LoopbackHttpsServer server{scratch.path()};
    TestInstall installed{scratch / "app", "0.47.0"};
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<ManualUpdateTimer> timer = std::make_shared<ManualUpdateTimer>();
    std::shared_ptr<RecordingUpdateWindow> window = std::make_shared<RecordingUpdateWindow>();
    std::shared_ptr<SettingsStore> settings = SettingsStore::inMemory();
    std::vector<std::string> logLines;
};

} // namespace cadenzio::testing
