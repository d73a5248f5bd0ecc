/*
 * Builds a mono audio track with a new random id on each call.
 */
#include "ui/timeline/PlaceholderTrack.hpp"

namespace cadenzio {

TrackDefinition placeholderTrack() {
    return TrackDefinition(Uuid::random(), "", TrackKind::audioMono, std::nullopt, OutputRouting{}, TrackMixState{});
}

} // namespace cadenzio
