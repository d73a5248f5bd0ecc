/*
 * Gives a tag its display label, its JSON form and its hash.
 */
#include "core/model/SongTag.hpp"

#include "core/json/JsonCoding.hpp"
#include "core/localization/Localization.hpp"
#include "core/tags/TagTables.hpp"

namespace cadenzio {

std::string SongTag::label() const {
    // An empty result from the table marks a key it does not know, which is then shown
    // untranslated.
    const std::string_view english = TagTables::englishLabel(key);
    return english.empty() ? key : L(english);
}

JsonValue JsonCodec<SongTag>::encode(const SongTag& tag) {
    return JsonObjectWriter().put("key", tag.key).put("value", tag.value).take();
}

SongTag JsonCodec<SongTag>::decode(const JsonReader& reader) {
    return SongTag{reader.required<std::string>("key"), reader.required<std::string>("value")};
}

} // namespace cadenzio

std::size_t std::hash<cadenzio::SongTag>::operator()(const cadenzio::SongTag& tag) const noexcept {
    const std::size_t first = std::hash<std::string>()(tag.key);
    // Mixing shifted copies of the key's hash into the value's makes the order count, so swapping
    // key and value normally changes the result.
    return first ^ (std::hash<std::string>()(tag.value) + 0x9e3779b97f4a7c15ull + (first << 6) + (first >> 2));
}
