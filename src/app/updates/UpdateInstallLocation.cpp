/*
 * Derives the install root by going two folders up from the resolved tree:
 * /opt/app/versions/0.47.0 gives /opt/app.
 */
#include "app/updates/UpdateInstallLocation.hpp"

#include <system_error>

namespace cadenzio {

UpdateInstallLocation UpdateInstallLocation::ofRunningExecutable() {
    std::error_code ignored;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ignored);
    return ofTree(executable.parent_path(), executable.filename().string());
}

UpdateInstallLocation UpdateInstallLocation::ofTree(const std::filesystem::path& installedTree,
                                                    std::string executableName) {
    std::error_code ignored;
    std::filesystem::path tree = std::filesystem::weakly_canonical(installedTree, ignored);
    // Resolving returns an empty path on error; the tree as given is then used, so that the root
    // still has something to be derived from.
    if (tree.empty()) tree = installedTree;
    return UpdateInstallLocation{tree.parent_path().parent_path(), tree, std::move(executableName)};
}

} // namespace cadenzio
