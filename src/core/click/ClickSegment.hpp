// One stretch of a song with one tempo and metre, from `start` to the next
// segment's start (the last one to the song's end); its tempo may glide to a
// target reached at the next segment's start.
#pragma once

#include "core/model/ClickSettings.hpp"

#include <optional>

namespace cadenzio {

struct ClickSegment {
    double start = 0;
    ClickSettings settings;
    /// The tempo reached at the next segment's start; absent for a constant tempo.
    std::optional<double> rampToBPM;

    bool operator==(const ClickSegment&) const = default;
};

} // namespace cadenzio
