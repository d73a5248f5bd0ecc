// Decodes the sound of a video, or of any audio file, to a two-channel buffer at a
// requested sample rate: the audio-file decoder first, then a more tolerant read of
// the first sound track that keeps whatever decodes before damage.
#pragma once

#include "audio/decoding/PCMBuffer.hpp"

#include <filesystem>
#include <optional>
#include <stop_token>

namespace cadenzio {

class VideoContainerAudioDecoder {
public:
    /// Two channels at `targetSampleRate` (a rate within 0.5 Hz of the source's is
    /// kept as it is), or none when the file has no readable sound. Mono is doubled,
    /// channels past the second are dropped. Throws DecoderError when the sound cannot
    /// be converted, SoundTooLongError when it is longer than one song may hold in
    /// memory, and DecodeStopped as soon as a stop is requested.
    static std::optional<PCMBuffer> decode(const std::filesystem::path& url, double targetSampleRate,
                                           std::stop_token stop = {});
};

} // namespace cadenzio
