// JSON coding of sync messages as bytes, and the two ends of one message: a
// record made into a frame for sending, and a received frame read back.
// Include only where messages are made or read: it brings in the full JSON layer.
#pragma once

#include "core/json/JsonCoding.hpp"
#include "core/sync/SyncEnvelope.hpp"
#include "core/sync/SyncMessageKind.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace cadenzio::SyncCodec {

using Bytes = std::vector<std::uint8_t>;

/// Compact UTF-8 JSON text of a value. Throws JsonEncodingError for a number that is not finite.
Bytes jsonBytes(const JsonValue& value);
/// Parses UTF-8 JSON text. Throws JsonDecodingError.
JsonValue parseJsonBytes(std::span<const std::uint8_t> bytes);

template <class T>
Bytes encode(const T& value) {
    return jsonBytes(JsonCodec<T>::encode(value));
}

/// Throws JsonDecodingError, with the coding path of the failing value.
template <class T>
T decode(std::span<const std::uint8_t> bytes) {
    return decodeJson<T>(parseJsonBytes(bytes));
}

/// The frame of one envelope. Throws JsonEncodingError, or SyncFrameTooLargeError
/// when no reader would accept it; either way the sender skips the message.
Bytes frame(const SyncEnvelope& envelope);

/// The frame of a message whose payload is the JSON of `record`.
template <class T>
Bytes frame(SyncMessageKind kind, const T& record) {
    return frame(SyncEnvelope{kind, ByteData{encode(record)}});
}

/// The frame of a message with an empty payload (ping, pong, showManifest).
inline Bytes frame(SyncMessageKind kind) { return frame(SyncEnvelope{kind, {}}); }

/// The envelope in a received frame. Throws JsonDecodingError; such a frame is dropped.
inline SyncEnvelope envelope(std::span<const std::uint8_t> frameBytes) { return decode<SyncEnvelope>(frameBytes); }

/// The envelope's payload read as the kind's record. Throws JsonDecodingError.
template <class T>
T payload(const SyncEnvelope& envelope) {
    return decode<T>(envelope.payload.bytes);
}

/// The same, or none when the payload does not decode.
template <class T>
std::optional<T> decodedPayload(const SyncEnvelope& envelope) {
    try {
        return payload<T>(envelope);
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

} // namespace cadenzio::SyncCodec
