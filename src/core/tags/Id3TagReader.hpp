// Reads ID3v2 tags (versions 2.2, 2.3 and 2.4, with unsynchronisation, extended
// headers and per-frame flags) and the ID3v1/1.1 tag at the end of a file. Only
// the frames that can give a tag are read: the frame walk steps over pictures and
// other large frames without reading them.
#pragma once

#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagBytes.hpp"

#include <cstdint>
#include <string_view>

namespace cadenzio {

class TagFile;

struct Id3TagReader {
    /// The ID3v2 tag that starts at `offset` of the file, from its "ID3" header on,
    /// within `length` bytes (and the file's end).
    static void id3v2(const TagFile& file, std::uint64_t offset, std::uint64_t length,
                      AudioTagReader::Collector& collector);
    /// One frame's identifier and data, after the frame flags have been applied.
    static void id3Frame(std::string_view id, TagByteView data, AudioTagReader::Collector& collector);
    /// The 128-byte ID3v1 tag at the end of the file, if there is one.
    static void id3v1(const TagFile& file, AudioTagReader::Collector& collector);
};

} // namespace cadenzio
