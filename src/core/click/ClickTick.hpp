// One click of a click track: its time, whether it is the accent of a bar, a
// beat or a subdivision, and the bar and beat it belongs to.
#pragma once

#include <cstdint>

namespace cadenzio {

struct ClickTick {
    enum class Kind : std::uint8_t {
        accent,      ///< beat 1 of a bar
        beat,        ///< every other beat
        subdivision, ///< a tick between beats
    };

    double seconds = 0;
    Kind kind = Kind::beat;
    /// 1 for the bar from the first beat; 0 and below in the lead-in.
    std::int64_t bar = 1;
    /// 1 ... beatsPerBar; a subdivision carries the beat it follows.
    std::int64_t beat = 1;

    bool operator==(const ClickTick&) const = default;
};

} // namespace cadenzio
