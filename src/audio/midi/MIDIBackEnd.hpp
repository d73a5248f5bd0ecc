// One connection to the computer's MIDI system, as the MIDI output uses it:
// JACK MIDI ports when a JACK server runs (on the audio's clock), else the ALSA
// sequencer. It lists the destinations, makes them reachable, hands messages
// over without ever blocking, and reports changes of the MIDI setup.
#pragma once

#include "audio/midi/MIDIDestinationPort.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cadenzio {

class MIDIBackEnd {
public:
    /// The name our MIDI client takes on the system.
    static constexpr const char* defaultClientName = "Cadenzio";

    virtual ~MIDIBackEnd() = default;

    /// Connects to the JACK server that clients reach by default, or to the ALSA
    /// sequencer when none answers; throws `MIDIOutputError`.
    static std::unique_ptr<MIDIBackEnd> openDefault(const std::string& clientName = defaultClientName);
    /// The destinations of that same system, listed through the process's open
    /// JACK client, else a short-lived connection; empty when there is no MIDI system.
    static std::vector<MIDIDestinationPort> defaultDestinations(const std::string& clientName = defaultClientName);

    /// The destinations the system offers now, in its order.
    virtual std::vector<MIDIDestinationPort> destinations() = 0;
    /// Makes the destinations reachable (ports and connections where the system
    /// needs them) and gives the route of each, in the same order, or none for a
    /// destination that cannot be reached. Not for the render thread.
    virtual std::vector<std::optional<std::uint32_t>> openRoutes(std::span<const MIDIDestinationPort> destinations) = 0;
    /// Hands one message over for a route, due at `hostTime` (0: now); it never
    /// leaves before a message handed over earlier for the same route. Never blocks
    /// and never allocates; callers hand over one message at a time. False when
    /// the message was refused.
    virtual bool send(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) = 0;
    /// Calls `changed` on a thread of the back end after each change of the MIDI
    /// setup, until `stopWatching()`. Called at most once.
    virtual void watchSetup(std::function<void()> changed) = 0;
    /// Returns once `changed` has stopped running and will not be called again.
    virtual void stopWatching() = 0;

    /// The longest message one send carries.
    static constexpr std::size_t maximumMessageSize = 1010;
};

} // namespace cadenzio
