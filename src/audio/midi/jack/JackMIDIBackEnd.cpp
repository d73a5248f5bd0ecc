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

    std::uint32_t latencyFrames(std::uint32_t route) override {
        jack_latency_range_t range{};
        jack_port_get_latency_range(backEnd_.ports_[route], JackPlaybackLatency, &range);
        return range.max;
    }

    bool write(std::uint32_t route, std::uint32_t frameOffset, std::span<const std::uint8_t> bytes) override {
        return jack_midi_event_write(backEnd_.buffers_[route], frameOffset, bytes.data(), bytes.size()) == 0;
    }

private:
    JackMIDIBackEnd& backEnd_;
};

std::unique_ptr<JackMIDIBackEnd> JackMIDIBackEnd::open(const std::string& serverName, const std::string& clientName) {
    jack_client_t* client = JackServer::openClient(serverName, clientName);
    if (!client) return nullptr;
    std::unique_ptr<JackMIDIBackEnd> backEnd(new JackMIDIBackEnd(client));
    if (!backEnd->registerPort()) throw MIDIOutputError::portCreationFailed(portRegistrationFailed);
    if (const int status = jack_activate(client); status != 0) throw MIDIOutputError::clientCreationFailed(status);
    return backEnd;
}

JackMIDIBackEnd::JackMIDIBackEnd(jack_client_t* client) : client_(client) {
    jack_set_process_callback(client_, &JackMIDIBackEnd::process, this);
    jack_set_port_registration_callback(client_, &JackMIDIBackEnd::portRegistered, this);
    jack_set_port_rename_callback(client_, &JackMIDIBackEnd::portRenamed, this);
    jack_set_graph_order_callback(client_, &JackMIDIBackEnd::graphChanged, this);
    jack_on_info_shutdown(client_, &JackMIDIBackEnd::shutDown, this);
}

JackMIDIBackEnd::~JackMIDIBackEnd() {
    stopWatching();
    // Once its server is gone, libjack frees the client itself when the process
    // opens its next client; closing it here could free it twice.
    if (serverGone_.load()) return;
    jack_deactivate(client_);
    jack_client_close(client_);
}

jack_port_t* JackMIDIBackEnd::registerPort() {
    const std::uint32_t count = portCount_.load();
    if (count == ports_.size()) return nullptr;
    const std::string name = count == 0 ? portBaseName : portBaseName + (" " + std::to_string(count + 1));
    jack_port_t* port = jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port) return nullptr;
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
        if (!port || jack_port_is_mine(client, port)) continue;
        std::string shown;
        if (jack_port_flags(port) & JackPortIsPhysical) shown = JackServer::channelName(client, *name);
        if (shown.empty()) shown = *name;
        const auto endpoint = AudioDeviceSystem::deviceIDForUID(std::string("jack-midi:") + *name);
        list.push_back({endpoint, *name, std::move(shown)});
    }
    jack_free(names);
    return list;
}

std::vector<MIDIDestinationPort> JackMIDIBackEnd::destinations() {
    const std::lock_guard guard(systemLock_);
    if (serverGone_.load()) return {};
    return destinations(client_);
}

std::vector<std::optional<std::uint32_t>>
JackMIDIBackEnd::openRoutes(std::span<const MIDIDestinationPort> destinations) {
    std::vector<std::optional<std::uint32_t>> routes(destinations.size());
    const std::lock_guard guard(systemLock_);
    if (serverGone_.load()) return routes;
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        const std::string& name = destinations[i].portName;
        auto known = routeByName_.find(name);
        if (known == routeByName_.end()) {
            const auto route = static_cast<std::uint32_t>(routeByName_.size());
            if (route == portCount_.load() && !registerPort()) continue;
            known = routeByName_.emplace(name, route).first;
        }
        jack_port_t* port = ports_[known->second];
        if (!jack_port_connected_to(port, name.c_str())) {
            const int status = jack_connect(client_, jack_port_name(port), name.c_str());
            if (status != 0 && status != EEXIST) continue;
        }
        routes[i] = known->second;
    }
    return routes;
}

bool JackMIDIBackEnd::send(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) {
    return !serverGone_.load(std::memory_order_relaxed) && queue_.push(route, bytes, hostTime);
}

int JackMIDIBackEnd::process(jack_nframes_t frames, void* self) {
    auto& backEnd = *static_cast<JackMIDIBackEnd*>(self);
    const std::uint32_t count = backEnd.portCount_.load(std::memory_order_acquire);
    for (std::uint32_t i = 0; i < count; ++i) {
        backEnd.buffers_[i] = jack_port_get_buffer(backEnd.ports_[i], frames);
        jack_midi_clear_buffer(backEnd.buffers_[i]);
    }
    PortWriter writer(backEnd);
    backEnd.queue_.deliver(backEnd.cycle(frames), writer);
    return 0;
}

JackMIDIMessageQueue::Cycle JackMIDIBackEnd::cycle(jack_nframes_t frames) {
    JackMIDIMessageQueue::Cycle cycle;
    cycle.frameCount = frames;
    jack_nframes_t firstFrame = 0;
    jack_time_t firstMicros = 0, nextMicros = 0;
    float periodMicros = 0;
    const std::uint64_t now = HostClock::now();
    if (jack_get_cycle_times(client_, &firstFrame, &firstMicros, &nextMicros, &periodMicros) != 0 ||
        nextMicros <= firstMicros) {
        // Without the cycle's times every message counts as due now.
        cycle.firstFrameHostTime = now;
        return cycle;
    }
    // A frame written in this cycle leaves the server when the next cycle begins.
    const auto untilNext = static_cast<std::int64_t>(nextMicros) - static_cast<std::int64_t>(jack_get_time());
    cycle.firstFrameHostTime = now + static_cast<std::uint64_t>(untilNext * 1000);
    cycle.framesPerNanosecond = frames / (static_cast<double>(nextMicros - firstMicros) * 1000.0);
    return cycle;
}

void JackMIDIBackEnd::portRegistered(jack_port_id_t, int, void* self) {
    static_cast<JackMIDIBackEnd*>(self)->notifyChanged();
}

void JackMIDIBackEnd::portRenamed(jack_port_id_t, const char*, const char*, void* self) {
    static_cast<JackMIDIBackEnd*>(self)->notifyChanged();
}

int JackMIDIBackEnd::graphChanged(void* self) {
    static_cast<JackMIDIBackEnd*>(self)->notifyChanged();
    return 0;
}

void JackMIDIBackEnd::shutDown(jack_status_t, const char*, void* self) {
    auto& backEnd = *static_cast<JackMIDIBackEnd*>(self);
    backEnd.serverGone_.store(true);
    backEnd.notifyChanged();
}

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
            changed_ = false;
            guard.unlock();
            changed();
            guard.lock();
        }
    });
}

void JackMIDIBackEnd::stopWatching() {
    {
        const std::lock_guard guard(watchLock_);
        stopping_ = true;
        watchWake_.notify_one();
    }
    if (watcher_.joinable()) watcher_.join();
}

} // namespace cadenzio
