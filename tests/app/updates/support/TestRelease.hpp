// Releases for the update tests: a version's archive signed with the test's key
// and the feed entry that offers it, and the feed document of several entries.
#pragma once

#include "app/updates/UpdateItem.hpp"
#include "app/updates/support/TestArchive.hpp"
#include "app/updates/support/TestSigningKey.hpp"

#include <string>
#include <vector>

namespace cadenzio::testing {

struct TestRelease {
    std::string archive;
    UpdateItem item;

    /// The runnable tree of the version (see versionTree), signed with the key,
    /// offered at the address.
    static TestRelease of(const std::string& version, const TestSigningKey& key, const std::string& url);
    /// Any entries, signed with the key.
    static TestRelease withEntries(const std::string& version, const std::vector<TestArchiveEntry>& entries,
                                   const TestSigningKey& key, const std::string& url);
};

/// The feed document offering the items (display version and notes as given).
std::string feedDocument(const std::vector<UpdateItem>& items);

} // namespace cadenzio::testing
