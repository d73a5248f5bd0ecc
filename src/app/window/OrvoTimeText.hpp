// The short clock text of a song's length in its lane caption: whole minutes and
// seconds, "%d:%02d", minutes not capped (an hour reads 60:00).
#pragma once

#include <string>

namespace cadenzio {

/// The seconds rounded down and written "m:ss"; a negative, non-finite or huge
/// length reads 0:00.
std::string orvoTimeText(double seconds);

} // namespace cadenzio
