// Reads Vorbis comment blocks, as FLAC files and Ogg Vorbis and Opus streams
// carry them, after finding them in the FLAC metadata blocks or the Ogg pages.
#pragma once

#include "core/tags/AudioTagReader.hpp"
#include "core/tags/TagBytes.hpp"

#include <cstdint>

namespace cadenzio {

class TagFile;

struct VorbisCommentTagReader {
    /// A comment block: vendor string, then "NAME=value" comments (little-endian lengths).
    static void vorbisComment(TagByteView block, AudioTagReader::Collector& collector);
    /// The metadata blocks after the "fLaC" marker at `offset`.
    static void flac(const TagFile& file, AudioTagReader::Collector& collector, std::uint64_t offset);
    /// The comment header of the first logical stream of an Ogg file.
    static void ogg(const TagFile& file, AudioTagReader::Collector& collector);
};

} // namespace cadenzio
