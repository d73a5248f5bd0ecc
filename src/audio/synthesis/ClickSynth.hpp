// The metronome's click sounds, made sample by sample: a sine woodblock and beep, a
// cowbell of three square waves and a hi-hat of differentiated noise, each with a
// short attack, an exponential decay and a 2 ms release to silence. Every click of a
// given sound, accent and sample rate is the same, sample for sample.
#pragma once

#include <vector>

namespace cadenzio {

class ClickSynth {
public:
    /// 45 ms of sine at 1650 Hz accented, 1100 Hz otherwise.
    static std::vector<float> woodblockVoice(bool accent, double sampleRate);
    /// 160 ms of square waves at 540, 810 and 1620 Hz, 12 % higher accented.
    static std::vector<float> cowbellVoice(bool accent, double sampleRate);
    /// 75 ms of noise accented, 45 ms otherwise; no attack.
    static std::vector<float> hihatVoice(bool accent, double sampleRate);
    /// 60 ms of sine at 1500 Hz accented, 1000 Hz otherwise.
    static std::vector<float> beepVoice(bool accent, double sampleRate);
};

} // namespace cadenzio
