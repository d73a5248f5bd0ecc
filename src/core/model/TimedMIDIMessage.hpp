// One complete MIDI message with the time it is due, in seconds: what MIDI
// output schedules and what a MIDI file reader yields.
#pragma once

#include <cstdint>
#include <vector>

namespace cadenzio {

struct TimedMIDIMessage {
    double timeSeconds = 0;
    std::vector<std::uint8_t> bytes;

    bool operator==(const TimedMIDIMessage&) const = default;
};

} // namespace cadenzio
