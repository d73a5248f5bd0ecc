// MIDI through the ALSA sequencer, for computers without a JACK server. One
// output port, "Cadenzio Out", addresses each destination (a writable port of
// another client) directly; timed messages wait in a sequencer queue of our
// own, which the kernel delivers on time. The handle is non-blocking, so a send
// never waits. Changes of the setup arrive as announcements on a hidden port.
#pragma once

#include "audio/midi/MIDIBackEnd.hpp"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

typedef struct _snd_seq snd_seq_t;
typedef struct snd_midi_event snd_midi_event_t;

namespace cadenzio {

class AlsaMIDIBackEnd final : public MIDIBackEnd {
public:
    /// The sequencer client with its ports and queue; throws `MIDIOutputError`.
    static std::unique_ptr<AlsaMIDIBackEnd> open(const std::string& clientName);
    ~AlsaMIDIBackEnd() override;

    /// The ports of other clients that take subscriptions for writing, named
    /// "<client>:<port>"; the endpoint is the port's address.
    static std::vector<MIDIDestinationPort> destinations(snd_seq_t* seq);

    std::vector<MIDIDestinationPort> destinations() override;
    std::vector<std::optional<std::uint32_t>> openRoutes(std::span<const MIDIDestinationPort> destinations) override;
    bool send(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) override;
    void watchSetup(std::function<void()> changed) override;
    void stopWatching() override;

    /// The client's number on the sequencer.
    int clientID() const { return clientID_; }

private:
    static constexpr std::size_t maximumRoutes = 256;

    struct Route {
        /// The destination's address, client × 256 + port; it changes when a device comes back.
        std::atomic<std::uint32_t> address{0};
        /// The latest host time a message was given for; senders only.
        std::uint64_t lastTime = 0;
    };

    AlsaMIDIBackEnd(snd_seq_t* seq, snd_midi_event_t* encoder);
    void setUp(const std::string& clientName);
    void watch(const std::function<void()>& changed);

    snd_seq_t* const seq_;
    snd_midi_event_t* const encoder_;
    int clientID_ = -1;
    int outPort_ = -1;
    int setupPort_ = -1;
    int queue_ = -1;
    /// Host time at the queue's time 0.
    std::uint64_t queueStart_ = 0;

    std::array<Route, maximumRoutes> routes_;
    std::atomic<std::uint32_t> routeCount_{0};
    /// Serialises routing; guards the map.
    std::mutex routeLock_;
    std::map<std::string, std::uint32_t, std::less<>> routeByName_;

    int stopFile_ = -1;
    std::thread watcher_;
};

} // namespace cadenzio
