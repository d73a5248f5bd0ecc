/*
 * Turns a paired device into a JSON object and back; decode requires all four keys that encode
 * writes, so a key renamed on one side only breaks the reading of records already saved.
 */
#include "network/pairing/TrustedDevice.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<TrustedDevice>::encode(const TrustedDevice& device) {
    return JsonObjectWriter()
        .put("deviceID", device.deviceID)
        .put("name", device.name)
        .put("role", device.role)
        .put("secret", device.secret)
        .take();
}

TrustedDevice JsonCodec<TrustedDevice>::decode(const JsonReader& reader) {
    return TrustedDevice{reader.required<std::string>("deviceID"), reader.required<std::string>("name"),
                         reader.required<NetworkSettings::Role>("role"), reader.required<ByteData>("secret")};
}

} // namespace cadenzio
