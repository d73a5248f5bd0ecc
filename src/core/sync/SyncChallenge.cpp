/*
 * Codes the challenge as a JSON object whose one key, the nonce, is required, so a challenge
 * without it fails to decode.
 */
#include "core/sync/SyncChallenge.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<SyncChallenge>::encode(const SyncChallenge& challenge) {
    return JsonObjectWriter().put("nonce", challenge.nonce).take();
}

SyncChallenge JsonCodec<SyncChallenge>::decode(const JsonReader& reader) {
    return SyncChallenge{reader.required<ByteData>("nonce")};
}

} // namespace cadenzio
