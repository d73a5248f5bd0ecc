/*
 * Turns pointer travel into line positions and scrub events. The first dragChanged fixes the
 * anchor, and each change then stores the clamped sum of anchor and translation, which playheadX
 * prefers over the host's position. dragEnded clears that state and reports the final time. The
 * line and its strip are both placed from playheadX, so they move together.
 */
#include "ui/timeline/PlayheadOverlayTracker.hpp"

#include "ui/lanes/TimelineHandleDrag.hpp"
#include "ui/lanes/TimelineScale.hpp"

#include <algorithm>

namespace cadenzio {

namespace {

TimelineScale scaleOf(const TimelinePlayheadOverlay& overlay) {
    return {overlay.timelineWidth, overlay.durationSeconds};
}

} // namespace

double PlayheadOverlayTracker::playheadX() const {
    // Limited again here because setOverlay can bring a narrower timeline in the middle of a drag.
    if (dragPointerX_) return std::min(std::max(*dragPointerX_, 0.0), overlay_.timelineWidth);
    return scaleOf(overlay_).x(overlay_.playheadSeconds);
}

double PlayheadOverlayTracker::clampedX(double x) const {
    const TimelineScale scale = scaleOf(overlay_);
    if (scale.isEmpty()) return 0;
    return TimelineHandleDrag::clampedPlayheadX(scale, x, overlay_.scrubMinSeconds.value_or(0),
                                                overlay_.scrubMaxSeconds.value_or(overlay_.durationSeconds));
}

double PlayheadOverlayTracker::seconds(double x) const {
    const TimelineScale scale = scaleOf(overlay_);
    if (scale.isEmpty()) return 0;
    const double seconds = overlay_.durationSeconds * x / overlay_.timelineWidth;
    // The upper limit is applied last and so wins: with a minimum of 60 s and a maximum of 40 s,
    // the result is 40.
    return std::min(std::max(seconds, overlay_.scrubMinSeconds.value_or(0)),
                    overlay_.scrubMaxSeconds.value_or(overlay_.durationSeconds));
}

ViewRect PlayheadOverlayTracker::lineRect() const {
    return {playheadX() - lineWidth / 2, 0, lineWidth, overlay_.height};
}

std::optional<ViewRect> PlayheadOverlayTracker::dragStrip() const {
    if (overlay_.usesExternalInteraction) return std::nullopt;
    return ViewRect{playheadX() - dragStripWidth / 2, 0, dragStripWidth, overlay_.height};
}

void PlayheadOverlayTracker::send(const TimelineScrubEvent& event) const {
    // A copy: the host may hand over a new callback from inside the call.
    if (const auto onScrub = overlay_.onScrub) onScrub(event);
}

void PlayheadOverlayTracker::dragChanged(double translation) {
    if (!isDragging_) {
        isDragging_ = true;
        // Must be read before dragPointerX_ is set, so that the anchor is the playing position the
        // host passed in.
        dragAnchorX_ = playheadX();
        send(TimelineScrubEvent::began());
    }
    // The callback just run may have ended the drag through dragEnded, which clears the anchor.
    if (!dragAnchorX_) return;
    // The translation counts from the anchor, not from the last step, so travel beyond the range
    // has to be undone before the line moves again.
    const double x = clampedX(*dragAnchorX_ + translation);
    dragPointerX_ = x;
    send(TimelineScrubEvent::moved(seconds(x)));
}

void PlayheadOverlayTracker::dragEnded(double translation) {
    if (!isDragging_) return;
    const double x = clampedX(dragAnchorX_.value_or(playheadX()) + translation);
    // Computed while the anchor still exists, but sent only after the reset, so the callback
    // already finds isDragging() false and the line back at the host's position.
    const TimelineScrubEvent ended = TimelineScrubEvent::ended(seconds(x));
    isDragging_ = false;
    dragPointerX_.reset();
    dragAnchorX_.reset();
    send(ended);
}

} // namespace cadenzio
