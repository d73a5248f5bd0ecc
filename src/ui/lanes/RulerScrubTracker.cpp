/*
 * Matches a press against the fade handles, then the markers, then the trim lines, and falls back
 * to the playhead. The winner is kept as the mode, with its x and the pointer's x fixed for the
 * whole gesture, so each later move is computed from the press and not from the previous move.
 * Drag and release both go through `apply`, which reads the current geometry and either queues a
 * report or calls a fade callback. Release puts the mode back to idle, where further moves have no
 * effect.
 */
#include "ui/lanes/RulerScrubTracker.hpp"

#include "ui/lanes/TimelineHandleDrag.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

// Reads the fades without a check, as does `fadeOutStartX`, so callers must first know that they
// are set. Fade lengths count from the trims: a trim start of 10 s and a fade-in of 5 s end at the
// x of 15 s.
double RulerScrubTracker::fadeInEndX() const { return scale().x(fades_->fadeInSeconds + geometry_.trimStartSeconds); }

double RulerScrubTracker::fadeOutStartX() const { return scale().x(geometry_.trimEndSeconds - fades_->fadeOutSeconds); }

std::optional<bool> RulerScrubTracker::fadeHandleAt(double x, double y) const {
    if (!fades_) return std::nullopt;
    const bool empty = scale().isEmpty();
    // The inset moves the handles towards each other, into the unfaded part. A fade-in ending at x
    // = 100 has its handle at 104 and is hit from 95 to 113.
    const double inX = empty ? fadeHandleInset : fadeInEndX() + fadeHandleInset;
    const double outX = empty ? -fadeHandleInset : fadeOutStartX() - fadeHandleInset;
    if (y > fadeHandleZoneHeight) return std::nullopt;
    const double distanceIn = std::abs(x - inX);
    const double distanceOut = std::abs(x - outX);
    if (std::min(distanceIn, distanceOut) > fadeHitHalfWidth) return std::nullopt;
    // A tie goes to the fade-in handle.
    return distanceIn <= distanceOut;
}

std::optional<RulerMarker> RulerScrubTracker::markerAt(double x, double y) const {
    const RulerMarker* nearest = nullptr;
    double nearestDistance = 0;
    for (const RulerMarker& marker : markers_) {
        const double markerX = scale().x(marker.seconds);
        const double distance = std::abs(x - markerX);
        const bool onLine = distance <= markerHitHalfWidth;
        // The label reaches only to the right of its line: at x = 100 with a label 40 wide, it is
        // hit from 100 to 142.
        const bool onLabel =
            y <= markerLabelZoneHeight && markerX <= x && x <= markerX + marker.labelWidth + markerLabelSlack;
        if (!onLine && !onLabel) continue;
        // Distance is measured to the line even for a label hit, so a press at 130 on the label of
        // a marker at 100 still picks another marker whose line is at 133. The strict comparison
        // keeps the earlier marker on a tie.
        if (!nearest || distance < nearestDistance) {
            nearest = &marker;
            nearestDistance = distance;
        }
    }
    if (!nearest) return std::nullopt;
    // Returned by value, since a pointer into the list would dangle once `setMarkers` replaces it.
    return *nearest;
}

void RulerScrubTracker::mouseDown(double x, double y, int clickCount) {
    downX_ = x;
    const std::optional<RulerMarker> marker = markerAt(x, y);

    if (const std::optional<bool> fadeIn = fadeHandleAt(x, y)) {
        if (clickCount > 1) {
            // Idle makes the release that follows a double-click report nothing.
            mode_ = Mode::of(Mode::idle);
            // A copy, so that a caller who replaces the fades from inside the call is safe.
            const auto onDoubleClick = fades_->onDoubleClick;
            if (onDoubleClick) onDoubleClick(*fadeIn);
            return;
        }
        mode_ = Mode::of(*fadeIn ? Mode::fadeIn : Mode::fadeOut);
        // The anchor is the fade's end point, not its inset handle, so grabbing the handle does
        // not change the fade by the 4 pt inset.
        anchorX_ = *fadeIn ? fadeInEndX() : fadeOutStartX();
        return;
    }

    if (clickCount > 1) {
        mode_ = Mode::of(Mode::idle);
        // Away from any marker the report carries no id, only the time under the pointer.
        report(RulerScrubReport::MarkerDoubleClick{marker ? std::optional<Uuid>(marker->id) : std::nullopt,
                                                   scale().seconds(x)});
        return;
    }

    if (marker) {
        mode_ = Mode::draggingMarker(marker->id);
        anchorX_ = scale().x(marker->seconds);
        return;
    }

    const double startX = scale().x(geometry_.trimStartSeconds);
    const double endX = scale().x(geometry_.trimEndSeconds);
    const double distanceStart = std::abs(x - startX);
    const double distanceEnd = std::abs(x - endX);
    if (std::min(distanceStart, distanceEnd) <= trimHitHalfWidth) {
        // When both trims stand at x = 200, a press at 198 takes the start and one at 205 the end,
        // so each can be pulled outwards. A press exactly midway between separate trims takes the
        // end.
        const bool grabsStart = distanceStart < distanceEnd || (distanceStart == distanceEnd && x <= startX);
        mode_ = Mode::of(grabsStart ? Mode::trimStart : Mode::trimEnd);
        anchorX_ = grabsStart ? startX : endX;
        report(RulerScrubReport::TrimDragBegan{});
        return;
    }

    // A click alone never seeks: the scrub starts once the pointer leaves the dead zone.
    mode_ = Mode::of(Mode::playheadPending);
    anchorX_ = scale().x(geometry_.playheadSeconds);
}

