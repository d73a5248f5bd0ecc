// What a remote stage countdown needs besides the transport state: when the
// set's time slot started and the two warning thresholds.
#pragma once

#include "core/json/JsonFwd.hpp"

#include <optional>

namespace cadenzio {

struct StageInfo {
    /// How many seconds ago the set's time slot started, when it has one.
    std::optional<double> slotStartedAgoSeconds;
    /// Warning threshold of the song countdown, in seconds.
    double songWarningSeconds = 0;
    /// Warning threshold of the set countdown, in seconds.
    double playlistWarningSeconds = 0;

    friend bool operator==(const StageInfo&, const StageInfo&) = default;
};

/// Both thresholds are required when reading; writing fails on a value that is not finite.
template <>
struct JsonCodec<StageInfo> {
    static JsonValue encode(const StageInfo& info);
    static StageInfo decode(const JsonReader& reader);
};

} // namespace cadenzio
