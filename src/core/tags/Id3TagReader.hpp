// Reads ID3v2 tags (versions 2.2, 2.3 and 2.4, with unsynchronisation, extended
// headers and per-frame flags) and the ID3v1/1.1 tag at the end of a file.
#pragma once

#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagBytes.hpp"

#include <string_view>

namespace cadenzio {

class TagFile;

struct Id3TagReader {
    /// A whole ID3v2 tag, from its "ID3" header on.
    static void id3v2(TagByteView tag, AudioTagReader::Collector& collector);
    /// One frame's identifier and data, after the frame flags have been applied.
    static void id3Frame(std::string_view id, TagByteView data, AudioTagReader::Collector& collector);
    /// The 128-byte ID3v1 tag at the end of the file, if there is one.
    static void id3v1(const TagFile& file, AudioTagReader::Collector& collector);
};

} // namespace cadenzio
