/*
 * Picks the MIDI system in the same order for opening and for listing, JACK first and then ALSA,
 * so that the destinations listed belong to the system that would be opened.
 */
#include "audio/midi/MIDIBackEnd.hpp"

#include "audio/device/jack/JackConnection.hpp"
#include "audio/device/jack/JackDeviceSystem.hpp"
#include "audio/midi/alsa/AlsaMIDIBackEnd.hpp"
#include "audio/midi/jack/JackMIDIBackEnd.hpp"

#include <alsa/asoundlib.h>

namespace cadenzio {

std::unique_ptr<MIDIBackEnd> MIDIBackEnd::openDefault(const std::string& clientName) {
    // Only a null result moves on to ALSA; an exception from JACK goes to the caller.
    if (auto jack = JackMIDIBackEnd::open(JackDeviceSystem::defaultServerName(), clientName)) return jack;
    return AlsaMIDIBackEnd::open(clientName);
}

std::vector<MIDIDestinationPort> MIDIBackEnd::defaultDestinations(const std::string& clientName) {
    std::vector<MIDIDestinationPort> list;
    // The result of read(), not the list, decides: when it is true, an empty list is returned as
    // it is and ALSA is not asked.
    if (JackConnection::read(JackDeviceSystem::defaultServerName(), clientName,
                             [&](jack_client_t* client) { list = JackMIDIBackEnd::destinations(client); }))
        return list;
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK) < 0) return {};
    snd_seq_set_client_name(seq, clientName.c_str());
    list = AlsaMIDIBackEnd::destinations(seq);
    snd_seq_close(seq);
    return list;
}

} // namespace cadenzio
