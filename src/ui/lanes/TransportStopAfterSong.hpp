// The stop-after-this-song button of the transport header as its caller
// describes it: armed (highlighted), whether it can be clicked, its tooltip
// (already translated) and what a click does.
#pragma once

#include <functional>
#include <string>

namespace cadenzio {

struct TransportStopAfterSong {
    bool isArmed = false;
    bool isEnabled = false;
    std::string help;
    std::function<void()> action;
};

} // namespace cadenzio
