// What the main window hands its lane list on every change of the model: the
// lanes built from the document, the transport's positions, the selection, and
// one model operation for each gesture on the list. The list names the entry of
// a song edit (volume, trim, fade, rename) by its lane's id; the edit reaches the
// model for that entry's song, and does nothing once the entry is gone.
#pragma once

#include "app/window/OrvoLaneEnvelopes.hpp"
#include "ui/lanes/OrvoLanesViewInputs.hpp"

#include <cstdint>
#include <optional>

namespace cadenzio {

class OrvoModel;
class OrvoSongTexts;

namespace OrvoMainLanes {

/// The model must outlive the list that is given the callbacks; the envelopes and
/// the songs' texts are kept in the window's `envelopes` and `texts`.
OrvoLanesViewInputs inputs(OrvoModel& model, OrvoLaneEnvelopes& envelopes, OrvoSongTexts& texts);
/// Only where the transport stands, for the list's `setTransport`.
OrvoLanesViewInputs transport(const OrvoModel& model);

/// Where the transport stands as far as the lanes themselves show it (the crossfades
/// and the stop-after mark); while it stays, a moving transport leaves them alone.
struct LanesTransport {
    std::int64_t currentIndex = 0;
    std::optional<std::int64_t> preselectedIndex;
    std::optional<std::int64_t> stopAfterIndex;
    bool operator==(const LanesTransport&) const = default;
};
LanesTransport lanesTransport(const OrvoModel& model);

} // namespace OrvoMainLanes

} // namespace cadenzio
