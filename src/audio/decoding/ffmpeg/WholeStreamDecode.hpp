// A stream's whole sound decoded into memory within what one song may hold
// (DecodedSoundLimit). The samples grow piece by piece in storage that is never
// copied (PCMSamples), and the room they take counts as held: a decode that would
// need room past the limit stops there with SoundTooLongError, which tells that
// the sound lasts longer than the file states where the file states its length,
// and only the limit where it does not.
#pragma once

#include "audio/decoding/DecodedSound.hpp"
#include "audio/decoding/ffmpeg/AudioStreamReader.hpp"

#include <optional>
#include <stop_token>

namespace cadenzio::media {

struct WholeStreamDecode {
    DecodedSound sound;
    AudioStreamReader::Outcome outcome;

    /// The reader's sound at `outputRate` (none: the stream's own), with the
    /// stream's channels; a rate conversion gives at most ratio × length + 1
    /// frames. Throws DecoderError when the sound cannot be held or converted,
    /// SoundTooLongError at the limit, and DecodeStopped as soon as `stop` is
    /// requested (it is looked at between pieces of sound).
    static WholeStreamDecode run(AudioStreamReader& reader, std::optional<int> outputRate,
                                 const std::stop_token& stop);
};

} // namespace cadenzio::media
