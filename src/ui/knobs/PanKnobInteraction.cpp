/*
 * Holds the state of a pan drag and of hovering, and derives the pointer angle and the texts from
 * a position. The first dragChanged stores the owner's pan as the origin, and later ones add the
 * whole translation to it. After dragEnded the owner's pan is what displayed returns again.
 */
#include "ui/knobs/PanKnobInteraction.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/localization/Localization.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

/// The position in whole percent, halves away from zero.
std::int64_t percent(double pan) { return saturatedInt64(std::round(pan * 100)); }

} // namespace

PanKnobInteraction::PanKnobInteraction(std::function<void(double)> onPanChange)
    : onPanChange_(std::move(onPanChange)) {}

double PanKnobInteraction::displayed(double pan) const {
    return isDragging_ && dragDisplayPan_ ? *dragDisplayPan_ : pan;
}

void PanKnobInteraction::dragChanged(double translationX, double pan, bool isEnabled) {
    if (!isEnabled) return;
    if (!dragOriginPan_) dragOriginPan_ = pan;
    isDragging_ = true;
    // Overshoot counts: from 0.5, 100 points right give 1.3, held at 1, and coming back to 50
    // points gives 0.9.
    const double position = std::clamp(*dragOriginPan_ + translationX * panPerPoint, -1.0, 1.0);
    dragDisplayPan_ = position;
    // Reports even an unchanged position, so a call with no translation already runs the callback.
    if (onPanChange_) onPanChange_(position);
}

void PanKnobInteraction::dragEnded() {
    dragOriginPan_.reset();
    dragDisplayPan_.reset();
    isDragging_ = false;
}

void PanKnobInteraction::doubleClicked(bool isEnabled) {
    if (isEnabled && onPanChange_) onPanChange_(0);
}

double PanKnobInteraction::pointerAngle(double displayedPan, bool isEnabled) {
    return isEnabled ? displayedPan * sweepDegrees : 0;
}

bool PanKnobInteraction::showsCentreDot(double displayedPan, bool isEnabled) {
    return isEnabled && std::fabs(displayedPan) < 0.04;
}

std::string PanKnobInteraction::calloutText(double displayedPan) {
    // Choosing the text by the rounded percent makes -0.004 read as 0, without a sign.
    const std::int64_t n = percent(displayedPan);
    if (n == 0) return L("Pan \u00B7 0");
    if (n < 0) return L("Pan \u00B7 %ld", n);
    return L("Pan \u00B7 +%ld", n);
}

std::string PanKnobInteraction::tooltip(double displayedPan, bool isEnabled) {
    return isEnabled ? calloutText(displayedPan) : L("Pan \u00B7 mono (inactive)");
}

std::string PanKnobInteraction::accessibilityValue(double pan, bool isEnabled) {
    if (!isEnabled) return L("inactive");
    const std::int64_t n = percent(pan);
    if (n == 0) return L("center");
    if (n > 0) return L("%ld percent right", n);
    // The word carries the direction, so the number loses its sign: -0.35 reads "35 percent left".
    return L("%ld percent left", -n);
}

} // namespace cadenzio
