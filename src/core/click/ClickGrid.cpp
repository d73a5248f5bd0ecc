/*
 * Lays out metronome ticks and works out edits to the grid. `segments` is the base: it folds the
 * click-change markers into the settings in time order, and the whole-song ticks, the segment
 * lookup and the edits all start from its result. Each segment goes through a constant or a ramp
 * helper that numbers bars from 1, and `ticks` then shifts those numbers to run on through the
 * song. No state is kept between calls, and edits return changed copies.
 */
#include "core/click/ClickGrid.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/model/ClampRules.hpp"
#include "core/model/ClickLimits.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio::ClickGrid {
namespace {

/// A marker starts a segment when its time lies this close to the segment's start.
constexpr double kSameTimeTolerance = 1e-9;
/// A moved marker stays this far inside the segments around it.
constexpr double kMarkerGapSeconds = 0.01;
/// A tempo ramp flatter than this (in beats per second squared) counts as constant.
constexpr double kConstantTempoThreshold = 1e-12;

// Replaces tempo and metre only; the first beat and the subdivision carry over from the settings
// before the change.
ClickSettings withChange(ClickSettings settings, const ClickChange& change) {
    settings.bpm = change.bpm;
    settings.beatsPerBar = static_cast<int>(change.beatsPerBar);
    settings.beatUnit = static_cast<int>(change.beatUnit);
    return settings;
}

/// The markers that carry a click change, earliest first; equal times keep their order.
std::vector<const SongMarker*> clickMarkersByTime(const std::vector<SongMarker>& markers) {
    // Holds pointers into `markers`, so that vector must outlive the result and keep its elements
    // in place.
    std::vector<const SongMarker*> kept;
    for (const SongMarker& marker : markers)
        if (marker.click) kept.push_back(&marker);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const SongMarker* a, const SongMarker* b) { return a->timeSeconds < b->timeSeconds; });
    return kept;
}

/// The beat at index `index` from the first beat (negative before it): bars by
/// floor division, so index -1 is the last beat of bar 0.
ClickTick beatTick(double seconds, std::int64_t index, std::int64_t beatsPerBar) {
    // Division truncates toward zero, so a negative index with a remainder goes down one more bar.
    // With 4 beats per bar, index -1 gives barIndex -1, so bar 0, beat 4; index -4 divides evenly
    // and gives bar 0, beat 1.
    std::int64_t barIndex = index / beatsPerBar;
    if (index % beatsPerBar != 0 && index < 0) --barIndex;
    const std::int64_t beat = index - barIndex * beatsPerBar + 1;
    return {seconds, beat == 1 ? ClickTick::Kind::accent : ClickTick::Kind::beat, barIndex + 1, beat};
}

ClickTick subdivisionOf(const ClickTick& beat, double seconds) {
    return {seconds, ClickTick::Kind::subdivision, beat.bar, beat.beat};
}

/// True while one more beat with its subdivisions fits under the tick limit.
bool hasRoomForBeat(const std::vector<ClickTick>& ticks, const ClickSettings& settings) {
    // Room is asked for the whole beat at once, so the limit never cuts a beat off from its
    // subdivisions. A subdivision below 1 counts as one tick, the beat itself.
    return ticks.size() + static_cast<std::size_t>(std::max(settings.subdivision, 1)) <= maxTicks;
}

void appendConstantTicks(std::vector<ClickTick>& out, const ClickSettings& settings, double end, double first) {
    // Written as a negation so that a time that is not a number also ends here.
    if (!(first < end)) return;
    const double length = settings.beatSeconds();
    for (std::int64_t i = 0; hasRoomForBeat(out, settings); ++i) {
        const double seconds = first + length * static_cast<double>(i);
        if (!(seconds < end)) break;
        const ClickTick beat = beatTick(seconds, i, settings.beatsPerBar);
        out.push_back(beat);
        for (int j = 1; j < settings.subdivision; ++j) {
            // Subdivisions split the beat evenly: a 0.5 s beat in four parts puts them 0.125, 0.25
            // and 0.375 s after it. Those at or past the end are dropped while the beat stays.
            const double between = seconds + (length * j) / settings.subdivision;
            if (between < end) out.push_back(subdivisionOf(beat, between));
        }
    }
}

