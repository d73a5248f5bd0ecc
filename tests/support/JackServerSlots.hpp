// The server table that every JACK server of this user enters itself in when it
// starts ("/dev/shm/jack-shm-registry"), with room for eight names. A server
// that is killed without its clean-up keeps its row, and libjack takes a row
// back only when a server of the same name starts again; the tests name their
// servers after their process, so such rows would pile up until no server can
// start on the machine. The test rig frees the rows of its own servers whose
// process has ended before it starts one.
#pragma once

#include <string_view>

namespace cadenzio::testing {

/// Frees the rows of servers whose name begins with `prefix` and whose process no
/// longer runs, under the table's own lock. Returns how many were freed; a
/// missing or unfamiliar table frees nothing.
int freeStaleJackServerSlots(std::string_view prefix = "cadenzio-");

} // namespace cadenzio::testing
