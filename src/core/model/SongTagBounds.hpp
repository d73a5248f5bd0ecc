// The bounds on the tags a song keeps when it is read from a document or from a
// peer: those that the tag reader puts on the tags of one file. This application
// never stores more; a list written by anything else, however long, gives a
// song that costs what one of its own does to read, keep, copy and save.
#pragma once

#include "core/json/JsonArrayCap.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/SongTag.hpp"
#include "core/tags/AudioTagReader.hpp"

#include <cstddef>
#include <vector>

namespace cadenzio {

struct SongTagBounds {
    SongTagBounds() = delete;

    /// The tags looked at: the first this many of the list. The rest are passed
    /// over unread.
    static constexpr std::size_t maxTags = maxTagFields;
    /// The bytes of the keys and values kept, counted as the tag reader counts
    /// them: a tag that would take them past this is left out, and the tags after
    /// it are still looked at.
    static constexpr std::size_t maxBytes = AudioTagReader::Collector::maxStoredBytes;

    /// The tags of a song's "tags" list within the bounds, in their order. Each
    /// tag looked at is read strictly; a bad one fails as it would unbounded.
    static std::vector<SongTag> decode(const JsonReader& list);

    /// The cap that passes over, as the text of one song is parsed, the tags that
    /// `decode` would not look at.
    static JsonArrayCap songTextCap();
};

} // namespace cadenzio
