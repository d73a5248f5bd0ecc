// Where MIDI timecode goes: a whole message sent now, straight to a destination
// endpoint. The MIDI output implements it. A send never blocks: it is made from
// the render thread.
#pragma once

#include <cstdint>
#include <span>

namespace cadenzio {

class MIDIEndpointSink {
public:
    virtual ~MIDIEndpointSink() = default;

    /// Sends the bytes as one message, now; nothing for endpoint 0 or no bytes.
    virtual void sendTo(std::uint32_t endpoint, std::span<const std::uint8_t> bytes) = 0;
};

} // namespace cadenzio
