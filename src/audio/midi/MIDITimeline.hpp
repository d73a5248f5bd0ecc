// The order a MIDI track's messages are played in, and locating a time in it.
#pragma once

#include "audio/midi/PackedMIDIEvent.hpp"

#include <cstddef>
#include <span>
#include <vector>

namespace cadenzio::MIDITimeline {

/// Ascending by time. At equal times a note-off that ends a note sounding from
/// earlier comes first, so a note that ends and starts again at one time sounds
/// again; everything else keeps its input order, so a note that starts and ends
/// at one time is switched off after it was switched on.
std::vector<PackedMIDIEvent> sorted(std::vector<PackedMIDIEvent> events);

/// The first index whose time is not below `seconds`; the count when there is none.
std::size_t firstIndex(double seconds, std::span<const PackedMIDIEvent> events) noexcept;

} // namespace cadenzio::MIDITimeline