void appendRampTicks(std::vector<ClickTick>& out, const ClickSettings& settings, double toBPM, double start,
                     double end) {
    const double span = end - start;
    if (!(span > 0)) return;
    // The tempo counts quarter notes, so beats per second are bpm / 60 · beatUnit / 4: 120 bpm
    // gives 2 quarters or 4 eighths a second.
    const double beatsPerSecondPerBPM = settings.beatUnit / 240.0;
    const double r0 = settings.bpm * beatsPerSecondPerBPM;
    // Half the slope of the beat rate, because n(t) is the integral of the rate. From 120 to 240
    // bpm in quarters over 4 s, r0 is 2 and a is 0.25, so the ramp spans 2·4 + 0.25·16 = 12 beats.
    const double a = (toBPM - settings.bpm) * beatsPerSecondPerBPM / (2 * span);
    // Beats elapsed after t seconds: n(t) = r0·t + a·t²; solved for t.
    const auto timeOfBeat = [r0, a](double n) -> std::optional<double> {
        // A nearly flat ramp would divide by almost zero below, so it is solved as a constant
        // tempo.
        if (std::abs(a) < kConstantTempoThreshold) return n / r0;
        const double discriminant = r0 * r0 + 4 * a * n;
        // With a falling tempo n(t) has a highest value; a beat beyond it has no time, and the
        // caller's loop stops there.
        if (discriminant < 0) return std::nullopt;
        // The root that gives t = 0 for n = 0. With r0 = 2 and a = 0.25, beat 5 gives (√9 − 2) /
        // 0.5 = 2 s.
        return (std::sqrt(discriminant) - r0) / (2 * a);
    };
    for (std::int64_t i = 0; hasRoomForBeat(out, settings); ++i) {
        const auto t = timeOfBeat(static_cast<double>(i));
        // `t` counts from the segment's start, so it is compared with the span, not with `end`.
        if (!t || !(*t < span)) break;
        const ClickTick beat = beatTick(start + *t, i, settings.beatsPerBar);
        out.push_back(beat);
        for (int j = 1; j < settings.subdivision; ++j) {
            // Solved from a fractional beat index, so subdivisions follow the changing tempo
            // instead of splitting the beat evenly.
            const auto between = timeOfBeat(static_cast<double>(i) + static_cast<double>(j) / settings.subdivision);
            if (between && *between < span) out.push_back(subdivisionOf(beat, start + *between));
        }
    }
}

/// `value` plus the fewest whole steps that bring it to 0 or later.
double raisedByWholeSteps(double value, double step) {
    if (!(value < 0) || !(step > 0)) return value;
    // For -1.25 and a step of 0.5, ceil(2.5) = 3 steps give 0.25, which keeps the value's place on
    // the grid.
    double raised = value + step * std::ceil(-value / step);
    // Rounding may leave the sum just below 0; the fixed count keeps the loop finite even where
    // adding a step no longer changes the value.
    for (int i = 0; i < 4 && raised < 0; ++i) raised += step;
    return raised;
}

/// The marker that starts a segment: the first click change at its start time.
std::optional<std::size_t> markerStarting(const std::vector<SongMarker>& markers, double segmentStart) {
    for (const SongMarker& marker : markers) {
        if (!marker.click || !(std::abs(marker.timeSeconds - segmentStart) < kSameTimeTolerance)) continue;
        for (std::size_t j = 0; j < markers.size(); ++j)
            if (markers[j].id == marker.id) return j;
    }
    return std::nullopt;
}

bool isSegmentIndex(const std::vector<ClickSegment>& segments, std::int64_t index) {
    return index >= 0 && index < std::ssize(segments);
}

} // namespace

std::vector<ClickSegment> segments(const ClickSettings& settings, const std::vector<SongMarker>& markers) {
    const double firstBeat = settings.firstBeatSeconds;
    ClickSettings current = settings;
    bool previousRamp = false;
    std::vector<ClickSegment> result;
    for (const SongMarker* marker : clickMarkersByTime(markers)) {
        const ClickChange& change = *marker->click;
        const ClickSettings next = withChange(current, change);
        // A change at or before the first beat starts no segment; it only alters `current`, from
        // which the opening segment is made.
        if (marker->timeSeconds > firstBeat) {
            // The opening segment waits for the first later change, when every earlier one has
            // been applied and a ramp's target is known. With the first beat at 1 s, a ramping
            // change to 100 bpm at 0 s and one to 140 at 9 s, it runs from 1 s at 100 and glides
            // to 140.
            if (result.empty())
                result.push_back({firstBeat, current, previousRamp ? std::optional(change.bpm) : std::nullopt});
            else if (previousRamp)
                result.back().rampToBPM = change.bpm;
            result.push_back({marker->timeSeconds, next, std::nullopt});
        }
        current = next;
        previousRamp = change.ramp;
    }
    // With no change after the first beat one segment covers the song; a pending ramp has no
    // target, so the tempo stays constant.
    if (result.empty()) result.push_back({firstBeat, current, std::nullopt});
    return result;
}

ClickSettings initialSettings(const ClickSettings& settings, const std::vector<SongMarker>& markers) {
    return segments(settings, markers).front().settings;
}

