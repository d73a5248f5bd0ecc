// A relay between a device and a sync server on loopback that can lose the next
// show patch on its way to the device, or stop passing the server's bytes, and
// counts what the device sends by kind. It shows how a device copes with a
// network that loses or holds back messages.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace cadenzio::testing {

class SyncProxy {
public:
    explicit SyncProxy(std::uint16_t serverPort);
    ~SyncProxy();
    SyncProxy(const SyncProxy&) = delete;
    SyncProxy& operator=(const SyncProxy&) = delete;

    std::uint16_t port() const { return port_; }
    /// The next show patch from the server does not reach the device.
    void dropNextShowPatch() { dropPatch_ = true; }
    /// While held, nothing from the server reaches the device.
    void hold(bool held) { held_ = held; }
    /// How many messages of the kind the device has sent.
    int sentByDevice(const std::string& kind);
    /// How many messages of the kind have been passed on to the device.
    int passedToDevice(const std::string& kind);

private:
    void run();
    void relay(int device, int server);

    std::uint16_t serverPort_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> dropPatch_{false};
    std::atomic<bool> held_{false};
    std::mutex mutex_;
    std::map<std::string, int> sent_;
    std::map<std::string, int> passed_;
    std::thread thread_;
};

} // namespace cadenzio::testing
