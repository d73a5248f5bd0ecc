// The names of the entries of a show folder, shared by everything that reads or
// writes one (the folder reader and writer, the media import, the duplicate finder).
#pragma once

#include <string_view>

namespace cadenzio {

struct ShowBundlePaths {
    ShowBundlePaths() = delete;

    /// The show's manifest, network settings included.
    static constexpr std::string_view manifest = "manifest.json";
    /// The network settings alone; they win over the copy inside the manifest.
    static constexpr std::string_view network = "network.json";
    /// The show-level output groups, in display order.
    static constexpr std::string_view groups = "groups.json";
    /// One "<song id>.json" per song.
    static constexpr std::string_view songsDirectory = "songs";
    /// One "<playlist id>.json" per playlist.
    static constexpr std::string_view playlistsDirectory = "playlists";
    /// The media files; every media path of a document is relative to it.
    static constexpr std::string_view mediaDirectory = "media";
    static constexpr std::string_view automationDirectory = "automation";
};

} // namespace cadenzio
