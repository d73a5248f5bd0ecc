/*
 * Codes the slot start and both warning thresholds as one JSON object, in which only the slot
 * start may be absent.
 */
#include "core/sync/StageInfo.hpp"

#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<StageInfo>::encode(const StageInfo& info) {
    return JsonObjectWriter()
        .put("slotStartedAgoSeconds", info.slotStartedAgoSeconds)
        .put("songWarningSeconds", info.songWarningSeconds)
        .put("playlistWarningSeconds", info.playlistWarningSeconds)
        .take();
}

StageInfo JsonCodec<StageInfo>::decode(const JsonReader& reader) {
    // Values are matched to fields by position, and both thresholds are doubles, so swapping them
    // would still compile.
    return StageInfo{reader.optional<double>("slotStartedAgoSeconds"), reader.required<double>("songWarningSeconds"),
                     reader.required<double>("playlistWarningSeconds")};
}

} // namespace cadenzio
