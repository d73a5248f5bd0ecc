#include "core/model/PlaylistItem.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<PlaylistItem>::encode(const PlaylistItem& item) {
    return JsonObjectWriter()
        .put("id", item.id)
        .put("songID", item.songID)
        .put("preloadLeadSeconds", item.preloadLeadSeconds)
        .put("isSkipped", item.isSkipped)
        .take();
}

PlaylistItem JsonCodec<PlaylistItem>::decode(const JsonReader& reader) {
    PlaylistItem item;
    item.id = reader.required<Uuid>("id");
    item.songID = reader.required<Uuid>("songID");
    item.preloadLeadSeconds = reader.optional<double>("preloadLeadSeconds");
    item.isSkipped = reader.valueOr("isSkipped", false);
    return item;
}

} // namespace cadenzio

std::size_t std::hash<cadenzio::PlaylistItem>::operator()(const cadenzio::PlaylistItem& item) const noexcept {
    return cadenzio::hashValues(item.id, item.songID, item.preloadLeadSeconds, item.isSkipped);
}
