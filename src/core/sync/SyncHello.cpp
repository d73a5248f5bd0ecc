/*
 * Codes a device's opening message with all three keys required; the version is read but not
 * compared here, so a hello with a different version number still decodes.
 */
#include "core/sync/SyncHello.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<SyncHello>::encode(const SyncHello& hello) {
    return JsonObjectWriter()
        .put("protocolVersion", hello.protocolVersion)
        .put("clientName", hello.clientName)
        .put("requestedRole", hello.requestedRole)
        .take();
}

SyncHello JsonCodec<SyncHello>::decode(const JsonReader& reader) {
    return SyncHello{reader.required<std::int64_t>("protocolVersion"), reader.required<std::string>("clientName"),
                     reader.required<NetworkSettings::Role>("requestedRole")};
}

} // namespace cadenzio
