// A jump to a playlist item that waits for the short fade-out before it: `load`
// makes the item current and keeps the transport state, `cue` makes it current
// and plays it from its start.
#pragma once

#include <cstdint>

namespace cadenzio {

struct PendingJump {
    enum class Kind { load, cue };
    Kind kind = Kind::load;
    std::int64_t index = 0;
    bool operator==(const PendingJump&) const = default;
};

} // namespace cadenzio
