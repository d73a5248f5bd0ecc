// The hidden folders made beside a working folder or the untitled one,
// ".<folder name>.<purpose>-<UUID>": a playlist file unpacked afresh, an old
// folder playlist copied in, a folder moved aside while another takes its place,
// and the sound of a video written out while the video is added. Each is held
// while it is in use, so that one nobody holds is known to be left by a process
// cut short, and goes when the application starts.
#pragma once

#include "core/io/FolderHandle.hpp"

#include <filesystem>

namespace cadenzio {

struct OrvoSideFolders {
    enum class Purpose { unpacking, opening, old, sound };

    /// A side folder just made, and the handle that holds it.
    struct Made {
        std::filesystem::path path;
        FolderHandle held;
    };

    /// Makes a side folder of the purpose beside `folder`, under a fresh name, and
    /// holds it. Throws FileError.
    static Made make(const std::filesystem::path& folder, Purpose purpose);
    /// Holds `folder` and moves it to a fresh name beside itself; the handle holds
    /// it there. Throws FileError; the folder stays where it was then.
    static Made moveAside(const std::filesystem::path& folder);
    /// Removes the side folders in `parent` that nobody holds. Failures are ignored.
    static void removeLeftovers(const std::filesystem::path& parent);
};

} // namespace cadenzio
