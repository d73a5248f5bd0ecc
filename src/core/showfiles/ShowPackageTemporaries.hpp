// The hidden files that saving a packed file writes beside its target: the new
// file being packed, ".<target name>.<UUID>.tmp", and a packed file waiting to be
// renamed over its target, ".<target name>.<UUID>.saving" (packed in turn under
// "..<target name>.<UUID>.saving.<UUID>.tmp"); and the file that restoring an
// entry of a folder writes beside that folder before renaming it into place,
// ".<folder name>.restoring-<UUID>". A process cut short leaves them behind;
// their exact names tell them apart from anything else in the folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace cadenzio {

struct ShowPackageTemporaries {
    /// A fresh name for packing the target.
    static std::filesystem::path packing(const std::filesystem::path& target);
    /// A fresh name for a packed file that is to be renamed over the target.
    static std::filesystem::path saving(const std::filesystem::path& target);
    /// A fresh name beside the folder for a file restored into it.
    static std::filesystem::path restoring(const std::filesystem::path& folder);

    /// Whether the name is one of these for a target whose name ends in `extension`
    /// (".cadenzioorvo" beside playlist files, ".cadenzio" beside working folders).
    static bool isTemporaryName(std::string_view name, std::string_view extension);

    /// Removes the temporary file of an operation that has ended. One that cannot be
    /// removed now (its drive was removed, say) is left behind: `removeStale` removes it
    /// when it finds it, however new it is. Failures are ignored.
    static void remove(const std::filesystem::path& temporary);
    /// Removes the regular files of the folder that bear such a name and were last changed
    /// before this process started, or that this process left behind: left by a save or a
    /// restore that was cut short, never one under way. Failures are ignored.
    static void removeStale(const std::filesystem::path& folder, std::string_view extension);
};

} // namespace cadenzio
