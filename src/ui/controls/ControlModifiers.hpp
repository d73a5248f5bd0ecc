// The modifier keys a control reads while the user works it. Option sends a
// fader to 0 dB, removes an automation point and makes a drag fine; it is Ctrl
// here, since window managers take Alt with the mouse to move windows, or an Alt
// that does reach the application. Shift makes a fader move finely.
#pragma once

namespace cadenzio {

struct ControlModifiers {
    bool option = false;
    bool shift = false;

    friend constexpr bool operator==(const ControlModifiers&, const ControlModifiers&) = default;
};

} // namespace cadenzio
