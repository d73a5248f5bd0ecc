/*
 * Turns a snapshot into a JSON object, reads one back and hashes it. Encoder and decoder are tied
 * together only by their key strings, so a key must change on both sides at once. Equality is
 * defaulted and follows the struct by itself, but a new field has to be added by hand to the
 * encoder, the decoder and the hash.
 */
#include "core/transport/TransportSnapshot.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"

namespace cadenzio {

JsonValue JsonCodec<TransportSnapshot>::encode(const TransportSnapshot& snapshot) {
    return JsonObjectWriter()
        .put("state", snapshot.state)
        .put("samplePosition", snapshot.samplePosition)
        .put("playlistIndex", snapshot.playlistIndex)
        .put("currentSongID", snapshot.currentSongID)
        .put("masterVolume", snapshot.masterVolume)
        .put("sampleRate", snapshot.sampleRate)
        .put("activePlaylistID", snapshot.activePlaylistID)
        .put("nextSongIndex", snapshot.nextSongIndex)
        .put("isFadingOut", snapshot.isFadingOut)
        .put("isClickEnabled", snapshot.isClickEnabled)
        .put("countInRemainingSeconds", snapshot.countInRemainingSeconds)
        .put("performance", snapshot.performance)
        .put("stopAfterItemID", snapshot.stopAfterItemID)
        .take();
}

// Starts from a default-made snapshot and overwrites every field, so the fallbacks given here
// decide what a missing key means, not the member initialisers. The two have to be kept in step.
TransportSnapshot JsonCodec<TransportSnapshot>::decode(const JsonReader& reader) {
    TransportSnapshot snapshot;
    snapshot.state = reader.required<TransportState>("state");
    snapshot.samplePosition = reader.required<std::int64_t>("samplePosition");
    snapshot.playlistIndex = reader.required<std::int64_t>("playlistIndex");
    snapshot.currentSongID = reader.optional<Uuid>("currentSongID");
    snapshot.masterVolume = reader.required<double>("masterVolume");
    snapshot.sampleRate = reader.required<double>("sampleRate");
    snapshot.activePlaylistID = reader.optional<Uuid>("activePlaylistID");
    snapshot.nextSongIndex = reader.optional<std::int64_t>("nextSongIndex");
    snapshot.isFadingOut = reader.valueOr("isFadingOut", false);
    // The fallback is true, unlike that of isFadingOut: data without this key reads as click on,
    // as in a default-made snapshot.
    snapshot.isClickEnabled = reader.valueOr("isClickEnabled", true);
    snapshot.countInRemainingSeconds = reader.valueOr("countInRemainingSeconds", 0.0);
    snapshot.performance = reader.optional<PerformanceStats>("performance");
    snapshot.stopAfterItemID = reader.optional<Uuid>("stopAfterItemID");
    return snapshot;
}

} // namespace cadenzio

std::size_t
std::hash<cadenzio::TransportSnapshot>::operator()(const cadenzio::TransportSnapshot& snapshot) const noexcept {
    // Takes in the same thirteen fields that equality compares. A field left out would only cause
    // more collisions, but one that equality ignored would let equal snapshots hash differently.
    return cadenzio::hashValues(snapshot.state, snapshot.samplePosition, snapshot.playlistIndex, snapshot.currentSongID,
                                snapshot.masterVolume, snapshot.sampleRate, snapshot.activePlaylistID,
                                snapshot.nextSongIndex, snapshot.isFadingOut, snapshot.isClickEnabled,
                                snapshot.countInRemainingSeconds, snapshot.performance, snapshot.stopAfterItemID);
}
