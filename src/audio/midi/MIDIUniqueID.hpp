// The unique ID a MIDI destination is stored by: a 32-bit hash of its full port
// name, so that it is the same in every run and on every computer that names
// the port alike, written as a signed decimal number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cadenzio::MIDIUniqueID {

/// FNV-1a of the name's bytes, read as a signed 32-bit number.
std::int32_t forPortName(std::string_view portName);

/// The ID in decimal, with a minus sign when negative ("-12", "7").
std::string text(std::int32_t uniqueID);

/// The ID of its decimal text, as a track stores it: digits with an optional
/// leading sign, within 32 bits. None for absent, empty or any other text.
std::optional<std::int32_t> parse(std::optional<std::string_view> text);

} // namespace cadenzio::MIDIUniqueID