void RulerScrubTracker::mouseDragged(double x) {
    if (mode_.kind == Mode::playheadPending) {
        // A travel of exactly 2 pt already starts the scrub. The began report is queued before the
        // first moved one, which `apply` adds in the same call.
        if (std::abs(x - downX_) < scrubDeadZone) return;
        mode_ = Mode::of(Mode::playhead);
        report(TimelineScrubEvent::began());
    }
    apply(x, false);
}

void RulerScrubTracker::mouseUp(double x) {
    // The release position counts as a last move, so a trim or marker pressed and released in
    // place still reports its value and its end.
    if (mode_.kind != Mode::playheadPending) apply(x, true);
    mode_ = Mode::of(Mode::idle);
}

void RulerScrubTracker::rightMouseDown(double x, double y) {
    // Looks for markers only, so a fade handle lying over one does not block it, and a gesture in
    // progress keeps its mode.
    if (const std::optional<RulerMarker> marker = markerAt(x, y)) report(RulerScrubReport::MarkerDelete{marker->id});
}

std::string RulerScrubTracker::tipAt(double x, double y) const {
    if (const std::optional<bool> fadeIn = fadeHandleAt(x, y)) return *fadeIn ? fades_->fadeInTip : fades_->fadeOutTip;
    if (const std::optional<RulerMarker> marker = markerAt(x, y)) return marker->tip;
    return {};
}

std::vector<RulerScrubReport> RulerScrubTracker::takeReports() {
    std::vector<RulerScrubReport> taken;
    // The swap leaves an empty queue, so reports made while the caller works through this batch
    // wait for the next call.
    taken.swap(reports_);
    return taken;
}

void RulerScrubTracker::apply(double x, bool final) {
    const TimelineScale scale = this->scale();
    // With the playhead at x = 300, a press at 500 and the pointer now at 510, this gives 310.
    const double draggedX = TimelineHandleDrag::draggedX(scale, anchorX_, downX_, x);
    const double trimStart = geometry_.trimStartSeconds;
    const double trimEnd = geometry_.trimEndSeconds;

    switch (mode_.kind) {
    case Mode::idle:
    case Mode::playheadPending: return;
    case Mode::playhead: {
        const double seconds = scale.seconds(TimelineHandleDrag::clampedPlayheadX(
            scale, draggedX, geometry_.scrubMinSeconds, geometry_.scrubMaxSeconds));
        report(final ? TimelineScrubEvent::ended(seconds) : TimelineScrubEvent::moved(seconds));
        return;
    }
    case Mode::marker:
        report(RulerScrubReport::MarkerDrag{mode_.markerID, scale.seconds(draggedX)});
        if (final) report(RulerScrubReport::MarkerDragEnded{});
        return;
    case Mode::trimStart:
        report(RulerScrubReport::TrimStartDrag{TimelineHandleDrag::trimStartSeconds(scale, draggedX, trimEnd)});
        if (final) report(RulerScrubReport::TrimDragEnded{});
        return;
    case Mode::trimEnd:
        report(RulerScrubReport::TrimEndDrag{TimelineHandleDrag::trimEndSeconds(scale, draggedX, trimStart)});
        if (final) report(RulerScrubReport::TrimDragEnded{});
        return;
    case Mode::fadeIn:
    case Mode::fadeOut: {
        // The fades may have been taken away since the press.
        if (!fades_) return;
        // A copy, so that a caller who replaces the fades from inside a callback is safe
        // and the end of the drag goes to the callbacks that had its values.
        const RulerFades fades = *fades_;
        const double trimmed = trimEnd - trimStart;
        if (mode_.kind == Mode::fadeIn) {
            // The two fades may not overlap: with trims at 10 and 70 s and a fade-out of 5 s, the
            // fade-in can reach 55 s. Dragged to 30 s, it becomes 20 s long.
            const double limit = std::max(trimmed - fades.fadeOutSeconds, 0.0);
            const double seconds = std::min(limit, std::max(scale.seconds(draggedX) - trimStart, 0.0));
            if (fades.onFadeInDrag) fades.onFadeInDrag(seconds);
        } else {
            const double limit = std::max(trimmed - fades.fadeInSeconds, 0.0);
            // Measured back from the trim end: with that end at 70 s, a handle dragged to 62 s
            // gives 8 s.
            const double seconds = std::min(limit, std::max(trimEnd - scale.seconds(draggedX), 0.0));
            if (fades.onFadeOutDrag) fades.onFadeOutDrag(seconds);
        }
        if (final && fades.onDragEnded) fades.onDragEnded();
        return;
    }
    }
}

} // namespace cadenzio
