// MIDI through a JACK server, on the same clock as the audio. Each destination
// (a MIDI input port of another client) gets an output port of its own,
// "Cadenzio Out", "Cadenzio Out 2" and on, connected to it and kept for the
// client's life, so that a destination that comes back finds its port again.
// Messages reach the process callback through a lock-free queue and are written
// at the frame that is heard at their host time. Every change of the graph
// (ports, activations, connections) rebuilds the routes, so a destination whose
// client was not active yet is connected once it is.
#pragma once

#include "audio/midi/MIDIBackEnd.hpp"
#include "audio/midi/jack/JackMIDIMessageQueue.hpp"

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace cadenzio {

class JackMIDIBackEnd final : public MIDIBackEnd {
public:
    /// A client of the named server with its first output port, active; nullptr
    /// when the server does not answer. Throws `MIDIOutputError` when the port or
    /// the activation fails.
    static std::unique_ptr<JackMIDIBackEnd> open(const std::string& serverName, const std::string& clientName);
    ~JackMIDIBackEnd() override;

    /// The MIDI input ports of the server other than the client's own. A physical
    /// port is shown by its first alias where it has one.
    static std::vector<MIDIDestinationPort> destinations(jack_client_t* client);

    std::vector<MIDIDestinationPort> destinations() override;
    std::vector<std::optional<std::uint32_t>> openRoutes(std::span<const MIDIDestinationPort> destinations) override;
    bool send(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) override;
    void watchSetup(std::function<void()> changed) override;
    void stopWatching() override;

    /// The client's name on the server.
    std::string clientName() const { return jack_get_client_name(client_); }

private:
    explicit JackMIDIBackEnd(jack_client_t* client);

    class PortWriter;
    static int process(jack_nframes_t frames, void* self);
    static void portRegistered(jack_port_id_t, int, void* self);
    static void portRenamed(jack_port_id_t, const char*, const char*, void* self);
    static int graphChanged(void* self);
    static void shutDown(jack_status_t, const char*, void* self);
    jack_port_t* registerPort();
    JackMIDIMessageQueue::Cycle cycle(jack_nframes_t frames);
    void notifyChanged();

    jack_client_t* const client_;
    std::atomic<bool> serverGone_{false};

    /// Ports 0 ... count−1 are fixed once published, so the process callback reads them without a lock.
    std::array<jack_port_t*, JackMIDIMessageQueue::maximumRoutes> ports_{};
    std::atomic<std::uint32_t> portCount_{0};
    /// Serialises listing and routing; guards the two fields below.
    std::mutex systemLock_;
    std::map<std::string, std::uint32_t, std::less<>> routeByName_;

    JackMIDIMessageQueue queue_;

    /// Process callback only: the port buffers of the cycle.
    std::array<void*, JackMIDIMessageQueue::maximumRoutes> buffers_{};

    std::mutex watchLock_;
    std::condition_variable watchWake_;
    bool changed_ = false;
    bool stopping_ = false;
    std::thread watcher_;
};

} // namespace cadenzio
