/*
 * Checks sipHash24 against known results for one fixed key and messages of five lengths.
 */
#include "core/foundation/SipHash.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace cadenzio {
namespace {

TEST(SipHash, GivesTheReferenceValues) {
    // The reference key 00 01 … 0f over the messages 00 01 … of each length.
    const SipHashKey key{0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull};
    // The lengths surround the 8-byte words that SipHash reads: none, a partial word, one full
    // word, one with 7 bytes left over, and two.
    const std::pair<std::size_t, std::uint64_t> cases[] = {
        {0, 0x726fdb47dd0e0e31ull},  {1, 0x74f839c593dc67fdull},  {8, 0x93f5f5799a932462ull},
        {15, 0xa129ca6149be45e5ull}, {16, 0x3f2acc7f57c29bdbull},
    };
    for (const auto& [length, expected] : cases) {
        std::vector<std::uint8_t> message(length);
        std::iota(message.begin(), message.end(), std::uint8_t{0});
        EXPECT_EQ(sipHash24(key, message), expected) << length;
    }
}

} // namespace
} // namespace cadenzio
