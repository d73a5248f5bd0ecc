// One attempt to install a release into an install location (see
// UpdateInstallLocation): it holds the location's install lock, removes what
// attempts that were killed left behind, and keeps the downloaded archive and the
// tree being unpacked in a work folder of its own, removed when the attempt ends.
// Nothing is unpacked before the archive's length and signature are verified, and
// nothing that starts changes before the last step, the switch of "current".
//
// Not bound to a thread; one thread at a time.
#pragma once

#include "app/updates/UpdateInstallLocation.hpp"
#include "app/updates/UpdateItem.hpp"

#include <filesystem>
#include <stop_token>
#include <string>

namespace cadenzio {

class UpdatePublicKey;

class UpdateInstallation {
public:
    /// Throws UpdateError: `notNewer` when the item is not newer than the installed
    /// version, `installFailed` when the location is not laid out for updates, is
    /// being updated by another process or cannot be written.
    UpdateInstallation(UpdateInstallLocation location, UpdateItem item, const std::string& installedVersion);
    /// Removes the work folder and releases the lock.
    ~UpdateInstallation();
    UpdateInstallation(const UpdateInstallation&) = delete;
    UpdateInstallation& operator=(const UpdateInstallation&) = delete;

    const UpdateItem& item() const { return item_; }
    /// Where the downloaded archive goes (the file does not exist yet).
    std::filesystem::path archivePath() const { return workFolder_ / "archive.tar.xz"; }

    /// Checks the archive's length against the feed's, then its signature. Throws
    /// UpdateError (`lengthMismatch`, `signatureMismatch`, `installFailed`).
    void verify(const UpdatePublicKey& key);

    /// Unpacks the verified archive, checks that the new tree carries the
    /// executable, and switches "current" to it. Returns the new executable's path.
    /// Throws UpdateError (`installFailed`); the old tree still starts then.
    std::filesystem::path install(std::stop_token stop = {});

private:
    void removeLeftovers() const;
    std::filesystem::path switchTo(const std::filesystem::path& tree) const;
    void removeOlderTrees(const std::filesystem::path& newTree) const;

    UpdateInstallLocation location_;
    UpdateItem item_;
    int lockDescriptor_ = -1;
    std::filesystem::path workFolder_;
    /// The verified archive, open from the check to the unpacking.
    int archiveDescriptor_ = -1;
};

} // namespace cadenzio
