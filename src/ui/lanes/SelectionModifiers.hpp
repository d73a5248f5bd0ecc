// The modifier keys a click on a lane row reads for the selection: Shift extends
// a range, Command (Ctrl here) adds or removes one entry.
#pragma once

namespace cadenzio {

struct SelectionModifiers {
    bool shift = false;
    bool command = false;

    friend constexpr bool operator==(const SelectionModifiers&, const SelectionModifiers&) = default;
};

} // namespace cadenzio
