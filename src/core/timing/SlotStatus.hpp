// Whether a set still fits its time slot: the time left in the slot after the
// rest of the playlist, the moment the slot ends and the latest start.
#pragma once

#include "core/foundation/Date.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio {

struct SlotStatus {
    enum class Level : std::uint8_t {
        comfortable, ///< a minute or more to spare
        tight,       ///< within a minute either way
        over,        ///< a minute or more too long
    };

    /// Seconds left in the slot after the rest of the playlist; negative when it overruns.
    double slackSeconds = 0;
    /// When the slot ends, once that is known.
    std::optional<Date> deadline;
    /// The latest start that still ends in time: only for a slot ending at a time
    /// of day whose set has not started.
    std::optional<Date> latestStart;

    /// From the slack: 60 s or more comfortable, -60 s or less (or not a number) over.
    Level level() const;

    bool operator==(const SlotStatus&) const = default;
};

} // namespace cadenzio
