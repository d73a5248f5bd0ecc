/*
 * Lays out an installed version on disk and reads the result back for comparison. The constructor
 * writes one version's tree and the "current" link; the other methods look at the disk anew on
 * each call, so they show what an update has changed since.
 */
#include "app/updates/support/TestInstall.hpp"

#include "support/ChildProcess.hpp"
#include "support/ScratchFolder.hpp"

#include <algorithm>

namespace cadenzio::testing {

TestInstall::TestInstall(const std::filesystem::path& root, const std::string& version)
    : root_(root), version_(version) {
    const std::filesystem::path folder = tree(version);
    writeFile(folder / "run.sh", "#!/bin/sh\necho " + version + "\n");
    std::filesystem::permissions(folder / "run.sh", std::filesystem::perms::owner_all |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::group_exec);
    writeFile(folder / "lib" / "libcadenzio.so.1.0", "library " + version);
    std::filesystem::create_symlink("libcadenzio.so.1.0", folder / "lib" / "libcadenzio.so.1");
    // The target is relative ("versions/0.47.0"), which is also the form that currentTarget()
    // returns.
    std::filesystem::create_symlink(std::filesystem::path("versions") / version, root_ / "current");
}

std::string TestInstall::currentTarget() const { return std::filesystem::read_symlink(root_ / "current").string(); }

std::string TestInstall::runCurrent() const {
    // The output goes beside the root, not into it, so that a run adds nothing to contents().
    const std::filesystem::path output = root_.parent_path() / "run-output.txt";
    ChildProcess run({(root_ / "current" / "run.sh").string()}, output);
    if (run.wait(std::chrono::seconds(10)) != 0) return {};
    return readFile(output);
}

std::map<std::string, std::string> TestInstall::contents() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
        const std::string relative = entry.path().lexically_relative(root_).string();
        // Links are tested first because is_regular_file() follows them. The iterator does not
        // descend into linked folders, so "current" is one entry; plain folders give none.
        if (entry.is_symlink()) {
            entries[relative] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            entries[relative] = readFile(entry.path());
        }
    }
    return entries;
}

std::vector<std::string> TestInstall::versionEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "versions")) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace cadenzio::testing
