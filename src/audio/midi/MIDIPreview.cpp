/*
 * Spreads a track's events over equal time bins, adds up a weight for each event, and scales the
 * sums by the busiest bin to give a curve from 0 to 1.
 */
#include "audio/midi/MIDIPreview.hpp"

#include "core/model/ClampRules.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio::MIDIPreview {
namespace {

constexpr int minimumBins = 32;

// Note-offs weigh as much as note-ons, so a complete note adds 2.0 in total.
double weight(const ScheduledMIDIEvent& event) {
    if (event.bytes.empty()) return 0.5;
    switch (event.bytes[0] & 0xF0) {
    case 0x80:
    case 0x90: return 1.0;
    case 0xB0: return 0.92;
    case 0xC0:
    case 0xE0: return 0.75;
    default: return 0.6; // aftertouch, channel pressure and everything else
    }
}

} // namespace

std::vector<float> activityPeaks(std::span<const ScheduledMIDIEvent> events, double durationSeconds, int targetPoints) {
    if (events.empty()) return {};
    const auto count = static_cast<std::size_t>(std::max(targetPoints, minimumBins));
    std::vector<double> bins(count, 0.0);
    // The floor of 0.001 keeps the division below from dividing by zero when the duration and all
    // times are 0.
    const double span = greaterOf(greaterOf(0.001, durationSeconds), events.back().timeSeconds);

    for (const auto& event : events) {
        const double x = event.timeSeconds / span;
        const double position = std::isnan(x) ? 1.0 : std::clamp(x, 0.0, 1.0);
        // With 32 bins over 10 seconds, an event at 5 seconds gives 0.5 * 31 = 15.5 and lands in
        // bin 15; one at the very end lands in bin 31. NaN was replaced above because it cannot be
        // cast.
        const auto bin = std::min(static_cast<std::size_t>(position * static_cast<double>(count - 1)), count - 1);
        bins[bin] += weight(event);
    }

    const double busiest = *std::max_element(bins.begin(), bins.end());
    std::vector<float> peaks(count, 0.0f);
    if (busiest > 0)
        for (std::size_t i = 0; i < count; ++i) peaks[i] = static_cast<float>(std::min(bins[i] / busiest, 1.0));
    return peaks;
}

} // namespace cadenzio::MIDIPreview
