// Finds the computers that offer the sync service on the local network (the
// current flavour's service type) and keeps them as a list sorted by name for the
// user to choose from, with a status text that says why browsing does not work.
// Lives on its owner's main thread: every browser event is applied there by a
// task handed to the owner's main queue. Its describe() is also the sync
// client's text for a network error.
#pragma once

#include "network/bonjour/DiscoveredHost.hpp"
#include "network/client/NetworkError.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class BonjourDiscovery {
public:
    /// Runs a task later on the owner's main thread.
    using MainQueue = std::function<void(std::function<void()>)>;

    /// Called before every assignment to `hosts` or `statusMessage`, also when the value does not change.
    std::function<void()> onWillChange;

    explicit BonjourDiscovery(MainQueue mainQueue);
    ~BonjourDiscovery();
    BonjourDiscovery(const BonjourDiscovery&) = delete;
    BonjourDiscovery& operator=(const BonjourDiscovery&) = delete;

    /// The hosts of the latest result set, sorted by name.
    const std::vector<DiscoveredHost>& hosts() const;
    /// Why browsing does not work; none while it works.
    const std::optional<std::string>& statusMessage() const;

    /// Starts browsing, after stopping a running browse (which empties the list).
    void startBrowsing();
    /// Stops browsing and empties the list; the status text stays. Events of the
    /// stopped browse that are still on their way are not applied.
    void stopBrowsing();

    /// The user-facing text for a network error, in the current language.
    static std::string describe(const NetworkError& error);
    /// Sorted by name (code points of the NFC form, case-sensitive, a prefix first); equal names keep their order.
    static std::vector<DiscoveredHost> sortedByName(std::vector<DiscoveredHost> hosts);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace cadenzio
