/*
 * Sends MIDI through a JACK client, giving each destination an output port whose index is its
 * route number. Routing registers and connects the ports under systemLock_. send() queues messages
 * by route number, and the process callback takes them out and writes them into the cycle's port
 * buffers through PortWriter. Graph changes and a lost server only set a flag, which wakes a
 * watcher thread that runs the owner's callback.
 */
#include "audio/midi/jack/JackMIDIBackEnd.hpp"

#include "audio/device/AudioDeviceSystem.hpp"
#include "audio/device/HostClock.hpp"
#include "audio/device/jack/JackServer.hpp"
#include "audio/midi/MIDIOutputError.hpp"

#include <jack/midiport.h>

#include <cerrno>

namespace cadenzio {
namespace {

constexpr const char* portBaseName = "Cadenzio Out";
constexpr std::int32_t portRegistrationFailed = -1;

} // namespace

/// Writes into the port buffers of the running cycle.
class JackMIDIBackEnd::PortWriter final : public JackMIDIMessageQueue::Writer {
public:
    explicit PortWriter(JackMIDIBackEnd& backEnd) : backEnd_(backEnd) {}

    // A port with several paths reports a range; the longest one counts, so messages are written
    // early enough for the slowest path.
    std::uint32_t latencyFrames(std::uint32_t route) override {
        jack_latency_range_t range{};
        jack_port_get_latency_range(backEnd_.ports_[route], JackPlaybackLatency, &range);
        return range.max;
    }

    // JACK takes a port's events only in non-decreasing frame order. The buffers are valid for the
    // running cycle only, so process() fetches them before each delivery.
    bool write(std::uint32_t route, std::uint32_t frameOffset, std::span<const std::uint8_t> bytes) override {
        return jack_midi_event_write(backEnd_.buffers_[route], frameOffset, bytes.data(), bytes.size()) == 0;
    }

private:
    JackMIDIBackEnd& backEnd_;
};

std::unique_ptr<JackMIDIBackEnd> JackMIDIBackEnd::open(const std::string& serverName, const std::string& clientName) {
    std::shared_ptr<JackConnection> connection = JackConnection::open(serverName, clientName);
    if (!connection) return nullptr;
    std::unique_ptr<JackMIDIBackEnd> backEnd(new JackMIDIBackEnd(std::move(connection)));
    jack_port_t* port = nullptr;
    // The port stays null both when registration fails and when the lambda does not run, so one
    // check below covers both. A throw from here on destroys the back end, whose destructor cleans
    // up.
    backEnd->connection_->use([&](jack_client_t* client) { port = backEnd->registerPort(client); });
    if (!port || !backEnd->connection_->attach(*backEnd))
        throw MIDIOutputError::portCreationFailed(portRegistrationFailed);
    if (const int status = backEnd->connection_->activate(); status != 0)
        throw MIDIOutputError::clientCreationFailed(status);
    return backEnd;
}

JackMIDIBackEnd::JackMIDIBackEnd(std::shared_ptr<JackConnection> connection) : connection_(std::move(connection)) {}

JackMIDIBackEnd::~JackMIDIBackEnd() {
    stopWatching();
    // The watcher has been joined by now, so no callback into the owner is running while the rest
    // is taken down.
    connection_->detach(*this);
    // The client may stay open for others (the audio output): the ports go with the back end.
    connection_->release([ports = ports_, count = portCount_.load()](jack_client_t* client) {
        for (std::uint32_t i = 0; i < count; ++i) jack_port_unregister(client, ports[i]);
    });
}

jack_port_t* JackMIDIBackEnd::registerPort(jack_client_t* client) {
    // Callers must not overlap, since the count is read here and raised below: open() calls this
    // before the back end is shared, openRoutes() under systemLock_.
    const std::uint32_t count = portCount_.load();
    if (count == ports_.size()) return nullptr;
    const std::string name = count == 0 ? portBaseName : portBaseName + (" " + std::to_string(count + 1));
    jack_port_t* port = jack_port_register(client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port) return nullptr;
    // The entry is written before the count is raised with release order. The process callback
    // loads the count with acquire order, so it sees a filled entry for every index below it.
    ports_[count] = port;
    portCount_.store(count + 1, std::memory_order_release);
    return port;
}

std::vector<MIDIDestinationPort> JackMIDIBackEnd::destinations(jack_client_t* client) {
    std::vector<MIDIDestinationPort> list;
    const char** names = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput);
    if (!names) return list;
    for (const char** name = names; *name; ++name) {
        jack_port_t* port = jack_port_by_name(client, *name);
        // A port can vanish between the listing and this lookup.
        if (!port || jack_port_is_mine(client, port)) continue;
        std::string shown;
        if (jack_port_flags(port) & JackPortIsPhysical) shown = JackServer::channelName(client, *name);
        if (shown.empty()) shown = *name;
        // The endpoint is derived from the full port name, not from the shown alias, so a changed
        // alias leaves it the same.
        const auto endpoint = AudioDeviceSystem::deviceIDForUID(std::string("jack-midi:") + *name);
        list.push_back({endpoint, *name, std::move(shown)});
    }
    jack_free(names);
    return list;
}

