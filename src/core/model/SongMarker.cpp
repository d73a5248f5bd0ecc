/*
 * Builds, names, stores and hashes song markers. The constructor clamps what it is given, while
 * the JSON decoder goes around that clamping so that a document's values survive a round trip.
 * Code that reads a decoded marker can therefore meet a colour index or time out of range.
 */
#include "core/model/SongMarker.hpp"

#include "core/foundation/HashCombine.hpp"
#include "core/json/JsonCoding.hpp"
#include "core/model/ClampRules.hpp"
#include "core/text/Format.hpp"
#include "core/text/UnicodeText.hpp"

#include <algorithm>

namespace cadenzio {

SongMarker::SongMarker(Uuid id, std::string name, std::string detail, std::int64_t colorIndex, double timeSeconds,
                       std::optional<ClickChange> click)
    : id(id), name(std::move(name)), detail(std::move(detail)),
      colorIndex(std::clamp<std::int64_t>(colorIndex, 0, colorCount - 1)), timeSeconds(nonNegative(timeSeconds)),
      click(click) {}

std::string SongMarker::displayName() const {
    if (!name.empty()) return name;
    if (click) return format("%g BPM %d/%d", {click->bpm, click->beatsPerBar, click->beatUnit});
    return {};
}

std::string SongMarker::matchKey(std::string_view name) {
    const std::string lower = lowercased(name);
    std::string kept;
    // Filtering goes by whole grapheme clusters, so a letter is kept or dropped together with its
    // combining accents. Composing comes last, so composed and decomposed spellings of a name end
    // in the same key.
    for (const std::string_view character : graphemeClusters(lower))
        if (isLetterCharacter(character) || isNumberCharacter(character)) kept += character;
    return nfc(kept);
}

JsonValue JsonCodec<SongMarker>::encode(const SongMarker& marker) {
    return JsonObjectWriter()
        .put("id", marker.id)
        .put("name", marker.name)
        .put("detail", marker.detail)
        .put("colorIndex", marker.colorIndex)
        .put("timeSeconds", marker.timeSeconds)
        .put("click", marker.click)
        .take();
}

SongMarker JsonCodec<SongMarker>::decode(const JsonReader& reader) {
    // Read in key order so that the first bad key is the one reported.
    auto id = reader.required<Uuid>("id");
    auto name = reader.required<std::string>("name");
    auto detail = reader.required<std::string>("detail");
    const auto colorIndex = reader.required<std::int64_t>("colorIndex");
    const auto timeSeconds = reader.required<double>("timeSeconds");
    // The two zeros are placeholders, since the constructor would clamp the real values: a stored
    // colour index of 9 would become 5.
    SongMarker marker(id, std::move(name), std::move(detail), 0, 0, reader.optional<ClickChange>("click"));
    // Stored values are kept as they are, not clamped.
    marker.colorIndex = colorIndex;
    marker.timeSeconds = timeSeconds;
    return marker;
}

} // namespace cadenzio

std::size_t std::hash<cadenzio::SongMarker>::operator()(const cadenzio::SongMarker& marker) const noexcept {
    // Takes in the same six fields that equality compares, so a field added to the marker belongs
    // here too.
    return cadenzio::hashValues(marker.id, marker.name, marker.detail, marker.colorIndex, marker.timeSeconds,
                                marker.click);
}
