/*
 * Codes the answer to an auth, accepted or refused, as one JSON object. The flag and the role are
 * required in both outcomes. The optional fields are coded independently of the flag, so whoever
 * fills the record decides which of them go with which outcome.
 */
#include "core/sync/SyncAuthResult.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<SyncAuthResult>::encode(const SyncAuthResult& result) {
    return JsonObjectWriter()
        .put("accepted", result.accepted)
        .put("assignedRole", result.assignedRole)
        .put("sealedDeviceSecret", result.sealedDeviceSecret)
        .put("reason", result.reason)
        .put("masterName", result.masterName)
        .take();
}

SyncAuthResult JsonCodec<SyncAuthResult>::decode(const JsonReader& reader) {
    return SyncAuthResult{reader.required<bool>("accepted"), reader.required<NetworkSettings::Role>("assignedRole"),
                          reader.optional<ByteData>("sealedDeviceSecret"), reader.optional<std::string>("reason"),
                          reader.optional<std::string>("masterName")};
}

} // namespace cadenzio
