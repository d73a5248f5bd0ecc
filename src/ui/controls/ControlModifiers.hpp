// The modifier keys a control reads while the user works it: Alt (the other
// platform's Option) jumps a fader to 0 dB, Shift makes it move finely.
#pragma once

namespace cadenzio {

struct ControlModifiers {
    bool alt = false;
    bool shift = false;

    friend constexpr bool operator==(const ControlModifiers&, const ControlModifiers&) = default;
};

} // namespace cadenzio
