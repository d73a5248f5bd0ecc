// Where the transport stands at one moment, as the playback engine publishes it
// to the window and to remote devices. A default-made snapshot is the starting
// one: stopped at 0, unity master volume at 48 kHz, click on, nothing else set.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/product/CadenzioConstants.hpp"
#include "core/transport/PerformanceStats.hpp"
#include "core/transport/TransportState.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace cadenzio {

struct TransportSnapshot {
    TransportState state = TransportState::stopped;
    /// Position in the current song, in frames at `sampleRate` from the start of its timeline.
    std::int64_t samplePosition = 0;
    /// Index of the current item in the active playlist.
    std::int64_t playlistIndex = 0;
    std::optional<Uuid> currentSongID;
    /// Master volume factor; 1 is unity.
    double masterVolume = 1.0;
    double sampleRate = CadenzioConstants::defaultSampleRate;
    std::optional<Uuid> activePlaylistID;
    /// Playlist index chosen to play next.
    std::optional<std::int64_t> nextSongIndex;
    bool isFadingOut = false;
    bool isClickEnabled = true;
    /// Seconds left of a running count-in; 0 when there is none.
    double countInRemainingSeconds = 0;
    std::optional<PerformanceStats> performance;
    /// The playlist item after which playback stops.
    std::optional<Uuid> stopAfterItemID;

    friend bool operator==(const TransportSnapshot&, const TransportSnapshot&) = default;
};

/// Written in full (absent optionals left out); read leniently: state, position,
/// index, master volume and sample rate are required, the rest have defaults.
template <>
struct JsonCodec<TransportSnapshot> {
    static JsonValue encode(const TransportSnapshot& snapshot);
    static TransportSnapshot decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::TransportSnapshot> {
    std::size_t operator()(const cadenzio::TransportSnapshot& snapshot) const noexcept;
};
