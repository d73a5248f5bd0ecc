// An installed application laid out for updates in a test's own folder:
// <root>/versions/<version>/ with "run.sh" (prints the version) and a library
// with its versioned link, and <root>/current pointing at it.
#pragma once

#include "app/updates/UpdateInstallLocation.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace cadenzio::testing {

class TestInstall {
public:
    TestInstall(const std::filesystem::path& root, const std::string& version);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path tree(const std::string& version) const { return root_ / "versions" / version; }
    UpdateInstallLocation location() const { return UpdateInstallLocation::ofTree(tree(version_), "run.sh"); }

    /// What "current" points at ("versions/0.47.0").
    std::string currentTarget() const;
    /// Runs current/run.sh and returns what it printed (empty when it did not run).
    std::string runCurrent() const;
    /// Every file and link below the root by relative path: file contents, or "-> target" for links.
    std::map<std::string, std::string> contents() const;
    /// The names in the versions folder, hidden ones included.
    std::vector<std::string> versionEntries() const;

private:
    std::filesystem::path root_;
    std::string version_;
};

} // namespace cadenzio::testing
