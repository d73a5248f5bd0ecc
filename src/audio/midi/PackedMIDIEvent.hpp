// The scheduler's compact form of one short MIDI message: its time and up to
// three bytes, of which `length` are sent (data bytes beyond it are 0).
#pragma once

#include <cstdint>

namespace cadenzio {

struct PackedMIDIEvent {
    double timeSeconds = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::uint8_t length = 1;

    bool operator==(const PackedMIDIEvent&) const = default;
};

} // namespace cadenzio
