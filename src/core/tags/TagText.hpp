// Text decoding for the tag formats: ISO 8859-1, UTF-16 with or without a byte-order
// mark, UTF-8 with an ISO 8859-1 fallback, the NUL-separated strings of ID3 frames,
// ID3 genre references and ID3 unsynchronisation. All results are UTF-8.
#pragma once

#include "core/tags/TagBytes.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadenzio {

struct TagText {
    static std::string latin1(TagByteView bytes);
    /// A byte-order mark decides the byte order and is removed; without one, `bigEndian` does.
    static std::string utf16(TagByteView bytes, bool bigEndian);
    /// UTF-8, or ISO 8859-1 when the bytes are not valid UTF-8.
    static std::string utf8(TagByteView bytes);
    /// Bytes up to the first NUL (all of them without one), as `utf8`.
    static std::string utf8UpToNul(TagByteView bytes);

    /// The strings of an ID3 text in the given encoding (0 ISO 8859-1, 1 UTF-16,
    /// 2 UTF-16BE, 3 UTF-8), split at each terminator.
    static std::vector<std::string> id3Strings(std::uint8_t encoding, TagByteView bytes);

    struct Description {
        std::string text;
        TagByteView rest;
    };
    /// The text up to the first terminator and the bytes after it.
    static Description id3Description(std::uint8_t encoding, TagByteView bytes);

    /// Each text trimmed, empty ones dropped, the rest joined with " / ".
    static std::string joined(const std::vector<std::string>& texts);
    /// Resolves "17", "(17)" and "(17)Rock" style ID3 genres to a name.
    static std::string genreName(std::string_view text);
    /// Drops every 00 byte that directly follows an FF byte.
    static TagBytes removeUnsync(TagByteView bytes);
};

} // namespace cadenzio
