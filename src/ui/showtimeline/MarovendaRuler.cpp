/*
 * Maps times to x positions for the ruler by one proportion, width × seconds / duration, and
 * derives labels, bar numbers, flags, hit areas and trim tabs from it. Markers pass through
 * markerSeconds both for drawing and for hit-testing, so a dragged marker's flag and its mouse
 * area use the same preview time. Bar numbers and flags divide by a duration held at a millisecond
 * or more, which keeps an empty song from dividing by zero.
 */
#include "ui/showtimeline/MarovendaRuler.hpp"

#include "core/click/ClickGrid.hpp"
#include "core/text/UnicodeText.hpp"
#include "ui/timeline/MarkerPalette.hpp"
#include "ui/timeline/SessionTimelineLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cadenzio::MarovendaRuler {

namespace {

/// The divisor of the ruler's drawings: D, but never below a millisecond.
double drawnDuration(double durationSeconds) { return std::max(durationSeconds, 0.001); }

} // namespace

std::optional<ClickSettings> clickSettingsForRuler(const Song& song) {
    for (const TrackDefinition& track : song.tracks)
        if (track.kind == TrackKind::click) return track.click;
    return std::nullopt;
}

double rowHeight(const Song& song) { return clickSettingsForRuler(song) ? clickRowHeight : plainRowHeight; }

std::string formatTime(double seconds) { return SessionTimelineLayout::formatTime(seconds); }

std::vector<TimeLabel> timeLabels(double durationSeconds, double width) {
    std::vector<TimeLabel> labels;
    labels.reserve(timeLabelCount);
    // Nine labels leave eight gaps, so the first and last stand exactly on the ends. With 240 s
    // over 800 points, label 3 reads 1:30 at x = 300.
    const double last = timeLabelCount - 1;
    for (int i = 0; i < timeLabelCount; ++i)
        labels.push_back({formatTime(durationSeconds * i / last), width * i / last});
    return labels;
}

std::vector<BarNumber> barNumbers(const ClickSettings& settings, const std::vector<SongMarker>& markers,
                                  double durationSeconds, double width) {
    const double duration = drawnDuration(durationSeconds);
    std::vector<BarNumber> shown;
    // Minus infinity lets the first bar pass the spacing test wherever it stands.
    double last = -std::numeric_limits<double>::infinity();
    for (const ClickTick& tick : ClickGrid::ticks(settings, markers, duration)) {
        if (tick.kind != ClickTick::Kind::accent) continue;
        const double x = width * tick.seconds / duration;
        // The distance counts from the last number shown, not from the last bar. Bars 8 points
        // apart therefore show every fifth number, 40 points from each other.
        if (!(x - last >= barNumberMinimumSpacing)) continue;
        shown.push_back({tick.bar, x});
        last = x;
    }
    return shown;
}

double markerSeconds(const SongMarker& marker, const std::unordered_map<Uuid, double>& previewTimes) {
    const auto preview = previewTimes.find(marker.id);
    return preview != previewTimes.end() ? preview->second : marker.timeSeconds;
}

std::vector<MarkerFlag> markerFlags(const std::vector<SongMarker>& markers,
                                    const std::unordered_map<Uuid, double>& previewTimes, double durationSeconds,
                                    double width) {
    std::vector<MarkerFlag> flags;
    flags.reserve(markers.size());
    for (const SongMarker& marker : markers) {
        const double fraction = markerSeconds(marker, previewTimes) / drawnDuration(durationSeconds);
        // clamp would hand a NaN straight through, so it is caught first and put at the left edge.
        // Markers beyond either end stay visible on that end.
        const double x = width * (std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0));
        std::string prefix;
        if (marker.click) prefix = marker.click->ramp ? "\u2669\u2192 " : "\u2669 ";
        // With 800 points for 200 s, a marker at 190 s has its line at 760 but its flag at 730,
        // which leaves room for the text. On a ruler narrower than the reserve the flag starts at
        // 0.
        flags.push_back({marker.id, x, MarkerPalette::color(marker.colorIndex), prefix + marker.displayName(),
                         std::min(std::max(0.0, width - flagRightReserve), x + flagInset)});
    }
    return flags;
}

double labelWidth(const SongMarker& marker) {
    // A name of six characters gives 41 points, or 52 with a click change; from 15 characters on,
    // the limit applies.
    const auto characters = static_cast<double>(graphemeCount(marker.displayName()) + (marker.click ? 2 : 0));
    return std::min(characters * labelWidthPerCharacter + labelWidthPadding, labelWidthLimit);
}

std::string tip(const SongMarker& marker) {
    std::string text = marker.displayName();
    if (!marker.detail.empty()) text += " \u2013 " + marker.detail;
    return text;
}

std::vector<RulerMarker> rulerMarkers(const std::vector<SongMarker>& markers,
                                      const std::unordered_map<Uuid, double>& previewTimes) {
    std::vector<RulerMarker> result;
    result.reserve(markers.size());
    for (const SongMarker& marker : markers)
        result.push_back({marker.id, markerSeconds(marker, previewTimes), labelWidth(marker), tip(marker)});
    return result;
}

TrimTabs trimTabs(const MarovendaTimelineTimes& times, ViewSize ruler) {
    const double top = ruler.height - trimTabHeight;
    const double startX = ruler.width * times.trimStartFraction();
    const double endX = ruler.width * times.trimEndFraction();
    // The end tab is shifted left by its own width so that both tabs lie inside the trimmed range:
    // fractions of 0.25 and 0.75 on 800 points put them at x = 200 and x = 592.
    return {{startX, top, trimTabWidth, trimTabHeight}, {endX - trimTabWidth, top, trimTabWidth, trimTabHeight}};
}

RulerScrubGeometry scrubGeometry(const MarovendaTimelineTimes& times, ViewSize ruler, double playheadSeconds) {
    // The values are matched to the fields by position, so their order must follow
    // RulerScrubGeometry. The trim bounds come twice, once to limit scrubbing and once as the trim
    // itself.
    return {ruler.width,
            ruler.height,
            times.durationSeconds,
            playheadSeconds,
            times.displayedTrimStartSeconds,
            times.displayedTrimEndSeconds,
            times.displayedTrimStartSeconds,
            times.displayedTrimEndSeconds};
}

} // namespace cadenzio::MarovendaRuler
