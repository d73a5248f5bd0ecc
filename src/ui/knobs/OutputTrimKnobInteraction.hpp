// The behaviour of the small rotary knob for the show's output trim
// (−24 ... +12 dB on a 270° sweep): the drag law (0.12 dB per point, right and up
// raise, snapped to 0.5 dB, relative to the trim at the mouse-down), the
// double-click reset to 0 dB, the pointer's angle and the readout. While a drag
// runs the knob shows the value it reported last.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

class OutputTrimKnobInteraction {
public:
    static constexpr double decibelsPerPoint = 0.12;
    static constexpr double disabledOpacity = 0.4;

    explicit OutputTrimKnobInteraction(std::function<void(double decibels)> onChange);

    /// The value drawn: the drag's last value while dragging, else the owner's trim.
    double displayed(double decibels) const { return dragValue_.value_or(decibels); }
    bool isDragging() const { return dragOrigin_.has_value(); }

    /// A change of the drag, with its translation since the mouse-down (right and down positive).
    void dragChanged(double translationX, double translationY, double decibels, bool isEnabled);
    /// The end of a drag, enabled or not.
    void dragEnded();
    void doubleClicked(bool isEnabled);

    /// Degrees clockwise from straight up: −135° at −24 dB, 45° at 0 dB, 135° at +12 dB.
    static double angle(double decibels);
    /// The angle of the 0 dB tick.
    static double unityAngle() { return angle(0); }
    /// "0.0 dB" within 0.05 dB of 0 (and for a trim that is not finite), else "+1.5 dB", "-0.5 dB".
    static std::string readout(double decibels);
    /// The readout is drawn in the primary text colour away from 0 dB.
    static bool readoutIsPrimary(double decibels);

private:
    std::function<void(double)> onChange_;
    std::optional<double> dragOrigin_;
    std::optional<double> dragValue_;
};

} // namespace cadenzio
