// The behaviour of the large, precise fader that small faders open in a popover:
// its position, the drag (relative to the handle, 300 pt per travel, Shift fine,
// Option-click to 0 dB), the arrow keys, the buttons and the accessibility steps.
// It reports every new gain as a linear number through `onChange`; the caller
// stores it and hands it back, and while a drag runs such echoes are ignored.
#pragma once

#include "ui/controls/ControlModifiers.hpp"
#include "ui/faders/FaderScale.hpp"

#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

class LargeVolumeFader {
public:
    /// Points of mouse travel (and of drawn travel) from the bottom to the top.
    static constexpr double travel = 300;

    LargeVolumeFader(FaderScale scale, std::function<void(double linearGain)> onChange);

    const FaderScale& scale() const { return scale_; }
    double position() const { return position_; }
    bool isDragging() const { return lastDragHeight_.has_value(); }
    bool isFocused() const { return isFocused_; }
    void setFocused(bool focused) { isFocused_ = focused; }

    /// The readout: the scale's text of the position and " dB".
    std::string readout() const;

    /// The panel is shown: takes the position of the gain without reporting, and the focus.
    void appear(double linearGain);
    /// The caller's gain changed: adopted outside a drag when it moves the position by more than 0.002.
    void linearGainChanged(double linearGain);

    /// A change of the drag; `translationY` is the vertical distance from where it began (down positive).
    void dragChanged(double translationY, ControlModifiers modifiers);
    void dragEnded();

    /// Up or Down Arrow: 0.5 dB, 0.1 dB with Shift.
    void arrowKey(bool up, bool shift);
    /// The −1 dB and +1 dB buttons, and the accessibility steps of ±0.5 dB.
    void stepDecibels(double step);
    /// The 0 dB button: reported also when already there.
    void setToUnity();
    /// The "−∞" button.
    void setToSilence();

private:
    void setPosition(double position);

    FaderScale scale_;
    std::function<void(double)> onChange_;
    double position_ = 0.75;
    std::optional<double> lastDragHeight_;
    bool isFocused_ = false;
};

} // namespace cadenzio