std::vector<ClickTick> ticks(const ClickSettings& settings, const std::vector<SongMarker>& markers, double duration) {
    const std::vector<ClickSegment> all = segments(settings, markers);
    std::vector<ClickTick> result;
    // The lead-in counts back in the tempo and metre of the first segment, which may differ from
    // `settings` when changes lie at or before the first beat.
    if (settings.fromFileStart) result = leadInTicks(all.front().settings, all.front().start);
    std::int64_t barOffset = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ClickSegment& segment = all[i];
        const bool hasNext = i + 1 < all.size();
        const double end = hasNext ? all[i + 1].start : duration;
        // Skips a segment without length, as two changes at the same time produce, and a last one
        // that starts at or after the duration.
        if (!(segment.start < end)) continue;
        const std::size_t first = result.size();
        if (hasNext && segment.rampToBPM && *segment.rampToBPM != segment.settings.bpm)
            appendRampTicks(result, segment.settings, *segment.rampToBPM, segment.start, end);
        else
            appendConstantTicks(result, segment.settings, end, segment.start);
        // Nothing is added once the list is full; `back()` would then not belong to this segment.
        if (result.size() == first) continue;
        // Only this segment's ticks are shifted, so the lead-in keeps its bars of 0 and below. If
        // the previous segment ended in bar 3, even partway through it, this one starts at bar 4.
        if (barOffset >= 1)
            for (std::size_t j = first; j < result.size(); ++j) result[j].bar += barOffset;
        barOffset = result.back().bar;
    }
    return result;
}

std::vector<ClickTick> ticksAtConstantTempo(const ClickSettings& settings, double duration,
                                            std::optional<double> firstBeatSeconds) {
    std::vector<ClickTick> result;
    appendConstantTicks(result, settings, duration, firstBeatSeconds.value_or(settings.firstBeatSeconds));
    return result;
}

std::vector<ClickTick> rampTicks(const ClickSettings& settings, double toBPM, double start, double end) {
    std::vector<ClickTick> result;
    appendRampTicks(result, settings, toBPM, start, end);
    return result;
}

std::vector<ClickTick> leadInTicks(const ClickSettings& settings, double firstBeatSeconds) {
    std::vector<ClickTick> result;
    const double length = settings.beatSeconds();
    if (!(firstBeatSeconds > 0) || !(length > 0)) return result;
    // Walks backwards from the first beat, so a full list lacks the earliest ticks, not those
    // nearest the first beat.
    for (std::int64_t n = -1; hasRoomForBeat(result, settings); --n) {
        const double seconds = firstBeatSeconds + length * static_cast<double>(n);
        // Stops only when the whole beat lies before 0, since a beat before 0 can have later
        // subdivisions. With the first beat at 0.9 s, 0.5 s beats and two subdivisions, the beat
        // at -0.1 s is dropped but its tick at 0.15 s is kept.
        if (!(seconds + length > 0)) break;
        const ClickTick beat = beatTick(seconds, n, settings.beatsPerBar);
        for (int k = settings.subdivision - 1; k >= 1; --k) {
            const double between = seconds + (length * k) / settings.subdivision;
            if (between >= 0 && between < firstBeatSeconds) result.push_back(subdivisionOf(beat, between));
        }
        if (seconds >= 0) result.push_back(beat);
    }
    // The ticks were gathered backwards; callers need them in rising time.
    std::stable_sort(result.begin(), result.end(),
                     [](const ClickTick& a, const ClickTick& b) { return a.seconds < b.seconds; });
    return result;
}

std::int64_t segmentIndex(const ClickSettings& settings, const std::vector<SongMarker>& markers, double seconds) {
    const std::vector<ClickSegment> all = segments(settings, markers);
    // Searched from the end, so of segments with equal starts the last one is found.
    for (std::int64_t i = std::ssize(all) - 1; i >= 0; --i)
        if (all[static_cast<std::size_t>(i)].start <= seconds) return i;
    return 0;
}

std::optional<BarBeat> position(const ClickSettings& settings, double seconds) {
    if (seconds < settings.firstBeatSeconds) return std::nullopt;
    // With the first beat at 1 s, 0.5 s beats and 4 per bar, 3.75 s gives floor(5.5) = 5: bar 2,
    // beat 2.
    const auto beats = checkedInt64(std::floor((seconds - settings.firstBeatSeconds) / settings.beatSeconds()));
    if (!beats || *beats < 0) return std::nullopt;
    return BarBeat{*beats / settings.beatsPerBar + 1, *beats % settings.beatsPerBar + 1};
}

double countInSeconds(const ClickSettings& settings, std::int64_t bars) {
    return settings.beatSeconds() * settings.beatsPerBar * static_cast<double>(std::max<std::int64_t>(bars, 0));
}

