// Decodes a whole audio file (WAV, AIFF, CAF, FLAC, M4A with AAC or Apple Lossless,
// MP3 and the like; also the first sound track of an MP4 or QuickTime file) into
// interleaved 32-bit float in memory, converted to a requested sample rate. Samples
// of a float file that are not numbers, or lie beyond 2^16 times full scale, are
// read as silence.
#pragma once

#include "audio/decoding/DecodedSound.hpp"
#include "audio/decoding/PCMBuffer.hpp"

#include <filesystem>
#include <optional>
#include <stop_token>

namespace cadenzio {

class AudioFileDecoder {
public:
    /// The file's sound at `targetSampleRate` (none: the file's own rate), with the
    /// file's channels. Throws FileError when the file cannot be opened or read,
    /// DecoderError when its sound cannot be held or converted, SoundTooLongError
    /// when it is longer than one song may hold in memory (DecodedSoundLimit: a
    /// length the file states is judged before anything is decoded, and the decode
    /// stops at the limit), and DecodeStopped as soon as a stop is requested (it is
    /// looked at between pieces of sound).
    static PCMBuffer decode(const std::filesystem::path& url, std::optional<double> targetSampleRate = std::nullopt,
                            std::stop_token stop = {});
    /// The same sound as its samples, for a caller that reshapes them in place.
    static DecodedSound decodeSamples(const std::filesystem::path& url,
                                      std::optional<double> targetSampleRate = std::nullopt, std::stop_token stop = {});
};

} // namespace cadenzio
