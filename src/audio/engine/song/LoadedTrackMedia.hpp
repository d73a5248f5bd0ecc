// The decoded media of one track of a loaded song: its audio at the playback
// rate, or the timed MIDI messages of a MIDI track (times in song seconds with
// the track's media offset already added).
#pragma once

#include "audio/decoding/PCMBuffer.hpp"
#include "audio/midi/ScheduledMIDIEvent.hpp"
#include "core/foundation/Uuid.hpp"

#include <optional>
#include <vector>

namespace cadenzio {

struct LoadedTrackMedia {
    Uuid trackID;
    /// Decoded, synthesized or placeholder audio; none for tracks without audio.
    std::optional<PCMBuffer> pcm;
    /// Empty for tracks other than MIDI tracks.
    std::vector<ScheduledMIDIEvent> midiEvents;
};

} // namespace cadenzio
