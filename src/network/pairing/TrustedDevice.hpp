// A device that has paired with this computer's PIN: its ID, the name it gave,
// the role it was granted and the secret issued to it for later resumes.
#pragma once

#include "core/foundation/ByteData.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/NetworkSettings.hpp"

#include <string>

namespace cadenzio {

struct TrustedDevice {
    std::string deviceID;
    std::string name;
    NetworkSettings::Role role = NetworkSettings::Role::companion;
    ByteData secret;

    friend bool operator==(const TrustedDevice&, const TrustedDevice&) = default;
};

template <>
struct JsonCodec<TrustedDevice> {
    static JsonValue encode(const TrustedDevice& device);
    static TrustedDevice decode(const JsonReader& reader);
};

} // namespace cadenzio
