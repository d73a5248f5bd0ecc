// One MIDI destination as a back end lists it: the endpoint reference that
// sends reach it by, the full port name its unique ID is made from, and the
// name to show for it (empty when the system gives none).
#pragma once

#include <cstdint>
#include <string>

namespace cadenzio {

struct MIDIDestinationPort {
    std::uint32_t endpoint = 0;
    std::string portName;
    std::string displayName;

    bool operator==(const MIDIDestinationPort&) const = default;
};

} // namespace cadenzio
