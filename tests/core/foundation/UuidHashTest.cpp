#include "core/foundation/Uuid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace cadenzio {
namespace {

/// FNV-1a over the identifier's bytes: a plain hash that anyone can compute.
std::uint64_t plainHash(const Uuid& id) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::uint8_t byte : id.bytes()) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

TEST(UuidHash, IdentifiersAimedAtOneBucketSpreadOverTheTable) {
    // A file chooses its identifiers: these all fall into the first bucket of a
    // table of 2,000 under a plain hash. Hashed with a key of the process, which
    // the file cannot know, they spread as random ones do.
    constexpr std::size_t count = 2000;
    std::unordered_set<Uuid> table;
    table.reserve(count);
    const std::size_t buckets = table.bucket_count();
    std::mt19937_64 random(20260101);
    std::vector<Uuid> aimed;
    while (aimed.size() < count) {
        Uuid::Bytes bytes;
        for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
        if (plainHash(Uuid(bytes)) % buckets == 0) aimed.emplace_back(bytes);
    }
    for (const Uuid& id : aimed) table.insert(id);
    ASSERT_EQ(table.size(), count);
    ASSERT_EQ(table.bucket_count(), buckets);
    std::size_t fullest = 0;
    for (std::size_t bucket = 0; bucket < buckets; ++bucket) fullest = std::max(fullest, table.bucket_size(bucket));
    // About one identifier per bucket: more than 16 in one happens to random ones
    // with a chance below one in 10^11.
    EXPECT_LE(fullest, 16u);
}

} // namespace
} // namespace cadenzio
