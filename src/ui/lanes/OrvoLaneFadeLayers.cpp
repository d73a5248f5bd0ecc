/*
 * Turns a lane's trim, fade and crossfade times into drawing primitives for its waveform area. The
 * constructor resolves the lane and its previews into one set of times inside area_, and the layer
 * methods map those times to x positions. The static curve builders give bare paths;
 * fadeShading(), fadeOverlay() and the two zone methods add colour, handles and text. Labels are
 * measured first and placed afterwards, since a right-aligned one needs its own width. Nothing is
 * painted here: the results go back to the caller as data, and an empty optional means there is
 * nothing to draw.
 */
#include "ui/lanes/OrvoLaneFadeLayers.hpp"

#include "core/localization/Localization.hpp"
#include "ui/lanes/CrossfadeLengthText.hpp"
#include "ui/lanes/DecimalText.hpp"
#include "ui/lanes/LaneLabels.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadenzio {

namespace {

constexpr DrawFont labelFont(DrawFont::Weight weight, double size = 10) {
    return {size, weight, DrawFont::Design::monospaced};
}

// Negative lengths read as zero, so a countdown that has run past its end does not show a negative
// time.
std::string secondsText(double seconds) { return displayDecimal(atLeast(seconds, 0), 1) + " s"; }

} // namespace

// Curves go in first, then handles, then labels, so that text comes after the shapes it may
// overlap.
void OrvoLaneFadeLayers::Overlay::appendTo(LaneDrawList& list) const {
    if (fadeInCurve) list.emplace_back(*fadeInCurve);
    if (fadeOutCurve) list.emplace_back(*fadeOutCurve);
    if (fadeInHandle) list.emplace_back(*fadeInHandle);
    if (fadeOutHandle) list.emplace_back(*fadeOutHandle);
    if (fadeInLabel) list.emplace_back(*fadeInLabel);
    if (fadeOutLabel) list.emplace_back(*fadeOutLabel);
}

// Expects the badge to have been placed already; zone() alone does not place it.
void OrvoLaneFadeLayers::CrossfadeZone::appendTo(LaneDrawList& list) const {
    list.emplace_back(band);
    list.emplace_back(curve);
    list.emplace_back(badge);
    if (countdown) list.emplace_back(*countdown);
}

// The times in area_ are worked out once, here. A lane changed afterwards would be read anew
// through the reference row_ but not through area_, and the two would disagree.
OrvoLaneFadeLayers::OrvoLaneFadeLayers(const OrvoLaneRowInputs& row, const OrvoLanePreviews& previews,
                                       std::optional<OrvoFadeEdit> fadeEditor, DrawSize size,
                                       const DesignTokens& tokens, TextMetrics& metrics)
    : row_(row), previews_(previews), fadeEditor_(fadeEditor), area_{size, OrvoLaneTimes::of(row.lane, previews)},
      tokens_(tokens), metrics_(metrics) {}

// The clamps keep the cosine from swinging back beyond the ends. In between, u = 0.25 gives 0.5 -
// 0.5 * cos(45°), about 0.15, and u = 0.5 gives 0.5; the slope is zero at both ends.
double OrvoLaneFadeLayers::gain(double u) {
    if (u <= 0) return 0;
    if (u >= 1) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * u);
}

// Gain 0 puts both curves on the centre line, gain 1 on the edges. With a height of 64, a rising
// fade has them both at y = 32 at first, at 16 and 48 halfway, and at 0 and 64 at the end. A
// falling fade reverses the gain, not the points, which still run from x0 to x1.
LanePath OrvoLaneFadeLayers::fadeCurve(double x0, double x1, double height, bool rising) {
    LanePolyline upper;
    LanePolyline lower;
    for (int i = 0; i <= fadeCurveSegments; ++i) {
        const double t = static_cast<double>(i) / fadeCurveSegments;
        const double x = x0 + (x1 - x0) * t;
        const double y = height / 2 * (1 - gain(rising ? t : 1 - t));
        upper.points.push_back({x, y});
        lower.points.push_back({x, height - y});
    }
    return {std::move(upper), std::move(lower)};
}

// Relies on fadeCurve() returning the upper curve first. One corner point at the silent end makes
// each curve a region: the rising upper one runs from the centre at x0 to the edge at x1, back
// along the edge to (x0, 0), and closes down to its start.
LanePath OrvoLaneFadeLayers::fadeShade(double x0, double x1, double height, bool rising) {
    LanePath regions = fadeCurve(x0, x1, height, rising);
    const double cornerX = rising ? x0 : x1;
    regions[0].points.push_back({cornerX, 0});
    regions[1].points.push_back({cornerX, height});
    for (LanePolyline& region : regions) region.closed = true;
    return regions;
}

