// One release offered by the update feed: what is compared, what is shown and
// what is fetched and checked before anything is installed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cadenzio {

struct UpdateItem {
    /// The version number that is compared ("0.48.0"); also the name of its tree.
    std::string version;
    /// The version text shown to the operator; the version number when the feed gives none.
    std::string displayVersion;
    /// The archive's HTTPS address.
    std::string archiveURL;
    /// The archive's exact length in bytes.
    std::uint64_t length = 0;
    /// The Ed25519 signature of the archive's bytes (64 bytes).
    std::vector<std::uint8_t> signature;
    /// Plain text, shown as it stands.
    std::string releaseNotes;

    friend bool operator==(const UpdateItem&, const UpdateItem&) = default;
};

} // namespace cadenzio
