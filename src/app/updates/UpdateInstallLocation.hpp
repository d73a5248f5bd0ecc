// Where the application is installed, and how a new version takes its place:
//
//   <root>/current -> versions/0.47.0   the tree that starts: a relative symbolic link
//                                        that launchers and the desktop entry go through
//   <root>/versions/0.47.0/             one tree per installed version; the executable
//                                        lives at its top
//   <root>/versions/.update-XXXXXX/     one install attempt: the downloaded archive and
//                                        the tree being unpacked (owner-only)
//
// An install unpacks into its attempt folder, renames the finished tree to
// versions/<version> and then replaces "current" by renaming a new link over it, a
// single atomic step: until then the old tree starts, after it the new one does.
// The running tree stays in place until the next install; older ones are removed.
#pragma once

#include <filesystem>
#include <string>

namespace cadenzio {

struct UpdateInstallLocation {
    /// The folder that holds "current" and "versions".
    std::filesystem::path root;
    /// The running version's tree: the folder the executable lives in.
    std::filesystem::path installedTree;
    /// The executable's file name; a new tree must carry it.
    std::string executableName;

    /// The location of the running executable.
    static UpdateInstallLocation ofRunningExecutable();
    /// The location of the tree (tests install into a folder of their own).
    static UpdateInstallLocation ofTree(const std::filesystem::path& installedTree, std::string executableName);

    std::filesystem::path versionsFolder() const { return root / "versions"; }
    std::filesystem::path currentLink() const { return root / "current"; }

    friend bool operator==(const UpdateInstallLocation&, const UpdateInstallLocation&) = default;
};

} // namespace cadenzio
