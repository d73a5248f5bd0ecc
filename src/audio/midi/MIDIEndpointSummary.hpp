// One MIDI destination the system offers, as pickers and the timecode tracks
// see it: its unique ID in decimal, its name and its endpoint reference.
#pragma once

#include <cstdint>
#include <string>

namespace cadenzio {

struct MIDIEndpointSummary {
    std::string uniqueID;
    std::string name;
    std::uint32_t endpoint = 0;

    /// The identity of a summary: its unique ID.
    const std::string& id() const { return uniqueID; }
    bool operator==(const MIDIEndpointSummary&) const = default;
};

} // namespace cadenzio
