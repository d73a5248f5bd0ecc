// Reads the tags of chunked containers: RIFF and RF64 WAVE files (a LIST INFO chunk
// or an embedded ID3 chunk) and AIFF/AIFC files (text chunks or an embedded ID3 chunk).
#pragma once

#include "core/tags/AudioTagReader.hpp"

namespace cadenzio {

class TagFile;

struct ChunkTagReader {
    static void riff(const TagFile& file, AudioTagReader::Collector& collector);
    static void aiff(const TagFile& file, AudioTagReader::Collector& collector);
};

} // namespace cadenzio
