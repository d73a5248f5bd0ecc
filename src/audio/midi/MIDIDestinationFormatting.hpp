// How a MIDI destination is classified by its name, ordered and titled in a
// picker, and which one is chosen by default.
#pragma once

#include "audio/midi/MIDIEndpointSummary.hpp"
#include "core/model/MIDIDestinationKind.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cadenzio::MIDIDestinationFormatting {

/// By substrings of the lower-cased name: a virtual cable (ALSA's "Midi Through"
/// ports and the virtual raw MIDI cards), the input of another application ("virtual"
/// with an input), a hardware output, or unknown.
MIDIDestinationKind kind(std::string_view name);

/// Hardware outputs first, then virtual cables, unknown, and inputs of other applications last.
int sortRank(MIDIDestinationKind kind);

/// The name with the kind's prefix where it has one.
std::string pickerTitle(std::string_view systemName, MIDIDestinationKind kind);

/// The ID of the first virtual cable in picker order, else of the first hardware
/// output, else of the first destination that is no application's input, else
/// of the first one; none for an empty list.
std::optional<std::string> preferredDefaultUniqueID(std::span<const MIDIEndpointSummary> destinations);

} // namespace cadenzio::MIDIDestinationFormatting
