/*
 * Turns one snapshot of statistics into plain values that a view can draw: label, number and text
 * for the three rows, the segments of a bar, and the long details text. Nothing here keeps state,
 * so the session peak and the dropout count come in from the caller. An empty optional means "not
 * known" and travels from the statistics through a row to its segments, where it leaves the bar
 * unlit. Percentages go through one rounding helper, so the short and the long texts agree.
 */
#include "ui/performance/PerformanceIndicatorContent.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"
#include "core/text/TimeOfDayText.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cadenzio {
namespace {

constexpr const char* dash = "\u2013";

/// A fraction in whole percent, halves away from zero; 0 for a value that is not finite.
std::int64_t wholePercent(double fraction) { return saturatedInt64(std::round(fraction * 100)); }

// Without a value the given text is dropped for the dash, so callers may pass an empty string in
// that case.
PerformanceRow row(std::string label, std::optional<double> value, std::string text, double yellow, double red) {
    return {std::move(label), value, value ? std::move(text) : std::string(dash), yellow, red};
}

} // namespace

std::array<PerformanceRow, 3> PerformanceIndicatorContent::rows(const std::optional<PerformanceStats>& stats) {
    using namespace PerformanceLimits;
    // The audio row needs running audio as well as statistics. With audio stopped it shows the
    // dash while CPU and RAM still show their figures.
    const bool audioRuns = stats && stats->isAudioRunning;
    std::optional<double> audio, cpu, memory;
    if (audioRuns) audio = stats->audioPeak;
    if (stats) {
        cpu = stats->cpuLoad;
        memory = stats->memoryFraction();
    }
    return {row(L("Audio"), audio, audioRuns ? percent(stats->audioPeak) : "", audioYellow, audioRed),
            row(L("CPU"), cpu, stats ? percent(stats->cpuLoad) : "", cpuYellow, cpuRed),
            row(L("RAM"), memory, stats ? gigabytes(stats->memoryBytes) : "", memoryYellow, memoryRed)};
}

// Splits the bar into segments with gaps 1 wide. A bar 46 wide has 11 gaps, so each segment is 35
// / 12, about 2.92 wide, and the last one ends at 46. The colour level comes from the segment's
// own centre and not from the value, so it stays the same as the load moves.
std::array<PerformanceSegment, PerformanceIndicatorContent::segmentCount>
PerformanceIndicatorContent::segments(ViewSize size, std::optional<double> value, double yellow, double red) {
    const double fill = value ? std::min(atLeast(*value, 0), 1.0) : 0;
    const double width = (size.width - (segmentCount - 1)) / segmentCount;
    std::array<PerformanceSegment, segmentCount> segments;
    for (int i = 0; i < segmentCount; ++i) {
        const double centre = (i + 0.5) / segmentCount;
        // A segment lights once the fill reaches its centre: 0.5 lights segments 0 to 5, and 0.04
        // lights none because the first centre is at 1/24, about 0.042. That 1/24 is half a
        // segment only while segmentCount is 12, so the two must change together.
        segments[static_cast<std::size_t>(i)] = {{i * (width + 1), 0, width, size.height},
                                                 PerformanceLimits::level(centre, yellow, red),
                                                 value.has_value() && fill > 0 &&
                                                     static_cast<double>(i) / segmentCount + 1.0 / 24 <= fill};
    }
    return segments;
}

std::string PerformanceIndicatorContent::percent(double fraction) {
    return format("%lld %%", {wholePercent(fraction)});
}

std::string PerformanceIndicatorContent::gigabytes(std::int64_t bytes) {
    const double gigabytes = static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0);
    // The format is picked before rounding: 9.97 still gets a decimal and reads "10.0 GB", while
    // 10.4 reads "10 GB".
    return format(gigabytes >= 10 ? "%.0f GB" : "%.1f GB", {gigabytes});
}

std::string PerformanceIndicatorContent::details(const std::optional<PerformanceStats>& stats, double sessionPeak,
                                                 std::int64_t dropouts, bool isRemote, const TimeOfDay& timeOfDay) {
    if (!stats) return L("Computer load is not available yet.");
    std::vector<std::string> lines;
    if (isRemote) lines.push_back(L("Values from the main computer."));
    if (stats->isAudioRunning) {
        lines.push_back(L("Audio: %ld %% now, peak %ld %% (last 10 s), highest since reset %ld %%",
                          wholePercent(stats->audioLoad), wholePercent(stats->audioPeak), wholePercent(sessionPeak)));
        // 512 frames at 48000 Hz give 10.7 ms. A rate of zero gives 0 instead of a division by
        // zero.
        const double bufferMilliseconds =
            stats->sampleRate > 0 ? static_cast<double>(stats->bufferFrames) / stats->sampleRate * 1000 : 0;
        lines.push_back(L("Buffer %ld samples (%.1f ms)", stats->bufferFrames, bufferMilliseconds));
    } else {
        lines.push_back(L("Audio output is off \u2013 the audio load is not measured."));
    }
    lines.push_back(L("CPU (whole app): %ld %%", wholePercent(stats->cpuLoad)));
    lines.push_back(L("Memory: %@ of %@ (songs in memory %@)", gigabytes(stats->memoryBytes),
                      gigabytes(stats->physicalMemoryBytes), gigabytes(stats->songMemoryBytes)));
    // The time is shown only together with a count of at least 1, so a counter reset to 0 also
    // hides the time of an earlier dropout.
    if (stats->lastDropoutAt && dropouts >= 1) {
        const std::string at =
            timeOfDay ? timeOfDay(*stats->lastDropoutAt)
                      : TimeOfDayText::mediumTime(*stats->lastDropoutAt, Loc::language().id()).value_or("");
        lines.push_back(L("Dropouts since reset: %ld (last at %@)", dropouts, at));
    } else {
        lines.push_back(L("Dropouts since reset: %ld", dropouts));
    }
    if (stats->spareTracksEstimate)
        lines.push_back(L("Room for about %ld more tracks in this song (rough estimate)", *stats->spareTracksEstimate));
    else
        lines.push_back(L("Estimate of room for more tracks: play a song to measure."));
    lines.push_back(L("Click to reset the peak and the dropout counter."));

    // Newlines go between the lines only, so splitting at them gives back exactly one entry per
    // sentence.
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

} // namespace cadenzio
