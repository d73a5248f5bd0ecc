// What the main window hands its lane list on every change of the model: the
// lanes built from the document, the transport's positions, the selection, and
// one model operation for each gesture on the list. The list names the entry of
// a song edit (volume, trim, fade, rename) by its lane's id; the edit reaches the
// model for that entry's song, and does nothing once the entry is gone.
#pragma once

#include "app/window/OrvoLaneEnvelopes.hpp"
#include "ui/lanes/OrvoLanesViewInputs.hpp"

namespace cadenzio {

class OrvoModel;

namespace OrvoMainLanes {

/// The model must outlive the list that is given the callbacks.
OrvoLanesViewInputs inputs(OrvoModel& model, OrvoLaneEnvelopes& envelopes);

} // namespace OrvoMainLanes

} // namespace cadenzio
