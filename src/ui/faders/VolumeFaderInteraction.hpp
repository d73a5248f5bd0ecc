// The behaviour of the compact gain fader of lanes, strips and headers: the
// thumb's position on the fader law, the rule that turns each slider change into
// a reported linear gain (Option sends it to unity, also from a press on the
// thumb, Shift moves it at a tenth of the pointer's movement), the middle click
// that sends it to unity, the release 0.08 s after the last change, outside gains
// that move the thumb only while no drag runs, and the double-click that puts
// back the gain from before the first click and opens the large fader.
#pragma once

#include "ui/controls/ControlModifiers.hpp"
#include "ui/controls/MainQueuePost.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

/// Where the readout stands: above the slider, or floating above the thumb in a row.
enum class VolumeFaderLayout { stacked, centeredInRow };

class VolumeFaderInteraction {
public:
    static constexpr double releaseDelaySeconds = 0.08;

    /// `linearGain` returns the gain the caller holds now; `onChange` receives each new gain.
    VolumeFaderInteraction(std::function<double()> linearGain, std::function<void(double)> onChange,
                           MainQueuePost post);

    double sliderPosition() const { return sliderPosition_; }
    bool acceptsUserEdits() const { return acceptsUserEdits_; }
    bool isDraggingSlider() const { return isDraggingSlider_; }
    bool showsLargeFader() const { return showsLargeFader_; }

    /// The gain at the thumb's position, without unit: "−∞", "0", "+3.5", "-12.0".
    std::string readout() const;
    /// The readout, " dB", a line break and the hint for the large fader.
    std::string tooltip() const;
    /// Space kept between the readout floating in a row and the control's ends.
    static constexpr double rowReadoutInset = 2;
    /// Where the centre of the readout floating in a row stands: above the thumb,
    /// moved in at either end so that a text `textWidth` wide stays inside the control.
    static double rowReadoutCentreX(double controlWidth, double sliderPosition, double textWidth);

    /// The control comes on screen.
    void appear();
    /// The slider reports a raw position 0 ... 1 with the modifier keys held now.
    void sliderChanged(double raw, ControlModifiers modifiers);
    /// A press on the thumb, which leaves the slider's position as it was: with
    /// Option it sets unity as a press anywhere else on the slider does; otherwise
    /// it changes nothing.
    void pressedInPlace(ControlModifiers modifiers);
    /// A middle click on the slider: unity, as a click with Option. It serves where
    /// a click with Ctrl already means something else (a track header's menu).
    void middleClicked() { sliderChanged(sliderPosition_, {.option = true}); }
    /// The pointer tracking that runs beside the slider moved, or ended.
    void dragMoved();
    void dragEnded();
    /// The caller passed a new gain.
    void linearGainChanged(double gain);
    /// A double-click on the slider, with the gain recorded before its first click.
    void doubleClicked(double gainBeforeFirstClick);
    /// A double-click on the readout of the stacked layout.
    void readoutDoubleClicked() { showsLargeFader_ = true; }
    void largeFaderClosed() { showsLargeFader_ = false; }

    /// Called after every change of state that the view must show.
    void setOnStateChange(std::function<void()> onStateChange) { onStateChange_ = std::move(onStateChange); }

private:
    double adjustedPosition(double raw, bool isNewDrag, ControlModifiers modifiers);
    void releaseCheck(std::int64_t generation);
    void stateChanged();

    std::function<double()> linearGain_;
    std::function<void(double)> onChange_;
    MainQueuePost post_;
    std::function<void()> onStateChange_;

    double sliderPosition_ = 0.5;
    bool acceptsUserEdits_ = false;
    bool isDraggingSlider_ = false;
    std::int64_t dragReleaseGeneration_ = 0;
    bool showsLargeFader_ = false;
    std::optional<double> lastRawSliderPosition_;
};

} // namespace cadenzio
