#include "core/model/PlaylistSlot.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<PlaylistSlot>::encode(const PlaylistSlot& slot) {
    if (const auto* duration = std::get_if<PlaylistSlot::Duration>(&slot.value))
        return JsonObjectWriter::forEnumCase("duration").put("minutes", duration->minutes).take();
    const auto& endsAt = std::get<PlaylistSlot::EndsAt>(slot.value);
    return JsonObjectWriter::forEnumCase("endsAt").put("hour", endsAt.hour).put("minute", endsAt.minute).take();
}

PlaylistSlot JsonCodec<PlaylistSlot>::decode(const JsonReader& reader) {
    const auto [index, payload] = reader.enumCase({"duration", "endsAt"});
    if (index == 0) return PlaylistSlot::duration(payload.required<std::int64_t>("minutes"));
    const auto hour = payload.required<std::int64_t>("hour");
    return PlaylistSlot::endsAt(hour, payload.required<std::int64_t>("minute"));
}

} // namespace cadenzio

std::size_t std::hash<cadenzio::PlaylistSlot>::operator()(const cadenzio::PlaylistSlot& slot) const noexcept {
    if (const auto* duration = std::get_if<cadenzio::PlaylistSlot::Duration>(&slot.value))
        return cadenzio::hashValues(0, duration->minutes);
    const auto& endsAt = std::get<cadenzio::PlaylistSlot::EndsAt>(slot.value);
    return cadenzio::hashValues(1, endsAt.hour, endsAt.minute);
}
