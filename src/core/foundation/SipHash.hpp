// SipHash-2-4, a hash of short inputs under a 128-bit key. Without the key nobody
// can choose inputs that share a hash value, so hash tables keyed by values from
// files or peers hash them under the process's own key, which is random.
#pragma once

#include <cstdint>
#include <span>

namespace cadenzio {

struct SipHashKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;

    /// The key of this process, drawn from the system's random source on first use.
    static const SipHashKey& ofThisProcess();
};

std::uint64_t sipHash24(const SipHashKey& key, std::span<const std::uint8_t> bytes);

} // namespace cadenzio