// y grows downwards and `top` is the y of level 0, so zone() passes the larger y as `top`. With 58
// and 6, halfway gives a level of about 0.71 and y of about 21. The squares of the rising and
// falling levels at the same t add up to 1, as in an equal-power crossfade.
LanePath OrvoLaneFadeLayers::crossfadeCurve(double x0, double x1, double top, double bottom, bool rising) {
    LanePolyline curve;
    for (int i = 0; i <= crossfadeCurveSegments; ++i) {
        const double t = static_cast<double>(i) / crossfadeCurveSegments;
        const double angle = t * std::numbers::pi / 2;
        const double level = rising ? std::sin(angle) : std::cos(angle);
        curve.points.push_back({x0 + (x1 - x0) * t, top - (top - bottom) * level});
    }
    return {std::move(curve)};
}

std::string OrvoLaneFadeLayers::fadeTimeText(double seconds) { return secondsText(seconds); }

// The shade is the background colour at partial opacity, which dims what lies under it. A fade of
// zero length is skipped, as its regions would have no width.
LaneDrawList OrvoLaneFadeLayers::fadeShading() const {
    const OrvoLaneTimes& times = area_.times;
    const RgbaColor shade = tokens_.timelineBackground().fadedTo(shadingOpacity);
    LaneDrawList list;
    if (times.fadeIn > 0)
        list.emplace_back(LanePathFill{
            fadeShade(area_.x(times.trimStart), area_.x(times.trimStart + times.fadeIn), area_.height(), true), shade});
    if (times.fadeOut > 0)
        list.emplace_back(LanePathFill{
            fadeShade(area_.x(times.trimEnd - times.fadeOut), area_.x(times.trimEnd), area_.height(), false), shade});
    return list;
}

OrvoLaneFadeLayers::Overlay OrvoLaneFadeLayers::fadeOverlay() const {
    const OrvoLaneTimes& times = area_.times;
    const double xs = area_.x(times.trimStart);
    const double xi = area_.x(times.trimStart + times.fadeIn);
    const double xo = area_.x(times.trimEnd - times.fadeOut);
    const double xe = area_.x(times.trimEnd);
    const RgbaColor curveColor = tokens_.textPrimary().fadedTo(curveOpacity);

    Overlay overlay;
    if (times.fadeIn > 0)
        overlay.fadeInCurve = LanePathStroke{fadeCurve(xs, xi, area_.height(), true), curveColor, curveWidth};
    if (times.fadeOut > 0)
        overlay.fadeOutCurve = LanePathStroke{fadeCurve(xo, xe, area_.height(), false), curveColor, curveWidth};
    // Handles depend on the callback and not on the lengths, so a lane without fades still has
    // them, at its trim edges.
    if (row_.hasFadeCallback()) {
        overlay.fadeInHandle = LaneFill{
            {xi, 0, handleWidth, handleHeight}, tokens_.textPrimary(), handleCornerRadius, RoundedCorners::right};
        overlay.fadeOutHandle = LaneFill{{xo - handleWidth, 0, handleWidth, handleHeight},
                                         tokens_.textPrimary(),
                                         handleCornerRadius,
                                         RoundedCorners::left};
    }
    // A preview keeps the label up even when the previewed length is 0.
    if (times.fadeIn > 0 || previews_.fadeIn)
        overlay.fadeInLabel = placedAt(fadeTime(times.fadeIn, previews_.fadeIn.has_value()), xi + fadeLabelGap, 0);
    if (times.fadeOut > 0 || previews_.fadeOut) {
        // Placed by its right edge, 11 short of xo but never below 1: xo = 200 and a label 30 wide
        // give x = 159.
        LaneLabel label = fadeTime(times.fadeOut, previews_.fadeOut.has_value());
        overlay.fadeOutLabel = placedAt(label, std::max(xo - fadeLabelGap, 1.0) - label.box.rect.width, 0);
    }
    return overlay;
}

LaneLabel OrvoLaneFadeLayers::fadeTime(double seconds, bool highlighted) const {
    const LaneLabelStyle style{
        labelFont(highlighted ? DrawFont::Weight::bold : DrawFont::Weight::regular),
        highlighted ? tokens_.textPrimary() : tokens_.textSecondary(),
        tokens_.timelineBackground().fadedTo(0.85),
        3,
    };
    return makeLaneLabel(fadeTimeText(seconds), style, metrics_);
}

LaneLabel OrvoLaneFadeLayers::crossfadeBadge(double seconds) const {
    const LaneLabelStyle style{
        labelFont(DrawFont::Weight::bold),
        tokens_.accent(),
        tokens_.timelineBackground().fadedTo(0.85),
        3,
    };
    return makeLaneLabel(crossfadeLengthText(seconds), style, metrics_);
}

