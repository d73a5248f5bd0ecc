// The placeholder sound of an audio track that has no media file yet: a sine tone
// whose pitch follows the track's name (a click, a bass, a guide …), with 10 ms
// fades at both ends.
#pragma once

#include "audio/decoding/PCMBuffer.hpp"

#include <string_view>

namespace cadenzio {

struct TrackDefinition;

class DemoToneGenerator {
public:
    /// The tone of a track by its name, in stereo for a stereo audio track.
    static PCMBuffer buffer(const TrackDefinition& track, double durationSeconds, double sampleRate);
    /// At least one frame and at most `maxSynthesizedSeconds`; two channels for a
    /// stereo track, the left at 0.85 of the right.
    static PCMBuffer buffer(std::string_view trackName, bool stereo, double durationSeconds, double sampleRate);
};

} // namespace cadenzio
