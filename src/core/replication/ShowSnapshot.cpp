/*
 * Turns a show snapshot into a JSON object of two members, the revision and the document, and
 * back; reading requires both.
 */
#include "core/replication/ShowSnapshot.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<ShowSnapshot>::encode(const ShowSnapshot& snapshot) {
    return JsonObjectWriter().put("revision", snapshot.revision).put("document", snapshot.document).take();
}

ShowSnapshot JsonCodec<ShowSnapshot>::decode(const JsonReader& reader) {
    return {reader.required<std::int64_t>("revision"), reader.required<ShowDocument>("document")};
}

} // namespace cadenzio
