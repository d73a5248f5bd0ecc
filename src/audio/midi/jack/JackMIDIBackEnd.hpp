// MIDI through a JACK server, on the same clock as the audio and on the same
// client of it: the process's one client of the server. Each destination (a
// MIDI input port of another client) gets an output port of its own,
// "Cadenzio Out", "Cadenzio Out 2" and on, connected to it and kept for the
// client's life, so that a destination that comes back finds its port again.
// Messages reach the process callback through a lock-free queue and are written
// at the frame that is heard at their host time. Every change of the graph
// (ports, activations, connections) rebuilds the routes, so a destination whose
// client was not active yet is connected once it is.
#pragma once

#include "audio/device/jack/JackConnection.hpp"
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

class JackMIDIBackEnd final : public MIDIBackEnd, private JackConnection::Part {
public:
    /// The first output port on the process's client of the named server, active;
    /// nullptr when the server does not answer. Throws `MIDIOutputError` when the
    /// port or the activation fails.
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
    std::string clientName() const { return connection_->clientName(); }

private:
    explicit JackMIDIBackEnd(std::shared_ptr<JackConnection> connection);

    class PortWriter;
    void process(jack_client_t* client, jack_nframes_t frames) override;
    void serverGone() override { notifyChanged(); }
    void graphChanged() override { notifyChanged(); }
    jack_port_t* registerPort(jack_client_t* client);
    static JackMIDIMessageQueue::Cycle cycle(jack_client_t* client, jack_nframes_t frames);
    void notifyChanged();

    const std::shared_ptr<JackConnection> connection_;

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
