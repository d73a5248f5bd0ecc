/*
 * Derives the memory share, makes coarser copies, and converts the measurements to JSON and to a
 * hash. encode and decode use the same keys, and the hash takes in the same fields that the
 * defaulted equality compares, so a new field has to be added to each of them by hand.
 */
#include "core/transport/PerformanceStats.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"

#include <cmath>

namespace cadenzio {
namespace {

constexpr std::int64_t kMemoryStep = 10 * 1024 * 1024;

// 0.347 becomes 0.35.
double roundedToHundredths(double value) { return std::round(value * 100) / 100; }

// Integer division drops the remainder, so 25 MiB becomes 20 MiB.
std::int64_t roundedDownToMemoryStep(std::int64_t bytes) { return bytes / kMemoryStep * kMemoryStep; }

} // namespace

double PerformanceStats::memoryFraction() const {
    if (physicalMemoryBytes < 1) return 0;
    // Both figures are converted first, since an integer division would give 0 for a share below
    // 1.
    return static_cast<double>(memoryBytes) / static_cast<double>(physicalMemoryBytes);
}

// Starts from a full copy, so the fields not named here, such as the dropout count and the sample
// rate, keep their exact values. Small changes within a step leave the coarse fields equal.
PerformanceStats PerformanceStats::rounded() const {
    PerformanceStats copy = *this;
    copy.audioLoad = roundedToHundredths(audioLoad);
    copy.audioPeak = roundedToHundredths(audioPeak);
    copy.cpuLoad = roundedToHundredths(cpuLoad);
    copy.memoryBytes = roundedDownToMemoryStep(memoryBytes);
    copy.songMemoryBytes = roundedDownToMemoryStep(songMemoryBytes);
    // Rounds to the nearest second, so the copy's dropout can lie up to half a second after the
    // measured one.
    if (lastDropoutAt) copy.lastDropoutAt = Date::fromUnixSeconds(std::round(lastDropoutAt->unixSeconds()));
    return copy;
}

JsonValue JsonCodec<PerformanceStats>::encode(const PerformanceStats& stats) {
    return JsonObjectWriter()
        .put("audioLoad", stats.audioLoad)
        .put("audioPeak", stats.audioPeak)
        .put("cpuLoad", stats.cpuLoad)
        .put("memoryBytes", stats.memoryBytes)
        .put("physicalMemoryBytes", stats.physicalMemoryBytes)
        .put("songMemoryBytes", stats.songMemoryBytes)
        .put("dropoutCount", stats.dropoutCount)
        .put("lastDropoutAt", stats.lastDropoutAt)
        .put("bufferFrames", stats.bufferFrames)
        .put("sampleRate", stats.sampleRate)
        .put("isAudioRunning", stats.isAudioRunning)
        .put("spareTracksEstimate", stats.spareTracksEstimate)
        .take();
}

// The last dropout and the spare-track estimate are read as optional, matching their optional
// members; the other keys are read as required.
PerformanceStats JsonCodec<PerformanceStats>::decode(const JsonReader& reader) {
    PerformanceStats stats;
    stats.audioLoad = reader.required<double>("audioLoad");
    stats.audioPeak = reader.required<double>("audioPeak");
    stats.cpuLoad = reader.required<double>("cpuLoad");
    stats.memoryBytes = reader.required<std::int64_t>("memoryBytes");
    stats.physicalMemoryBytes = reader.required<std::int64_t>("physicalMemoryBytes");
    stats.songMemoryBytes = reader.required<std::int64_t>("songMemoryBytes");
    stats.dropoutCount = reader.required<std::int64_t>("dropoutCount");
    stats.lastDropoutAt = reader.optional<Date>("lastDropoutAt");
    stats.bufferFrames = reader.required<std::int64_t>("bufferFrames");
    stats.sampleRate = reader.required<double>("sampleRate");
    stats.isAudioRunning = reader.required<bool>("isAudioRunning");
    stats.spareTracksEstimate = reader.optional<std::int64_t>("spareTracksEstimate");
    return stats;
}

} // namespace cadenzio

// The dropout date enters as its stored seconds, wrapped in an optional so that a missing date
// remains a value of its own.
std::size_t std::hash<cadenzio::PerformanceStats>::operator()(const cadenzio::PerformanceStats& stats) const noexcept {
    const std::optional<double> lastDropoutSeconds =
        stats.lastDropoutAt ? std::optional(stats.lastDropoutAt->secondsSinceReferenceDate) : std::nullopt;
    return cadenzio::hashValues(stats.audioLoad, stats.audioPeak, stats.cpuLoad, stats.memoryBytes,
                                stats.physicalMemoryBytes, stats.songMemoryBytes, stats.dropoutCount,
                                lastDropoutSeconds, stats.bufferFrames, stats.sampleRate, stats.isAudioRunning,
                                stats.spareTracksEstimate);
}
