/*
 * Joins the JSON layer to byte buffers, turning values into text and then bytes, and adding the
 * length prefix for a whole envelope.
 */
#include "core/sync/SyncCodec.hpp"

#include "core/json/JsonText.hpp"
#include "core/sync/SyncFraming.hpp"

namespace cadenzio::SyncCodec {
namespace {

// The span borrows the string's storage, so the string must outlive each use of it.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

Bytes jsonBytes(const JsonValue& value) {
    const std::string text = writeJsonText(value);
    const auto bytes = bytesOf(text);
    return Bytes(bytes.begin(), bytes.end());
}

JsonValue parseJsonBytes(std::span<const std::uint8_t> bytes) {
    return parseJsonText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Bytes frame(const SyncEnvelope& envelope) {
    // The temporary text lives until the full expression ends, so the borrowed bytes stay valid
    // while the frame copies them.
    return SyncFraming::frame(bytesOf(writeJsonText(JsonCodec<SyncEnvelope>::encode(envelope))));
}

} // namespace cadenzio::SyncCodec
