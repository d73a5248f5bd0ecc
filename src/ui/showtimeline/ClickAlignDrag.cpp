/*
 * Turns pointer movement into a time offset and that offset into a previewed grid. The first call
 * of changed for a track lets begin fix the segment, the grabbed beat and the anchor; each call
 * then adds its movement to delta and rebuilds the grid from the lane's settings and markers. The
 * lane must therefore keep describing the grid from before the drag until ended compares the two
 * and reports. Anchors outlive the drag and serve later stretches and pinX.
 */
#include "ui/showtimeline/ClickAlignDrag.hpp"

#include "core/click/ClickGrid.hpp"
#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace {

constexpr double pinHalfWidth = 4;

} // namespace

// The pointer leads into preview_, so it is good only until the drag ends or another one replaces
// it.
const ClickAlignPreview* ClickAlignDrag::preview(const Uuid& trackID) const {
    return preview_ && preview_->trackID == trackID ? &*preview_ : nullptr;
}

std::optional<double> ClickAlignDrag::anchor(const Uuid& trackID) const {
    const auto found = anchors_.find(trackID);
    if (found == anchors_.end()) return std::nullopt;
    return found->second;
}

ClickAlignPreview ClickAlignDrag::begin(const Lane& lane, double startX) const {
    const double duration = lane.durationSeconds;
    const double start = duration * (startX / lane.width);
    ClickAlignPreview preview{.trackID = lane.trackID,
                              .settings = lane.settings,
                              .markers = lane.markers,
                              .label = "",
                              .delta = 0,
                              .lastTranslation = 0};
    preview.segment = ClickGrid::segmentIndex(lane.settings, lane.markers, start);

    // The beat nearest the start; of two equally near, the earlier.
    std::optional<double> nearest;
    for (const ClickTick& tick : ClickGrid::ticks(lane.settings, lane.markers, duration)) {
        if (tick.kind == ClickTick::Kind::subdivision) continue;
        if (!nearest || std::abs(tick.seconds - start) < std::abs(*nearest - start)) nearest = tick.seconds;
    }
    preview.grab = nearest.value_or(start);

    const std::optional<double> aligned = anchor(lane.trackID);
    // The remembered beat must lie in the grabbed segment and far enough from the grabbed beat,
    // since the two span the stretch. With a grab at 50.00 s, an aligned beat at 50.03 s is too
    // near and the segment's start is used.
    if (aligned && *aligned >= 0 && ClickGrid::segmentIndex(lane.settings, lane.markers, *aligned) == preview.segment &&
        std::abs(*aligned - preview.grab) >= minimumAnchorDistance) {
        preview.anchor = *aligned;
    } else {
        const std::vector<ClickSegment> segments = ClickGrid::segments(lane.settings, lane.markers);
        const auto index = std::min<std::int64_t>(preview.segment, std::ssize(segments) - 1);
        preview.anchor = segments[static_cast<std::size_t>(std::max<std::int64_t>(index, 0))].start;
    }
    return preview;
}

void ClickAlignDrag::changed(const Lane& lane, double startX, double translation, ControlModifiers modifiers) {
    if (!(lane.width > 0)) return;
    if (!preview(lane.trackID)) {
        preview_ = begin(lane, startX);
        preview_->isStretch = modifiers.shift;
    }
    ClickAlignPreview& drag = *preview_;
    drag.isFine = modifiers.option;
    const double secondsPerPoint = drag.isFine ? fineSecondsPerPoint : lane.durationSeconds / lane.width;
    // Only the movement since the last step is scaled, so switching Option mid-drag causes no
    // jump. On a lane of 800 points for 200 s, 10 points add 2.5 s; 10 more with Option add 0.01
    // s, giving 2.51 s.
    drag.delta += secondsPerPoint * (translation - drag.lastTranslation);
    drag.lastTranslation = translation;

    bool labelSet = false;
    if (drag.isStretch) {
        const auto stretched = ClickGrid::stretched(lane.settings, lane.markers, drag.segment, drag.anchor, drag.grab,
                                                    drag.grab + drag.delta);
        // When no stretched grid comes back, the previous step's grid and label stay. labelSet
        // then stays false, so the fine suffix is not appended to that label again.
        if (stretched) {
            drag.settings = stretched->settings;
            drag.markers = stretched->markers;
            drag.label = format("%.2f BPM", {stretched->bpm});
            labelSet = true;
        }
    } else {
        ClickGrid::GridEdit moved = ClickGrid::shifted(lane.settings, lane.markers, drag.segment, drag.delta);
        drag.settings = std::move(moved.settings);
        drag.markers = std::move(moved.markers);
        drag.label = format("%+.0f ms", {drag.delta * 1000});
        labelSet = true;
    }
    if (labelSet && drag.isFine) drag.label += " \u00b7 " + L("fine");
}

void ClickAlignDrag::ended(
    const Lane& lane,
    const std::function<void(const Uuid&, const ClickSettings&, const std::vector<SongMarker>&)>& onAlign) {
    if (!preview(lane.trackID)) return;
    const ClickAlignPreview drag = std::move(*preview_);
    // Cleared before the callback runs, so onAlign finds no drag in progress. A drag that turns
    // out too short is dropped here as well.
    preview_.reset();
    if (!(std::abs(drag.delta) > minimumCommittedDelta)) return;
    if (drag.settings == lane.settings && drag.markers == lane.markers) return;
    anchors_[lane.trackID] = drag.grab + drag.delta;
    if (onAlign) onAlign(lane.trackID, drag.settings, drag.markers);
}

std::optional<double> ClickAlignDrag::pinX(const Uuid& trackID, double width, double durationSeconds) const {
    const std::optional<double> aligned = anchor(trackID);
    if (!aligned) return std::nullopt;
    // A plain drag moves the segment while the remembered time stays as it was, so the pin is
    // hidden until the drag ends.
    if (const ClickAlignPreview* drag = preview(trackID); drag && !drag->isStretch) return std::nullopt;
    // An aligned beat at 50 s of 200 s on 800 points gives 200 - 4 = 196.
    return width * (*aligned / std::max(durationSeconds, 0.001)) - pinHalfWidth;
}

} // namespace cadenzio
