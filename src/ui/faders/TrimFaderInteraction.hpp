// The behaviour of the playlist window's compact output-trim fader: the slider
// position of a trim, the readout, the rule that turns each slider change into a
// reported trim in dB (Option reports 0 dB, Shift moves at a tenth of the slider's
// movement from the current trim, otherwise whole tenths of a dB), the end of a
// run of changes 0.08 s after the last one, and the large fader it opens.
#pragma once

#include "ui/controls/ControlModifiers.hpp"
#include "ui/controls/MainQueuePost.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

class TrimFaderInteraction {
public:
    static constexpr double runEndDelaySeconds = 0.08;
    /// The slider's height and the 0 dB mark's distance above its centre.
    static constexpr double sliderHeight = 64;
    static constexpr double unityMarkOffset = 52 * (2.0 / 3 - 0.5);

    TrimFaderInteraction(std::function<void(double decibels)> onChange, MainQueuePost post);

    /// The slider position of a trim on the trim scale; a trim that is not finite sits at 0 dB.
    static double sliderPosition(double decibels);
    /// The trim as the trim scale prints it, clamped first: "0", "+1.5", "-24.0".
    static std::string readout(double decibels);
    /// The linear gain the large fader starts from.
    static double largeFaderGain(double decibels);
    /// The trim of a gain the large fader reports (a gain at or below 1e-6 counts as 1e-6).
    static double decibelsOfLargeFaderGain(double gain);

    bool isDragging() const { return isDragging_; }
    bool showsLarge() const { return showsLarge_; }

    /// The slider reports a raw value 0 ... 1; `currentDecibels` is the trim the caller holds now.
    void sliderChanged(double raw, double currentDecibels, ControlModifiers modifiers);
    void doubleClicked() { showsLarge_ = true; }
    void largeClosed() { showsLarge_ = false; }

private:
    void report(double position);

    std::function<void(double)> onChange_;
    MainQueuePost post_;
    bool showsLarge_ = false;
    std::optional<double> lastRawPosition_;
    bool isDragging_ = false;
    std::int64_t dragGeneration_ = 0;
};

} // namespace cadenzio
