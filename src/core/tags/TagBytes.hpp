// Byte lists read from an audio file's headers and the fixed-width numbers the
// tag formats write into them. Callers check bounds before reading a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace cadenzio {

using TagBytes = std::vector<std::uint8_t>;
using TagByteView = std::span<const std::uint8_t>;

inline std::uint32_t be16(TagByteView bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 8 | std::uint32_t{bytes[at + 1]};
}

inline std::uint32_t be24(TagByteView bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 16 | be16(bytes, at + 1);
}

inline std::uint32_t be32(TagByteView bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | be24(bytes, at + 1);
}

inline std::uint64_t be64(TagByteView bytes, std::size_t at) {
    return std::uint64_t{be32(bytes, at)} << 32 | be32(bytes, at + 4);
}

inline std::uint32_t le32(TagByteView bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
           std::uint32_t{bytes[at + 3]} << 24;
}

/// The 28-bit size of ID3: the low seven bits of four bytes, most significant first.
inline std::uint32_t syncsafe(TagByteView bytes, std::size_t at) {
    return std::uint32_t{bytes[at] & 0x7Fu} << 21 | std::uint32_t{bytes[at + 1] & 0x7Fu} << 14 |
           std::uint32_t{bytes[at + 2] & 0x7Fu} << 7 | std::uint32_t{bytes[at + 3] & 0x7Fu};
}

/// True when the bytes from `at` on spell `text`.
inline bool bytesAre(TagByteView bytes, std::size_t at, std::string_view text) {
    if (at > bytes.size() || bytes.size() - at < text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (bytes[at + i] != static_cast<std::uint8_t>(text[i])) return false;
    }
    return true;
}

/// The largest block the reader reads in one piece: 16 MiB.
inline constexpr std::uint64_t maxTagBlockBytes = 16 * 1024 * 1024;

/// The most fields (frames, comments, chunks, items) of one file's tags that are
/// read; real files carry a few dozen.
inline constexpr std::uint64_t maxTagFields = 1024;

} // namespace cadenzio
