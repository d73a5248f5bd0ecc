/*
 * Codes a routing as a JSON object where the device may be absent but the first channel is
 * required, so the struct's default of 0 does not fill in for it.
 */
#include "core/model/OutputRouting.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<OutputRouting>::encode(const OutputRouting& routing) {
    return JsonObjectWriter()
        .put("deviceUID", routing.deviceUID)
        .put("outputChannelStart", routing.outputChannelStart)
        .take();
}

OutputRouting JsonCodec<OutputRouting>::decode(const JsonReader& reader) {
    return OutputRouting{reader.optional<std::string>("deviceUID"), reader.required<int>("outputChannelStart")};
}

} // namespace cadenzio
