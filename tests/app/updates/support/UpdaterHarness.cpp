/*
 * Connects the updater's configuration to the harness's own server, key, install folder and
 * doubles, and publishes releases on that server. A release exists only as a value until publish()
 * serves its archive and a feed listing it.
 */
#include "app/updates/support/UpdaterHarness.hpp"

#include "network/http/CurlHttpClient.hpp"

namespace cadenzio::testing {

UpdaterHarness::UpdaterHarness() = default;

UpdaterConfiguration UpdaterHarness::configuration() {
    UpdaterConfiguration configuration;
    configuration.build = UpdateBuildSettings{server.url("/feed.xml"), key.publicKeyBase64()};
    configuration.installedVersion = "0.47.0";
    configuration.location = installed.location();
    configuration.http = std::make_shared<CurlHttpClient>(CurlHttpClient::Options{server.caFile()});
    configuration.mainQueue = queue;
    configuration.timer = timer;
    configuration.userDriver = window;
    configuration.settings = settings;
    // The callback holds a pointer to this harness, which must outlive whatever logs through it.
    configuration.log = [this](const std::string& line) { logLines.push_back(line); };
    return configuration;
}

TestRelease UpdaterHarness::release(const std::string& version) const {
    return TestRelease::of(version, key, server.url("/orvo-" + version + ".tar.xz"));
}

void UpdaterHarness::publish(const std::vector<TestRelease>& releases) {
    std::vector<UpdateItem> items;
    for (const TestRelease& release : releases) {
        server.serve(release.item.archiveURL.substr(server.url("").size()), release.archive);
        items.push_back(release.item);
    }
    // The feed is replaced last, when the archives it names can already be fetched.
    server.serve("/feed.xml", feedDocument(items));
}

bool UpdaterHarness::runUntil(const std::function<bool()>& done) {
    return queue->runUntil(done, std::chrono::seconds(30));
}

} // namespace cadenzio::testing
