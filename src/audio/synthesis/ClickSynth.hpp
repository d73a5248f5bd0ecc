// The metronome: its four click sounds, made sample by sample (a sine woodblock and
// beep, a cowbell of three square waves and a hi-hat of differentiated noise, each
// with a short attack, an exponential decay and a 2 ms release to silence), the
// click track of a song along its tempo and metre changes, and the count-in bars
// before it. Every click of a given sound, accent and sample rate is the same,
// sample for sample; click tracks and count-ins are mono.
#pragma once

#include "audio/decoding/PCMBuffer.hpp"
#include "core/click/ClickTick.hpp"
#include "core/model/ClickSettings.hpp"
#include "core/model/ClickSound.hpp"
#include "core/model/SongMarker.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace cadenzio {

class ClickSynth {
public:
    /// One click of the sound, accented or not.
    static std::vector<float> voice(ClickSound sound, bool accent, double sampleRate);
    /// 45 ms of sine at 1650 Hz accented, 1100 Hz otherwise.
    static std::vector<float> woodblockVoice(bool accent, double sampleRate);
    /// 160 ms of square waves at 540, 810 and 1620 Hz, 12 % higher accented.
    static std::vector<float> cowbellVoice(bool accent, double sampleRate);
    /// 75 ms of noise accented, 45 ms otherwise; no attack.
    static std::vector<float> hihatVoice(bool accent, double sampleRate);
    /// 60 ms of sine at 1500 Hz accented, 1000 Hz otherwise.
    static std::vector<float> beepVoice(bool accent, double sampleRate);

    /// The click track of a song over its duration, rounded to whole frames; no
    /// frames for a duration under half a frame.
    static PCMBuffer buffer(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                            double durationSeconds, double sampleRate);
    /// Frames of a count-in of that many bars at the settings' tempo and metre;
    /// 0 for a negative count. A count-in lasts at most `maxSynthesizedSeconds`.
    static std::int64_t countInFrames(const ClickSettings& settings, std::int64_t bars, double sampleRate);
    /// The count-in's clicks from an accent at frame 0, without subdivisions and
    /// without the song's tempo changes.
    static PCMBuffer countInBuffer(const ClickSettings& settings, std::int64_t bars, double sampleRate);

private:
    /// Adds the click of every tick into the samples at its level, then clamps them to -1 ... 1.
    static void render(const ClickSettings& settings, std::span<const ClickTick> ticks, double sampleRate,
                       std::span<float> into);
};

} // namespace cadenzio
