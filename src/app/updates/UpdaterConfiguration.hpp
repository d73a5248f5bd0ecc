// Everything the updater is given: the build's feed and key, the installed
// version and where it lives, the HTTP client, and the ports to the main thread,
// the schedule, the update window, the settings and the system log. The defaults
// are the running application's; the window supplies the main queue, the timer
// and the update window.
#pragma once

#include "app/updates/UpdateBuildSettings.hpp"
#include "app/updates/UpdateInstallLocation.hpp"
#include "app/updates/UpdateTimer.hpp"
#include "app/updates/UpdateUserDriver.hpp"
#include "audio/engine/threading/MainQueue.hpp"
#include "core/http/HttpClient.hpp"
#include "core/product/BuildInfo.hpp"
#include "core/settings/SettingsStore.hpp"
#include "network/http/CurlHttpClient.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace cadenzio {

struct UpdaterConfiguration {
    UpdateBuildSettings build = UpdateBuildSettings::fromBuild();
    /// The running version, compared with the feed's.
    std::string installedVersion = BuildInfo::orvoVersion;
    UpdateInstallLocation location = UpdateInstallLocation::ofRunningExecutable();
    /// Carries the feed and the archives.
    std::shared_ptr<HttpClient> http = CurlHttpClient::shared();
    std::chrono::seconds checkInterval{24 * 60 * 60};
    /// Where the results of background work are handed to the main thread.
    std::shared_ptr<MainQueue> mainQueue;
    std::shared_ptr<UpdateTimer> timer;
    std::shared_ptr<UpdateUserDriver> userDriver;
    /// Keeps the version the operator chose to skip.
    std::shared_ptr<SettingsStore> settings = SettingsStore::standard();
    /// One line to the system log.
    std::function<void(const std::string&)> log = &systemLog;
    /// Asked to quit and start the new executable (after the operator chose to restart).
    std::function<void(const std::filesystem::path&)> relaunch;

    /// Writes the line to syslog.
    static void systemLog(const std::string& line);
};

} // namespace cadenzio
