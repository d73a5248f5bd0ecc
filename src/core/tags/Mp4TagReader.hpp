// Reads the item list of an MP4 (M4A) file: moov / udta / meta / ilst, each item
// with its "data" atom, and the free-form "----" items with their "name" atom.
#pragma once

#include "core/tags/AudioTagReader.hpp"

namespace cadenzio {

class TagFile;

struct Mp4TagReader {
    static void mp4(const TagFile& file, AudioTagReader::Collector& collector);
};

} // namespace cadenzio
