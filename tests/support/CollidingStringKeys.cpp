#include "support/CollidingStringKeys.hpp"

#include <string_view>

namespace cadenzio::testing {
namespace {

// The 64-bit string hash of libstdc++ mixes each 8-byte block of the key into an
// image and folds it in as state = (state ^ image) * odd. These two blocks have
// images that differ only in the top bit; a difference in the top bit passes the
// multiplication unchanged, and a second one cancels it. So all keys of the same
// number of blocks that hold the second block an even number of times end in one
// state, and hash alike.
constexpr std::string_view evenBlock = "9yxdzzyw";
constexpr std::string_view oddBlock{"9y5~\x15`!\x06", 8};

std::size_t blocksFor(std::size_t count) {
    std::size_t blocks = 1;
    while ((std::size_t{1} << (blocks - 1)) < count) ++blocks;
    return blocks;
}

} // namespace

std::vector<std::string> keysOfOneStringHash(std::size_t count) {
    const std::size_t blocks = blocksFor(count);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        // The bits of i choose all blocks but the last; the last makes the count of odd blocks even.
        std::string key;
        bool odd = false;
        for (std::size_t block = 0; block + 1 < blocks; ++block) {
            const bool bit = (i >> block) & 1;
            key += bit ? oddBlock : evenBlock;
            odd ^= bit;
        }
        key += odd ? oddBlock : evenBlock;
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<std::string> ordinaryKeys(std::size_t count) {
    const std::size_t length = blocksFor(count) * evenBlock.size();
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        std::string key = "key" + std::to_string(i) + "-";
        key.resize(length, 'x');
        keys.push_back(std::move(key));
    }
    return keys;
}

} // namespace cadenzio::testing
