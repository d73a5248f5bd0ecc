// The behaviour of the playlist window's compact output-trim fader: the slider
// position of a trim, the readout, the rule that turns each slider change into a
// reported trim in dB (Option reports 0 dB, also from a press on the thumb, Shift
// moves at a tenth of the slider's movement from the current trim, otherwise
// whole tenths of a dB), where the thumb stands meanwhile, the end of a run of
// changes 0.08 s after the last one, after which the thumb shows the caller's
// trim, and the large fader it opens.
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

    /// `decibels` returns the trim the caller holds now; `onChange` receives each new trim.
    TrimFaderInteraction(std::function<double()> decibels, std::function<void(double decibels)> onChange,
                         MainQueuePost post);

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
    /// Where the slider's thumb stands: at the trim reported last while a run of
    /// changes goes on (0 dB while Option holds it there), otherwise at the trim
    /// the caller holds, whether or not the caller handed a report back.
    double thumbPosition() const { return thumbPosition_; }

    /// The slider reports a raw value 0 ... 1.
    void sliderChanged(double raw, ControlModifiers modifiers);
    /// A press on the thumb, which leaves the slider's value as it was: with Option
    /// it reports 0 dB as a press anywhere else on the slider does; otherwise it
    /// changes nothing.
    void pressedInPlace(double raw, ControlModifiers modifiers);
    /// The caller passed a new trim: the thumb takes it.
    void decibelsChanged(double decibels);
    void doubleClicked() { showsLarge_ = true; }
    void largeClosed() { showsLarge_ = false; }

    /// Called after every change of where the thumb stands.
    void setOnThumbMove(std::function<void()> onThumbMove) { onThumbMove_ = std::move(onThumbMove); }

private:
    void runEnded(std::int64_t generation);
    void report(double position);
    void moveThumb(double position);

    std::function<double()> decibels_;
    std::function<void(double)> onChange_;
    MainQueuePost post_;
    std::function<void()> onThumbMove_;
    bool showsLarge_ = false;
    std::optional<double> lastRawPosition_;
    bool isDragging_ = false;
    std::int64_t dragGeneration_ = 0;
    double thumbPosition_;
};

} // namespace cadenzio
