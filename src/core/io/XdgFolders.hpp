// The user's folders as the XDG base-directory rules place them.
#pragma once

#include <filesystem>

namespace cadenzio::XdgFolders {

/// $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path configHome();
/// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path dataHome();
/// $XDG_STATE_HOME, else ~/.local/state.
std::filesystem::path stateHome();

} // namespace cadenzio::XdgFolders
