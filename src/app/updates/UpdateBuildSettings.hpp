// What the build says about updates: the feed's address and the public key that
// signs the releases (both empty in a build that does not update itself).
#pragma once

#include <string>
#include <string_view>

namespace cadenzio {

struct UpdateBuildSettings {
    std::string feedURL;
    /// Base64 of the 32-byte Ed25519 public key.
    std::string publicKey;

    /// This build's values.
    static UpdateBuildSettings fromBuild();

    /// The key without the blanks and tabs around it.
    static std::string_view trimmedKey(std::string_view key);

    /// The key is not empty once blanks and tabs around it are removed, and the
    /// feed address is not empty (as it stands).
    bool isConfigured() const { return !trimmedKey(publicKey).empty() && !feedURL.empty(); }

    friend bool operator==(const UpdateBuildSettings&, const UpdateBuildSettings&) = default;
};

} // namespace cadenzio
