/*
 * Reads a bounded number of tags from a JSON list, within a byte budget.
 */
#include "core/model/SongTagBounds.hpp"

#include "core/json/JsonCoding.hpp"

#include <algorithm>

namespace cadenzio {

std::vector<SongTag> SongTagBounds::decode(const JsonReader& list) {
    const std::size_t looked = std::min(list.arraySize(), maxTags);
    std::vector<SongTag> tags;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < looked; ++i) {
        SongTag tag = list.element(i).decode<SongTag>();
        const std::size_t size = tag.key.size() + tag.value.size();
        // Since `bytes` never exceeds `maxBytes`, this subtraction cannot wrap, whereas adding
        // `size` to `bytes` first could overflow.
        if (size > maxBytes - bytes) continue;
        bytes += size;
        tags.push_back(std::move(tag));
    }
    return tags;
}

JsonArrayCap SongTagBounds::songTextCap() { return {{"tags"}, maxTags}; }

} // namespace cadenzio
