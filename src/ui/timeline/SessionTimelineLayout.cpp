/*
 * Stateless functions that turn times, widths and peaks into what the song timeline draws.
 * progress yields the fraction that playheadRect multiplies by the width, and rulerLabels gets its
 * texts from formatTime. standbyPeaks returns values in the form waveformBars takes.
 */
#include "ui/timeline/SessionTimelineLayout.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cadenzio::SessionTimelineLayout {

double progress(double playheadSeconds, double durationSeconds) {
    // Written as a negation so that a NaN duration is caught along with zero and negative ones.
    if (!(durationSeconds > 0)) return 0;
    const double fraction = playheadSeconds / durationSeconds;
    // Infinity divided by infinity gives NaN, which std::clamp would pass through.
    if (std::isnan(fraction)) return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

std::string formatTime(double seconds) {
    if (!std::isfinite(seconds)) return "0:00";
    // A finite double can still exceed the 64-bit range, where a plain conversion would be
    // undefined, hence the saturation.
    const std::int64_t whole = saturatedInt64(std::trunc(seconds));
    // For 125.9 s, whole is 125, which gives 2 minutes and 5 seconds: "2:05".
    return format("%ld:%02ld", {whole / 60, whole % 60});
}

std::vector<RulerLabel> rulerLabels(double durationSeconds, double width) {
    std::vector<RulerLabel> labels;
    // For 200 s over 400 points: 0:00 at 0, 0:50 at 100, 1:40 at 200, 2:30 at 300 and 3:20 at 400.
    for (int i = 0; i < 5; ++i) labels.push_back({formatTime(durationSeconds * i * 0.25), width * i * 0.25});
    return labels;
}

ViewRect playheadRect(double progress, ViewSize size) {
    return ViewRect::centredAt({size.width * progress, size.height * 0.5}, playheadWidth, size.height);
}

RgbaColor kindColor(TrackKind kind, const DesignTokens& tokens) {
    switch (kind) {
    case TrackKind::audioMono:
    case TrackKind::audioStereo: return tokens.accent();
    case TrackKind::midi: return {0.686, 0.322, 0.871};
    case TrackKind::timecodeLTC:
    case TrackKind::timecodeMTC: return {1.0, 0.8, 0.0};
    case TrackKind::video: return {1.0, 0.176, 0.333};
    case TrackKind::click: return {0.188, 0.690, 0.780};
    }
    return tokens.accent();
}

std::vector<float> standbyPeaks() {
    std::vector<float> peaks(standbyPeakCount);
    // One hump of the sine spans about 63 peaks (20 times pi), so 512 peaks show about eight.
    for (std::size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = static_cast<float>(std::fabs(std::sin(static_cast<double>(i) / 20)) * 0.3 + 0.2);
    return peaks;
}

std::vector<ViewRect> waveformBars(const std::vector<float>& peaks, ViewSize lane) {
    std::vector<ViewRect> bars;
    const std::size_t count = peaks.size();
    if (count == 0) return bars;
    const double barWidth = std::max(lane.width / static_cast<double>(count), 1.0);
    // Dividing by count - 1 puts the last bar's left edge at the lane's width: five peaks over 100
    // points start at 0, 25, 50, 75 and 100. The lower limit of 1 avoids dividing by zero for a
    // single peak.
    const double last = static_cast<double>(std::max<std::size_t>(count - 1, 1));
    bars.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Later bars still take their x from i, so a skipped peak leaves a gap instead of shifting
        // them.
        if (!std::isfinite(peaks[i])) continue;
        const double height = lane.height * barHeightFraction * peaks[i];
        bars.push_back({lane.width * static_cast<double>(i) / last, (lane.height - height) * 0.5, barWidth, height});
    }
    return bars;
}

} // namespace cadenzio::SessionTimelineLayout
