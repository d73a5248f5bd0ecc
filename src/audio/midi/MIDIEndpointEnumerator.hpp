// The list of MIDI destinations the system offers, for pickers and for finding
// the endpoint of a stored unique ID.
#pragma once

#include "audio/midi/MIDIBackEnd.hpp"
#include "audio/midi/MIDIEndpointSummary.hpp"

#include <span>
#include <string>
#include <vector>

namespace cadenzio::MIDIEndpointEnumerator {

/// The system's destinations in its order (JACK when a server runs, else the
/// ALSA sequencer); empty without any.
std::vector<MIDIEndpointSummary> destinations(const std::string& clientName = MIDIBackEnd::defaultClientName);

/// Summaries of listed destinations: the unique ID of each port name, and
/// "MIDI Destination " and the index for a destination without a name.
std::vector<MIDIEndpointSummary> summaries(std::span<const MIDIDestinationPort> ports);

} // namespace cadenzio::MIDIEndpointEnumerator
