// The two halves of show replication: the patch that turns the last published
// document into a new one, and applying such a patch to a device's copy. Both
// are pure functions on values.
#pragma once

#include "core/model/ShowDocument.hpp"
#include "core/replication/ShowPatch.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio::ShowReplication {

/// The patch from `from` (at `baseRevision`) to `to`, or none when the two differ
/// in nothing a patch carries. Songs are compared by header, track order and
/// tracks; fades, loudness values, loudness gain and tags are not compared.
std::optional<ShowPatch> makePatch(const ShowDocument& from, const ShowDocument& to, std::int64_t baseRevision);

/// Applies the patch to the document, whatever its revisions say. False, with the
/// document untouched, when the patch names a song or track the document lacks.
/// A changed song is rebuilt from its header, so its fades, loudness values,
/// loudness gain and tags return to their defaults.
bool apply(const ShowPatch& patch, ShowDocument& document);

} // namespace cadenzio::ShowReplication
