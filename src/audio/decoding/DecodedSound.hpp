// A file's sound decoded whole into memory, before it becomes a PCMBuffer: the
// samples themselves with their rate and channel count, so that a caller may
// still reshape them in the storage they were decoded into.
#pragma once

#include "audio/decoding/PCMBuffer.hpp"

#include <utility>

namespace cadenzio {

struct DecodedSound {
    PCMSamples samples;
    int sampleRate = 0;
    int channelCount = 0;

    PCMBuffer buffer() && { return PCMBuffer(sampleRate, channelCount, std::move(samples)); }
};

} // namespace cadenzio
