// Reads Standard MIDI Files of type 0 and 1: the channel messages of every track
// with their times in seconds by the file's tempo map (or its SMPTE time base).
// The bytes are untrusted: every length is checked against what is left, and what
// is built grows only with the bytes actually read.
#pragma once

#include "audio/midi/ScheduledMIDIEvent.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio::StandardMIDIFile {

/// The channel messages (0x80 ... 0xEF, two bytes for program change and channel
/// pressure, three for the rest) of all tracks, sorted by time and otherwise in
/// track order; a note-on with velocity 0 is read as a note-off. Meta events other
/// than tempo and end of track, and system exclusive messages, are skipped. None
/// when the bytes are not a complete, well-formed type 0 or 1 file.
std::optional<std::vector<ScheduledMIDIEvent>> read(std::span<const std::uint8_t> bytes);

} // namespace cadenzio::StandardMIDIFile