std::vector<MIDIDestinationPort> JackMIDIBackEnd::destinations() {
    const std::lock_guard guard(systemLock_);
    std::vector<MIDIDestinationPort> list;
    connection_->use([&](jack_client_t* client) { list = destinations(client); });
    return list;
}

std::vector<std::optional<std::uint32_t>>
JackMIDIBackEnd::openRoutes(std::span<const MIDIDestinationPort> destinations) {
    // A destination that cannot be routed keeps an empty entry at its own index; the others are
    // still tried.
    std::vector<std::optional<std::uint32_t>> routes(destinations.size());
    const std::lock_guard guard(systemLock_);
    connection_->use([&](jack_client_t* client) {
        for (std::size_t i = 0; i < destinations.size(); ++i) {
            const std::string& name = destinations[i].portName;
            auto known = routeByName_.find(name);
            if (known == routeByName_.end()) {
                // Names are never removed, so the map's size is the next free route. The first
                // name gets route 0 and the port open() registered; the second gets route 1, equal
                // to a port count of 1, and registers "Cadenzio Out 2". When registration fails
                // the name is not stored, and a later call tries again.
                const auto route = static_cast<std::uint32_t>(routeByName_.size());
                if (route == portCount_.load() && !registerPort(client)) continue;
                known = routeByName_.emplace(name, route).first;
            }
            jack_port_t* port = ports_[known->second];
            if (!jack_port_connected_to(port, name.c_str())) {
                // EEXIST means the connection is already there, which is as good as a new one.
                // After any other failure the name keeps its route, so the next call retries with
                // the same port.
                const int status = jack_connect(client, jack_port_name(port), name.c_str());
                if (status != 0 && status != EEXIST) continue;
            }
            routes[i] = known->second;
        }
    });
    return routes;
}

bool JackMIDIBackEnd::send(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) {
    return !connection_->serverGone() && queue_.push(route, bytes, hostTime);
}

void JackMIDIBackEnd::process(jack_client_t* client, jack_nframes_t frames) {
    const std::uint32_t count = portCount_.load(std::memory_order_acquire);
    for (std::uint32_t i = 0; i < count; ++i) {
        buffers_[i] = jack_port_get_buffer(ports_[i], frames);
        // JACK requires an output port's MIDI buffer to be cleared in each cycle before events are
        // written, even when nothing is sent.
        jack_midi_clear_buffer(buffers_[i]);
    }
    PortWriter writer(*this);
    queue_.deliver(cycle(client, frames), writer);
}

JackMIDIMessageQueue::Cycle JackMIDIBackEnd::cycle(jack_client_t* client, jack_nframes_t frames) {
    JackMIDIMessageQueue::Cycle cycle;
    cycle.frameCount = frames;
    jack_nframes_t firstFrame = 0;
    jack_time_t firstMicros = 0, nextMicros = 0;
    float periodMicros = 0;
    const std::uint64_t now = HostClock::now();
    // The second test also keeps the division below from dividing by zero.
    if (jack_get_cycle_times(client, &firstFrame, &firstMicros, &nextMicros, &periodMicros) != 0 ||
        nextMicros <= firstMicros) {
        // Without the cycle's times every message counts as due now.
        cycle.firstFrameHostTime = now;
        return cycle;
    }
    // A frame written in this cycle leaves the server when the next cycle begins.
    const auto untilNext = static_cast<std::int64_t>(nextMicros) - static_cast<std::int64_t>(jack_get_time());
    cycle.firstFrameHostTime = now + static_cast<std::uint64_t>(untilNext * 1000);
    // For example, 480 frames over 10,000 µs give 0.000048 frames per nanosecond, which is 48 kHz.
    cycle.framesPerNanosecond = frames / (static_cast<double>(nextMicros - firstMicros) * 1000.0);
    return cycle;
}

// Setting the flag under the lock keeps a change from slipping in between the watcher's check and
// its sleep. Several changes before the watcher wakes lead to one call.
void JackMIDIBackEnd::notifyChanged() {
    const std::lock_guard guard(watchLock_);
    changed_ = true;
    watchWake_.notify_one();
}

void JackMIDIBackEnd::watchSetup(std::function<void()> changed) {
    // JACK forbids calls into the server from its notification thread, so the
    // work runs on a thread of our own.
    watcher_ = std::thread([this, changed = std::move(changed)] {
        std::unique_lock guard(watchLock_);
        while (true) {
            watchWake_.wait(guard, [this] { return changed_ || stopping_; });
            if (stopping_) return;
            // Cleared before the callback runs, so a change arriving during it causes another
            // round. The lock is released meanwhile, so notifyChanged() does not wait for the
            // callback.
            changed_ = false;
            guard.unlock();
            changed();
            guard.lock();
        }
    });
}

void JackMIDIBackEnd::stopWatching() {
    {
        // The lock must be given up before the join, because the watcher needs it to wake and see
        // the flag. The join waits for a running callback, so this must not be called from inside
        // that callback. A repeated call finds nothing to join.
        const std::lock_guard guard(watchLock_);
        stopping_ = true;
        watchWake_.notify_one();
    }
    if (watcher_.joinable()) watcher_.join();
}

} // namespace cadenzio
