// The text of a crossfade length as the lanes show it: seconds rounded to the
// nearest hundredth (halves away from zero) in the shortest form ("%g s": 2 s,
// 2.5 s, 0.13 s), with a decimal comma while the interface is Czech.
#pragma once

#include <string>

namespace cadenzio {

std::string crossfadeLengthText(double seconds);

} // namespace cadenzio
