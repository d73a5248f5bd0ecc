/*
 * Computes SipHash-2-4 and holds the one key the process hashes with. The key is mixed into four
 * state words, the input is compressed eight bytes at a time, and four closing rounds produce the
 * result. Key and input bytes are read as little-endian words, whatever the machine's byte order.
 */
#include "core/foundation/SipHash.hpp"

#include "core/foundation/RandomBytes.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace cadenzio {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void compress(std::uint64_t word) {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
};

/// Up to eight bytes as a little-endian word.
std::uint64_t littleEndian(const std::uint8_t* bytes, std::size_t count) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

} // namespace

const SipHashKey& SipHashKey::ofThisProcess() {
    // Initialized once even when threads race here; if the random source throws, the next call
    // tries again.
    static const SipHashKey key = [] {
        std::array<std::uint8_t, 16> bytes;
        fillWithRandomBytes(bytes);
        return SipHashKey{littleEndian(bytes.data(), 8), littleEndian(bytes.data() + 8, 8)};
    }();
    return key;
}

std::uint64_t sipHash24(const SipHashKey& key, std::span<const std::uint8_t> bytes) {
    State state{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull, key.k0 ^ 0x6c7967656e657261ull,
                key.k1 ^ 0x7465646279746573ull};
    // Rounds down to a multiple of eight: 19 bytes give 16 and leave three for the last word.
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t at = 0; at < whole; at += 8) state.compress(littleEndian(bytes.data() + at, 8));
    // At most seven bytes remain, so the top byte is free for the length modulo 256. This word is
    // compressed even when nothing remains, which keeps inputs apart that differ only in trailing
    // zero bytes.
    state.compress(littleEndian(bytes.data() + whole, bytes.size() - whole) | std::uint64_t{bytes.size()} << 56);
    state.v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

} // namespace cadenzio
