// Reading back the process's shared playback log, for tests of what the engine
// and its parts write there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cadenzio::testing {

/// The messages (time stamps removed) of the shared playback log that begin with
/// `keyword`, once every line logged so far has been written.
std::vector<std::string> sharedLogLines(std::string_view keyword);

} // namespace cadenzio::testing
