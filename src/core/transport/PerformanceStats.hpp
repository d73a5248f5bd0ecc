// Measurements of the computer that plays a show: audio and processor load,
// memory, dropouts and the spare-track estimate. Travels inside the transport
// snapshot so that a remote computer shows the values of the playing one.
#pragma once

#include "core/foundation/Date.hpp"
#include "core/json/JsonFwd.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace cadenzio {

struct PerformanceStats {
    /// Fraction of one buffer's time that rendering the buffer takes (1: the sound drops out).
    double audioLoad = 0;
    /// The highest audio load of the last 10 seconds.
    double audioPeak = 0;
    /// Processor use of the whole application as a fraction.
    double cpuLoad = 0;
    std::int64_t memoryBytes = 0;
    /// Physical memory of the computer; 0 or less when the figure is missing.
    std::int64_t physicalMemoryBytes = 0;
    /// Memory held by the songs loaded for playback (the current and the next one).
    std::int64_t songMemoryBytes = 0;
    std::int64_t dropoutCount = 0;
    std::optional<Date> lastDropoutAt;
    std::int64_t bufferFrames = 0;
    double sampleRate = 0;
    /// False while the output does not run; the audio load is then not measured.
    bool isAudioRunning = false;
    /// How many more tracks the current song could hold.
    std::optional<std::int64_t> spareTracksEstimate;

    /// Share of the physical memory the application uses; 0 when that figure is missing.
    double memoryFraction() const;
    /// A copy with coarser values for display and broadcast: loads to two decimals,
    /// memory down to whole 10 MiB, the last dropout to a whole Unix second.
    PerformanceStats rounded() const;

    friend bool operator==(const PerformanceStats&, const PerformanceStats&) = default;
};

template <>
struct JsonCodec<PerformanceStats> {
    static JsonValue encode(const PerformanceStats& stats);
    static PerformanceStats decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::PerformanceStats> {
    std::size_t operator()(const cadenzio::PerformanceStats& stats) const noexcept;
};
