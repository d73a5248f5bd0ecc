// Where MIDI schedulers send their messages: one short message to a destination's
// unique ID at a host time. The MIDI output implements it; tests record into one.
// A send never blocks (it hands the message on or refuses it), because callers
// send from the render thread while holding their own lock.
#pragma once

#include <cstdint>

namespace cadenzio {

class MIDIMessageSink {
public:
    virtual ~MIDIMessageSink() = default;

    /// Sends status, data1 and data2, of which `length` bytes (clamped to 1 ... 3),
    /// due at `hostTime` (0: now). True when the message was accepted.
    virtual bool send(std::int32_t destinationUniqueID, std::uint8_t status, std::uint8_t data1, std::uint8_t data2,
                      int length, std::uint64_t hostTime) = 0;

    /// Whether the destination is connected; only an output that knows its
    /// destinations can tell, so every other sink says false.
    virtual bool isDestinationAvailable(std::int32_t /*uniqueID*/) const { return false; }

    /// The unique ID of the destination an endpoint reference stands for; 0 when
    /// it cannot be told (every sink but the MIDI output).
    virtual std::int32_t uniqueIDForEndpoint(std::uint32_t /*endpoint*/) const { return 0; }
};

} // namespace cadenzio