ClickSettings barOne(const ClickSettings& settings, const std::vector<SongMarker>& markers, double seconds) {
    const std::vector<ClickSegment> all = segments(settings, markers);
    // The first segment ends where the second starts, or never if it is the only one.
    const double limit = all.size() > 1 ? all[1].start : std::numeric_limits<double>::infinity();
    if (!(seconds < limit)) return settings;
    const double start = all.front().start;
    const double length = all.front().settings.beatSeconds();
    // With the start at 1 s and 0.5 s beats, 2.3 s is 2.6 beats on, rounds to 3 and gives 2.5 s.
    double beat = raisedByWholeSteps(start + length * std::round((seconds - start) / length), length);
    // The nearest beat may lie on or past the next segment's start; stepping back keeps the first
    // beat before it, so that change still starts its own segment.
    for (int i = 0; i < 4 && !(beat < limit); ++i) beat -= length;
    ClickSettings result = settings;
    result.firstBeatSeconds = nonNegative(beat);
    return result;
}

GridEdit shifted(const ClickSettings& settings, const std::vector<SongMarker>& markers, std::int64_t segment,
                 double offsetSeconds) {
    const std::vector<ClickSegment> all = segments(settings, markers);
    GridEdit edit{settings, markers};
    if (!isSegmentIndex(all, segment) || !std::isfinite(offsetSeconds)) return edit;
    const auto k = static_cast<std::size_t>(segment);
    if (k == 0) {
        // Whole bars keep beat 1 in place: a first beat at 0.5 s moved by -1 s, with 2 s bars,
        // lands at 1.5 s. The bar length comes from the first segment, as earlier changes may have
        // set its metre.
        edit.settings.firstBeatSeconds =
            raisedByWholeSteps(settings.firstBeatSeconds + offsetSeconds, all.front().settings.barSeconds());
        return edit;
    }
    const auto marker = markerStarting(markers, all[k].start);
    if (!marker) return edit;
    double& time = edit.markers[*marker].timeSeconds;
    // The lower bound is applied first, so between neighbours closer than 0.02 s the upper bound
    // decides. The last segment has no upper bound.
    time = greaterOf(all[k - 1].start + kMarkerGapSeconds, time + offsetSeconds);
    if (k + 1 < all.size()) time = lesserOf(time, all[k + 1].start - kMarkerGapSeconds);
    return edit;
}

std::optional<StretchResult> stretched(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                                       std::int64_t segment, double anchor, double grab, double to) {
    const std::vector<ClickSegment> all = segments(settings, markers);
    if (!isSegmentIndex(all, segment)) return std::nullopt;
    const auto k = static_cast<std::size_t>(segment);
    const ClickSegment& stretchedSegment = all[k];
    if (stretchedSegment.rampToBPM) return std::nullopt;
    const double length = stretchedSegment.settings.beatSeconds();
    // Whole beats from anchor to grab, negative when the grab lies before the anchor; dividing by
    // them below still gives a positive length while `to` stays on the grab's side.
    const double beats = std::round((grab - anchor) / length);
    if (!(std::abs(beats) >= 1)) return std::nullopt;
    const double newLength = (to - anchor) / beats;
    if (!(newLength > 0)) return std::nullopt;
    // Turns the beat length back into quarter notes per minute. With the anchor at 10 s, the grab
    // at 12 s and 0.5 s beats, dragging to 12.5 s makes 4 beats of 0.625 s, or 96 bpm.
    const double bpm = (4.0 / stretchedSegment.settings.beatUnit) * (60 / newLength);
    if (!(bpm >= ClickLimits::minBPM && bpm <= ClickLimits::maxBPM)) return std::nullopt;
    // The start keeps its distance from the anchor in beats: a start at 8 s lay 4 beats before the
    // anchor at 10 s and moves to 7.5 s.
    const double newStart = anchor - newLength * ((anchor - stretchedSegment.start) / length);

    StretchResult result{settings, markers, bpm};
    if (k == 0) {
        result.settings.bpm = bpm;
        result.settings.firstBeatSeconds =
            raisedByWholeSteps(newStart, newLength * stretchedSegment.settings.beatsPerBar);
        return result;
    }
    const auto marker = markerStarting(markers, stretchedSegment.start);
    if (!marker) return std::nullopt;
    SongMarker& moved = result.markers[*marker];
    // A ramp leading into this segment takes its target from this marker, so it follows the new
    // tempo when the segments are next built.
    moved.click->bpm = bpm;
    moved.timeSeconds = greaterOf(all[k - 1].start + kMarkerGapSeconds, newStart);
    return result;
}

} // namespace cadenzio::ClickGrid
