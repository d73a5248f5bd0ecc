/*
 * Turns the ports a back end lists into summaries for display and lookup, one per port and in the
 * same order.
 */
#include "audio/midi/MIDIEndpointEnumerator.hpp"

#include "audio/midi/MIDIUniqueID.hpp"

namespace cadenzio::MIDIEndpointEnumerator {

std::vector<MIDIEndpointSummary> destinations(const std::string& clientName) {
    return summaries(MIDIBackEnd::defaultDestinations(clientName));
}

std::vector<MIDIEndpointSummary> summaries(std::span<const MIDIDestinationPort> ports) {
    std::vector<MIDIEndpointSummary> list;
    list.reserve(ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const auto& port = ports[i];
        // The fallback number is the port's zero-based place in the whole list, so a nameless
        // third port becomes "MIDI Destination 2".
        std::string name = port.displayName.empty() ? "MIDI Destination " + std::to_string(i) : port.displayName;
        list.push_back({MIDIUniqueID::text(MIDIUniqueID::forPortName(port.portName)), std::move(name), port.endpoint});
    }
    return list;
}

} // namespace cadenzio::MIDIEndpointEnumerator
