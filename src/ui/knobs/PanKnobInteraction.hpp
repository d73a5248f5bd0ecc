// The behaviour of the small pan knob (−1 hard left ... +1 hard right): the drag
// law (0.008 per point sideways, vertical movement ignored, no detent), the
// double-click back to the centre, the hover and drag state that shows the
// callout, and its texts ("Pan · +35", the accessibility value, the tooltip of a
// disabled knob).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cadenzio {

class PanKnobInteraction {
public:
    static constexpr double panPerPoint = 0.008;
    static constexpr double sweepDegrees = 135;
    static constexpr double disabledOpacity = 0.38;

    explicit PanKnobInteraction(std::function<void(double pan)> onPanChange);

    /// The position drawn: the drag's last position while dragging, else the owner's pan.
    double displayed(double pan) const;
    bool isDragging() const { return isDragging_; }
    bool isHovering() const { return isHovering_; }
    /// The callout is shown while the knob is enabled and dragged or hovered.
    bool showsCallout(bool isEnabled) const { return isEnabled && (isDragging_ || isHovering_); }

    void dragChanged(double translationX, double pan, bool isEnabled);
    void dragEnded();
    void doubleClicked(bool isEnabled);
    /// The pointer is over the knob, or not.
    void hover(bool isInside, bool isEnabled) { isHovering_ = isInside && isEnabled; }

    /// Degrees clockwise from straight up; a disabled knob points straight up.
    static double pointerAngle(double displayedPan, bool isEnabled);
    /// The small dot at the centre, shown on an enabled knob within 0.04 of the centre.
    static bool showsCentreDot(double displayedPan, bool isEnabled);
    /// "Pan · 0", "Pan · -35", "Pan · +35".
    static std::string calloutText(double displayedPan);
    /// The tooltip: the callout text, or the note that a mono pan is inactive.
    static std::string tooltip(double displayedPan, bool isEnabled);
    /// "center", "35 percent right", "35 percent left", or "inactive" when disabled.
    static std::string accessibilityValue(double pan, bool isEnabled);

private:
    std::function<void(double)> onPanChange_;
    std::optional<double> dragOriginPan_;
    std::optional<double> dragDisplayPan_;
    bool isDragging_ = false;
    bool isHovering_ = false;
};

} // namespace cadenzio