double OrvoLaneFadeLayers::badgeY() const { return row_.hasFadeCallback() ? badgeTopBelowHandles : badgeTop; }

// The band is at least 1 wide, so a very short crossfade still shows, while the curve keeps the
// true x1. Callers must place the badge themselves, because each zone aligns it to a different
// side.
OrvoLaneFadeLayers::CrossfadeZone OrvoLaneFadeLayers::zone(double x0, double x1, bool rising, double seconds) const {
    const RgbaColor yellow = tokens_.meterYellow();
    return {
        LaneFill{{x0, 0, std::max(x1 - x0, 1.0), area_.height()}, yellow.fadedTo(zoneOpacity)},
        LanePathStroke{crossfadeCurve(x0, x1, area_.height() - zoneCurveInset, zoneCurveInset, rising), yellow,
                       curveWidth},
        crossfadeBadge(seconds),
        std::nullopt,
    };
}

std::optional<OrvoLaneFadeLayers::CrossfadeZone> OrvoLaneFadeLayers::crossfadeInZone() const {
    const double seconds = row_.lane.crossfadeInSeconds;
    // The negated test turns away NaN as well as zero and negative lengths.
    if (!(seconds > 0)) return std::nullopt;
    const OrvoLaneTimes& times = area_.times;
    // With a width of 600, a duration of 200, a trim start of 10 and a crossfade of 8, the zone
    // runs from x = 30 to 54 and the badge starts at 32.
    const double x0 = area_.width() * std::max(times.trimStart / times.duration, 0.0);
    const double x1 = area_.width() * std::min((times.trimStart + seconds) / times.duration, 1.0);
    CrossfadeZone result = zone(x0, x1, true, seconds);
    result.badge = placedAt(result.badge, x0 + badgeGap, badgeY());
    return result;
}

std::optional<OrvoLaneFadeLayers::CrossfadeZone> OrvoLaneFadeLayers::crossfadeZone() const {
    const double seconds = row_.lane.crossfadeZoneSeconds;
    if (!(seconds > 0)) return std::nullopt;
    const OrvoLaneTimes& times = area_.times;
    // Measured back from the trim end: with the same sizes and a trim end of 190, the zone runs
    // from 546 to 570 and the badge ends at 568.
    const double x0 = area_.width() * std::max((times.trimEnd - seconds) / times.duration, 0.0);
    const double x1 = area_.width() * std::min(times.trimEnd / times.duration, 1.0);
    CrossfadeZone result = zone(x0, x1, false, seconds);
    result.badge = placedAt(result.badge, std::max(x1 - badgeGap, 1.0) - result.badge.box.rect.width, badgeY());
    // Reached only when the end zone exists, so a lane without one gets no countdown here, even as
    // the outgoing song.
    if (const std::optional<std::string> text = countdownText()) {
        const LaneLabelStyle style{
            labelFont(DrawFont::Weight::bold, 11),
            tokens_.meterYellow(),
            tokens_.timelineBackground().fadedTo(0.9),
            4,
            1,
        };
        const LaneLabel label = makeLaneLabel(*text, style, metrics_);
        result.countdown = placedAt(label, std::max(x0 - countdownGap, 1.0) - label.box.rect.width,
                                    (area_.height() - label.box.rect.height) / 2);
    }
    return result;
}

// An outgoing position is tested first and decides alone, whether or not the row is current or
// playing.
std::optional<std::string> OrvoLaneFadeLayers::countdownText() const {
    const OrvoLaneTimes& times = area_.times;
    if (row_.outgoingSeconds) return L("Ends in %@", secondsText(times.trimEnd - *row_.outgoingSeconds));
    const double zoneStart = times.trimEnd - row_.lane.crossfadeZoneSeconds;
    const double playhead = row_.playheadSeconds;
    // The window includes its start and excludes the zone's start. With a trim end of 200 and a
    // zone of 8, it covers 187 up to 192, and a playhead at 189.5 leaves 2.5 seconds.
    if (row_.isCurrent && row_.isPlaying && !row_.isCrossfading && zoneStart - countdownLeadSeconds <= playhead &&
        playhead < zoneStart)
        return L("Next song in %@", secondsText(zoneStart - playhead));
    return std::nullopt;
}

// Repeats the handle geometry of fadeOverlay(); change both together, or the popover will hang
// beside the drawn handle.
DrawRect OrvoLaneFadeLayers::fadeHandleRect() const {
    const OrvoLaneTimes& times = area_.times;
    if (!fadeEditor_ || fadeEditor_->isFadeIn)
        return {area_.x(times.trimStart + times.fadeIn), 0, handleWidth, handleHeight};
    return {area_.x(times.trimEnd - times.fadeOut) - handleWidth, 0, handleWidth, handleHeight};
}

} // namespace cadenzio
