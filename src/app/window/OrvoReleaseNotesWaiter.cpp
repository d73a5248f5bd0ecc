/*
 * Shows held notes if the moment allows, then asks the model again, so that the answer reflects
 * what showing them did.
 */
#include "app/window/OrvoReleaseNotesWaiter.hpp"

#include "app/model/OrvoModel.hpp"

namespace cadenzio {

bool OrvoReleaseNotesWaiter::isWaiting(const OrvoModel& model) { return model.pendingWhatsNew().has_value(); }

bool OrvoReleaseNotesWaiter::look(OrvoModel& model) {
    if (!isWaiting(model)) return false;
    if (model.snapshot().state != TransportState::playing && !model.showsReportSheet()) model.showPendingWhatsNew();
    return isWaiting(model);
}

} // namespace cadenzio
