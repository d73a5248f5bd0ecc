// The minutes-and-seconds text of the setlist's tiles and pause editor: the
// seconds cut to whole seconds, minutes not folded into hours ("62:05").
#pragma once

#include <string>

namespace cadenzio {

/// "%d:%02d" of the whole seconds (rounded toward zero); a value that is not a
/// number, or is negative, reads 0:00, and a huge one is held at the int range.
std::string formatDuration(double seconds);

} // namespace cadenzio
