/*
 * Derives the header's clock texts and the previous button's state from one set of inputs, keeping
 * nothing between calls. `of` first turns the sample position into song time, then picks what each
 * line shows, and the format functions cut or round only when the text is made. `songSeconds`
 * keeps the unclamped time, while the song clock's first line uses one held within the song.
 */
#include "ui/lanes/ZeloTransportClocks.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/localization/Localization.hpp"
#include "core/text/Format.hpp"
#include "core/timing/PlaylistTiming.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cadenzio {

namespace {

/// The integer part of a time; 0 for one that is not finite or does not fit in 64 bits.
std::int64_t wholePart(double seconds) { return checkedInt64(seconds).value_or(0); }

} // namespace

ZeloTransportClocks ZeloTransportClocks::of(const ZeloTransportHeaderInputs& inputs) {
    ZeloTransportClocks clocks;
    const TransportSnapshot& snapshot = inputs.snapshot;
    const double rate = snapshot.sampleRate > 1 ? snapshot.sampleRate : 1;
    // At 48000 samples per second, position 480000 with a region start of 2 s gives 8 s.
    const double elapsed = static_cast<double>(snapshot.samplePosition) / rate - inputs.playRegionStartSeconds;
    clocks.songSeconds = elapsed;

    const double duration = inputs.songDuration;
    const bool remainingShown = inputs.playlistRemaining.has_value();
    const auto songFormat = remainingShown ? orvoTime : formatTime;

    double shown = 0;
    // Without a positive duration the first line stays at zero in both directions. With 200 s and
    // 50 s elapsed it shows 50 counting up and 150 counting down.
    if (duration > 0) {
        const double clamped = std::min(atLeast(elapsed, 0), duration);
        shown = inputs.clockMode == ZeloTransportClockMode::countUp ? clamped : duration - clamped;
    }
    clocks.primaryTimeLabel = songFormat(shown);

    // A count-in takes the second line ahead of every other form.
    if (snapshot.countInRemainingSeconds > countInVisibleAbove) {
        clocks.isCountingIn = true;
        clocks.secondaryTimeLabel = L("Count-in %@", format("%.1f", {snapshot.countInRemainingSeconds}));
    } else if (remainingShown) {
        clocks.secondaryTimeLabel = orvoTime(duration);
    } else if (inputs.clockMode == ZeloTransportClockMode::countDown) {
        clocks.secondaryTimeLabel = L("total %@", formatTime(duration));
    } else {
        clocks.secondaryTimeLabel = "/ " + formatTime(duration);
    }

    if (remainingShown) {
        const double remaining = *inputs.playlistRemaining;
        // The total is never less than what remains, so the elapsed time cannot turn negative: 500
        // s left of a stated 480 s gives a total of 500 and 0 elapsed.
        const double total = std::max(remaining, inputs.playlistTotalDuration);
        const double big =
            inputs.playlistClockMode == ZeloTransportClockMode::countDown ? remaining : total - remaining;
        clocks.playlistClock = PlaylistClock{orvoTime(big), orvoTime(total)};
    }

    // The elapsed time is capped at the duration before the comparison, so a song no longer than
    // 0.05 s does not enable the button by itself.
    clocks.previousEnabled = inputs.canGoPreviousSong ||
                             (duration > 0 && elapsed >= 0 && std::min(elapsed, duration) > previousEnabledAfter);
    return clocks;
}

std::string ZeloTransportClocks::formatTime(double seconds) {
    // Replaced before the split, because the fraction of an infinite time would not be a number.
    if (!std::isfinite(seconds)) seconds = 0;
    const std::int64_t whole = wholePart(seconds);
    const std::int64_t hundredths = wholePart((seconds - std::floor(seconds)) * 100);
    return format("%d:%02d.%02d", {whole / 60, whole % 60, hundredths});
}

std::string ZeloTransportClocks::orvoTime(double seconds) {
    // Cutting to tenths once keeps all fields consistent: 125.47 s becomes 1254 tenths, then 2
    // minutes, 5 seconds and 4 tenths. Minutes run past 59, so an hour reads "60:00.0".
    const std::int64_t tenths = wholePart(std::floor(atLeast(seconds, 0) * 10));
    return format("%02d:%02d.%d", {tenths / 600, tenths / 10 % 60, tenths % 10});
}

std::string ZeloTransportClocks::formatPlaylistDuration(double seconds) { return PlaylistTiming::format(seconds); }

} // namespace cadenzio
