#include "core/sync/SyncCodec.hpp"

#include "core/json/JsonText.hpp"
#include "core/sync/SyncFraming.hpp"

namespace cadenzio::SyncCodec {

Bytes jsonBytes(const JsonValue& value) {
    const std::string text = writeJsonText(value);
    return Bytes(text.begin(), text.end());
}

JsonValue parseJsonBytes(std::span<const std::uint8_t> bytes) {
    return parseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes frame(const SyncEnvelope& envelope) { return SyncFraming::frame(encode(envelope)); }

} // namespace cadenzio::SyncCodec
