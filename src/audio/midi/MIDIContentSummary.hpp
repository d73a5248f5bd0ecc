// What a MIDI track's messages do, for the editing interface: counts by kind, the
// controller and program numbers and program-change channels, a one-line label
// of the main kinds and a descriptive text with setup advice.
#pragma once

#include "audio/midi/ScheduledMIDIEvent.hpp"

#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace cadenzio {

struct MIDIContentSummary {
    std::int64_t eventCount = 0;
    std::int64_t noteOnCount = 0;
    std::int64_t noteOffCount = 0;
    std::int64_t controlChangeCount = 0;
    std::int64_t programChangeCount = 0;
    std::int64_t pitchBendCount = 0;
    /// Polyphonic and channel pressure.
    std::int64_t aftertouchCount = 0;
    /// System messages, stray data bytes and empty events.
    std::int64_t otherCount = 0;
    std::set<int> controlNumbers;
    std::set<int> programNumbers;
    /// Counted from 1.
    std::set<int> programChangeChannels;

    static MIDIContentSummary analyze(std::span<const ScheduledMIDIEvent> events);

    /// Up to three kinds, most frequent first: "Notes · CC · Preset (PC)".
    std::string typesLabel() const;
    /// Counts, numbers and channels line by line, then the setup checklist.
    std::string detailText() const;

    bool operator==(const MIDIContentSummary&) const = default;
};

} // namespace cadenzio
